// Reads a result picture from a file path, relative paths against the working
// directory. Whatever lies at that path, a failure comes back with a reason the user
// can act on, in Japanese, rather than as a hang, a crash or a blank picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace suujimikke {

// Result pictures are about a kilobyte; anything past this is not one of them and
// is never read.
constexpr qint64 kLargestPictureFileBytes = 4 * 1024 * 1024;
// Neither the canvas nor any frame may be wider or taller than this, whatever the
// header claims: a picture for a 129-pixel box, and at most 64 MiB decoded.
constexpr int kLargestPictureSide = 4096;

struct PictureFile
{
    QImage image; // null when the file could not be read
    QString reason; // why not, for the user
};

// Opens without blocking, reads regular files only, up to kLargestPictureFileBytes,
// and decodes them with decodePicture.
PictureFile readPictureFile(const QString& path);

// Decodes the bytes of a GIF file, refusing before any allocation a canvas or frame
// past kLargestPictureSide, and checking the decoded image as well.
PictureFile decodePicture(const QByteArray& bytes);

// A result picture as a screen of `ratio` device pixels to the pixel shows it: the
// file at `path`, or, where pictures::drawingScale() asks for the double-size
// drawing, the file beside it named with "@2x" before ".gif", read as strictly, when
// it is exactly twice the size of the first; its device pixel ratio is then 2. The
// first file is read in any case: it is the picture, the other only its drawing.
PictureFile readResultPicture(const QString& path, qreal ratio);

} // namespace suujimikke
