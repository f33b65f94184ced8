// A dialog's title bar drawn by the window itself, for a frameless window: the
// window's title on a classic caption (dark blue while the window has the keyboard,
// grey otherwise) and a close box, nothing more. Dragging the bar moves the window
// through the desktop, the one way a window may be moved on Wayland. It is a child
// of the window it heads, which owns it.
#pragma once

#include <QWidget>

class QPushButton;

namespace suujimikke {

class TitleBar : public QWidget
{
    Q_OBJECT
public:
    // Lies across the top of `window`, `height` pixels high; the close box, which
    // closes the window, stands at `closeBox` inside the bar and takes no keyboard
    // focus, so the window's own order of focus is as it was. The screen reader names
    // the close box `closeName`.
    TitleBar(QWidget& window, int height, const QRect& closeBox, const QString& closeName);

    QPushButton* closeBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPushButton* m_closeBox = nullptr;
};

} // namespace suujimikke
