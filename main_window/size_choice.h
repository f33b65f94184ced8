// The size the user chose for the windows, kept between runs in the program's
// settings file (QSettings): a percentage of what the desktop's scale gives, for a
// large unscaled monitor in a classroom. main() reads it before the application is
// made, which is when Qt takes the scale; a choice made while the program runs
// therefore applies from its next start.
#pragma once

#include <QString>

#include <array>

namespace suujimikke {

// The sizes offered, in percent.
inline constexpr std::array kWindowSizes { 100, 125, 150, 200, 300 };

// A settings file is a few lines; anything past this is not ours and is not read.
inline constexpr qint64 kLargestSettingsBytes = 64 * 1024;

// Where the choice is kept: suujimikke/suujimikke.conf in the user's configuration
// folder, as QSettings would name it for the program.
QString sizeChoicePath();

// The size chosen, in percent; 100 when none was, or when what stands at the path is
// not a regular file, is larger than kLargestSettingsBytes, cannot be read, or names
// no size of kWindowSizes. Never blocks, whatever the path holds.
int readSizeChoice(const QString& path = sizeChoicePath());

// Keeps `percent`, one of kWindowSizes, written whole or not at all. False, with
// `error` set for the user, when it cannot be.
bool writeSizeChoice(int percent, QString& error, const QString& path = sizeChoicePath());

} // namespace suujimikke
