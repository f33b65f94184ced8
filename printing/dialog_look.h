// The look of the printing's windows, which are Qt's (the print dialog, its
// progress, the preview): our palette and face, not the desktop's theme.
#pragma once

class QWidget;

namespace suujimikke {

// Gives `window` and everything in it our palette and face, in Qt's standard
// style, since ours draws disabled controls as enabled. Call once its controls
// are built.
void lookLikeOurs(QWidget& window);

} // namespace suujimikke
