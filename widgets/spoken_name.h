// The name a screen reader says for a menu command, where its caption is not what
// a child hears best (kanji the child cannot read yet). Qt gives a menu item no
// accessible name of its own: the caption is the name.
#pragma once

#include <QString>

class QAction;

namespace suujimikke {

// `action` is shown in a menu bar or menu; the menu item says `name` from then on.
void setSpokenName(QAction& action, const QString& name);

} // namespace suujimikke
