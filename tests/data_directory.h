// A fresh working directory holding a copy of the shipped data directory, made the
// current directory for as long as it lives, so a test can read, break and mend the
// result pictures without touching the source tree.
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

class DataDirectory
{
public:
    DataDirectory() : m_previous(QDir::currentPath())
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("data")));
        const QDir shipped(QStringLiteral(SUUJIMIKKE_SOURCE_DIR "/data"));
        for (const QString& name : shipped.entryList({ QStringLiteral("*.gif") }, QDir::Files))
            QFile::copy(shipped.filePath(name), file(name));
        QDir::setCurrent(m_dir.path());
    }
    ~DataDirectory() { QDir::setCurrent(m_previous); }
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    QString root() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(QStringLiteral("data/") + name); }
    // The picture of a result code as the file holds it, in a format fit to compare.
    QImage picture(int code) const
    {
        return QImage(file(QStringLiteral("number-d-%1.gif").arg(code)))
            .convertToFormat(QImage::Format_ARGB32);
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
