// A file of cards printed earlier, which a failed or stopped print must leave
// exactly as it was.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

inline const QByteArray& olderCards()
{
    static const QByteArray bytes = QByteArray("%PDF-1.4 an older set of cards\n").repeated(300);
    return bytes;
}

// Writes them at `path`; false when they could not be written whole.
inline bool writeOlderCards(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(olderCards()) == olderCards().size();
}
