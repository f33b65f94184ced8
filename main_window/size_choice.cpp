/*
 * Keeps the chosen window size, in percent, under "window/size" in the settings file: reading
 * falls back to 100, and writing refuses any size not in kWindowSizes.
 */
#include "main_window/size_choice.h"

#include "files/settings_file.h"

#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>

namespace suujimikke {

namespace {

constexpr char kSizeKey[] = "window/size";

bool offered(int percent)
{
    return std::find(kWindowSizes.begin(), kWindowSizes.end(), percent) != kWindowSizes.end();
}

} // namespace

QString sizeChoicePath()
{
    return settingsFilePath();
}

int readSizeChoice(const QString& path)
{
    // Declared before `settings`, so it is destroyed after it.
    QTemporaryFile copy;
    const std::unique_ptr<QSettings> settings = readSettingsFile(path, copy);
    bool ok = false;
    const int percent = settings ? settings->value(QLatin1String(kSizeKey)).toInt(&ok) : 0;
    // A stored 175, or a non-number, gives 100.
    return ok && offered(percent) ? percent : 100;
}

bool writeSizeChoice(int percent, QString& error, const QString& path)
{
    // Checked before the file is touched, so a refused size leaves it as it was.
    if (!offered(percent)) {
        error = QStringLiteral("%1 % は選べる大きさではありません。").arg(percent);
        return false;
    }
    const WriteFailure failure = changeSettingsFile(
        path, [percent](QSettings& file) { file.setValue(QLatin1String(kSizeKey), percent); });
    error = failure.japanese;
    return !failure.failed();
}

} // namespace suujimikke
