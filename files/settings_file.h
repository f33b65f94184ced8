// The program's settings file, ~/.config/suujimikke/suujimikke.conf in QSettings'
// INI form, which the windows' size and the print dialog's choices share, each in a
// group of its own. QSettings never opens that file itself: it opens and re-reads
// its file with a plain blocking open, and a FIFO left in its place would hold the
// program for ever. The file is read here as every outside file is (a regular
// file, opened without blocking, read up to a cap), handed to QSettings through a
// private copy, and written whole or not at all.
#pragma once

#include "files/write_failure.h"

#include <QString>

#include <functional>
#include <memory>

class QSettings;
class QTemporaryFile;

namespace suujimikke {

// A settings file larger than this is no file of ours and is not read.
constexpr qint64 kLargestSettingsFileBytes = 64 * 1024;

// Where the settings are kept: suujimikke/suujimikke.conf in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config).
QString settingsFilePath();

// The settings kept at `path`, read by QSettings from a private copy in `copy`;
// none when the file is missing, not a regular file, larger than
// kLargestSettingsFileBytes, or not what QSettings writes.
std::unique_ptr<QSettings> readSettingsFile(const QString& path, QTemporaryFile& copy);

// Changes the settings at `path` by `change` and writes them whole or not at all,
// making the folder when there is none. Whatever else the file keeps stays, unless
// the file is no file of settings, which is written anew.
WriteFailure changeSettingsFile(const QString& path, const std::function<void(QSettings&)>& change);

} // namespace suujimikke
