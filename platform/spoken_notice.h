// A notice that a screen reader speaks and nobody sees: a child of a window with no
// size, which the screen reader is told has just appeared, named with the words.
// Orca speaks a notification as it appears, wherever the keyboard focus is.
#pragma once

#include <QWidget>

namespace suujimikke {

class SpokenNotice : public QWidget
{
    Q_OBJECT
public:
    explicit SpokenNotice(QWidget& window);

    // Says the words now, the same words again too.
    void say(const QString& words);
};

} // namespace suujimikke
