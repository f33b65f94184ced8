/*
 * Gives a built window and its existing child widgets one Fusion style, parented to the window,
 * with the program's palette and font.
 */
#include "printing/dialog_look.h"

#include "widgets/classic_look.h"
#include "widgets/fonts.h"

#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace suujimikke {

void lookLikeOurs(QWidget& window)
{
    QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    style->setParent(&window);
    window.setStyle(style);
    for (QWidget* control : window.findChildren<QWidget*>())
        control->setStyle(style);
    window.setPalette(classicPalette());
    window.setFont(defaultFont());
}

} // namespace suujimikke
