// The size the user chose for the windows, kept between runs in group [window] of
// the program's settings file (files/settings_file.h): a percentage of what the
// desktop's scale gives, for a large unscaled monitor in a classroom. main() reads
// it before the application is made, which is when Qt takes the scale; a choice
// made while the program runs therefore applies from its next start.
#pragma once

#include <QString>

#include <array>

namespace suujimikke {

// The sizes offered, in percent.
inline constexpr std::array kWindowSizes { 100, 125, 150, 200, 300 };

// Where the choice is kept: the program's settings file.
QString sizeChoicePath();

// The size chosen, in percent; 100 when none was, or when the settings file cannot
// be read (see readSettingsFile()) or names no size of kWindowSizes. Never blocks,
// whatever the path holds.
int readSizeChoice(const QString& path = sizeChoicePath());

// Keeps `percent`, one of kWindowSizes, with the file's other settings, written
// whole or not at all. False, with `error` set for the user, when it cannot be.
bool writeSizeChoice(int percent, QString& error, const QString& path = sizeChoicePath());

} // namespace suujimikke
