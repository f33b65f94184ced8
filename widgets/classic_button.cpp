#include "widgets/classic_button.h"

#include "widgets/classic_control.h"
#include "widgets/focus_mark.h"

#include <QKeyEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace suujimikke {

namespace {

// The edge is two pixels wide; the focus mark keeps one pixel clear of it.
constexpr int kEdgeWidth = 2;
constexpr int kFocusMarkInset = kEdgeWidth + 1;

} // namespace

ClassicButton::ClassicButton(
    QWidget* parent, const QString& name, const QString& caption, const TwipsRect& place, const QColor& face)
    : QPushButton(caption, parent)
{
    setObjectName(name);
    setGeometry(placeInParent(parent, place));
    setAutoDefault(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Button, face);
    setPalette(colours);
    // paintEvent covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClassicButton::paintEvent(QPaintEvent*)
{
    // The active colours in every state: while the about window is open this
    // button's window takes no input, yet nothing in it greys out.
    QPalette colours = palette();
    colours.setCurrentColorGroup(QPalette::Active);

    QPainter painter(this);
    const QRect whole = rect();
    const bool sunken = isDown() || isChecked();
    // The classic two-ring edge: light and midlight over shadow and dark when
    // raised, the other way round when sunken.
    const QBrush face = colours.button();
    qDrawWinPanel(&painter, whole, colours, sunken, &face);

    // A sunken button's caption sits a pixel lower and to the right, as if pushed in.
    const QRect captionArea = sunken ? whole.translated(1, 1) : whole;
    painter.setFont(font());
    painter.setPen(colours.color(QPalette::ButtonText));
    painter.drawText(captionArea, Qt::AlignCenter, text());

    if (hasFocus()) {
        drawFocusMark(painter,
            whole.adjusted(kFocusMarkInset, kFocusMarkInset, -kFocusMarkInset, -kFocusMarkInset),
            colours.color(QPalette::ButtonText));
    }
}

void ClassicButton::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the button that has the focus, as Space does; with no default
    // button in the window, Enter elsewhere does nothing.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace suujimikke
