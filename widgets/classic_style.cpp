#include "widgets/classic_style.h"

#include <QStyleFactory>
#include <QStyleOption>

namespace suujimikke {

namespace {

// The options of a widget that is disabled only through its window, as if enabled.
template<typename Option> Option asEnabled(const Option& option)
{
    Option copy(option);
    copy.state |= QStyle::State_Enabled;
    return copy;
}

// Copies an option of the right type so that no part of it is lost.
template<typename Draw> void drawAsEnabled(const QStyleOption* option, Draw draw)
{
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
        const QStyleOptionButton copy = asEnabled(*button);
        draw(&copy);
    } else if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
        // The tab row draws the classic focus mark itself, and no tab takes on the
        // style's focus tint: the tabs keep their grey.
        QStyleOptionTab copy = asEnabled(*tab);
        copy.state &= ~QStyle::State_HasFocus;
        draw(&copy);
    } else if (const auto* menu = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        const QStyleOptionMenuItem copy = asEnabled(*menu);
        draw(&copy);
    } else if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
        const QStyleOptionFrame copy = asEnabled(*frame);
        draw(&copy);
    } else if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option)) {
        const QStyleOptionFocusRect copy = asEnabled(*focus);
        draw(&copy);
    } else if (option) {
        const QStyleOption copy = asEnabled(*option);
        draw(&copy);
    } else {
        draw(option);
    }
}

} // namespace

// Fusion is built into Qt on every platform, so the base style never depends on
// which style plugins the desktop has installed or names.
ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void ClassicStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    drawAsEnabled(option,
        [&](const QStyleOption* steady) { QProxyStyle::drawPrimitive(element, steady, painter, widget); });
}

void ClassicStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    drawAsEnabled(option,
        [&](const QStyleOption* steady) { QProxyStyle::drawControl(element, steady, painter, widget); });
}

void ClassicStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
    bool, const QString& text, QPalette::ColorRole textRole) const
{
    QProxyStyle::drawItemText(painter, rect, flags, palette, true, text, textRole);
}

} // namespace suujimikke
