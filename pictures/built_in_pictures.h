// The pictures built into the program: the number pictures of the cards, the
// starting picture of the result box, the about window's emblem and name banner,
// the window icon and the link cursor. Each is decoded once, on first use.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace suujimikke::pictures {

// Which drawing of a picture a screen of `ratio` device pixels to the pixel shows:
// 2, the double-size one, from 1.5 up, where it is the nearer; else 1. Between the
// two, the drawing chosen is resampled smoothly to the scale.
int drawingScale(qreal ratio);

// The picture of a number from 1 to 31; a null pixmap for any other number.
QPixmap numberPicture(int number);
QPixmap startingPicture();
QPixmap emblem();
QPixmap nameBanner();
QIcon windowIcon();
QCursor linkCursor();

} // namespace suujimikke::pictures
