/*
 * Supplies the pictures, icon and cursor the windows ask for; the link cursor is Qt's
 * pointing-hand shape.
 */
#include "assets/pictures.h"

namespace suujimikke::pictures {

QPixmap numberPicture(int)
{
    return {};
}

QPixmap startingPicture()
{
    return {};
}

QPixmap emblem()
{
    return {};
}

QPixmap nameBanner()
{
    return {};
}

QIcon windowIcon()
{
    return {};
}

QCursor linkCursor()
{
    return QCursor(Qt::PointingHandCursor);
}

}  // namespace suujimikke::pictures
