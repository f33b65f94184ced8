// The print dialog's choices kept between runs, in group [print] of the program's
// settings file (files/settings_file.h), beside the windows' size.
#pragma once

#include "files/settings_file.h"
#include "files/write_failure.h"
#include "printing/card_print_choices.h"

#include <QByteArray>
#include <QString>

namespace suujimikke {

// What the last print chose: the choices of our tab, the copies and their
// collation, and where the cards went. The file's name outlives a print on a
// printer, for when the file is chosen again.
struct PrintSettings
{
    CardPrintChoices choices;
    QString printerName; // empty when the cards went to the file
    QString fileName;
};

// Where the choices are kept: suujimikke/suujimikke.conf in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config).
QString printSettingsPath();

// The choices kept in the file at `path`, each checked: one that is missing or out
// of its range is taken from `fallback`, and so is all of it when the file cannot
// be read (missing, not a regular file, too large, not what we write).
PrintSettings readPrintSettings(const QString& path, const PrintSettings& fallback);

// Writes the choices to the file at `path`, whole or not at all, making its folder
// when there is none. What else the file keeps (the windows' size) stays.
WriteFailure writePrintSettings(const QString& path, const PrintSettings& settings);

} // namespace suujimikke
