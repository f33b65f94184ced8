// Reads a result picture from a file path, relative paths against the working
// directory. A failure comes back with a reason the user can act on, in Japanese,
// rather than as a crash or a blank picture.
#pragma once

#include <QImage>
#include <QString>

namespace suujimikke {

struct PictureFile
{
    QImage image; // null when the file could not be read
    QString reason; // why not, for the user
};

PictureFile readPictureFile(const QString& path);

} // namespace suujimikke
