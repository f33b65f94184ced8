// The font the program draws with, made fontconfig's whole font list before the
// application exists: the Japanese gothic face, which also holds the Latin, Greek
// and Cyrillic letters a user may type into the print dialog. Qt then reads one
// file instead of every font the desktop installs, and no setting of the desktop's
// or the user's fontconfig changes how our windows are drawn. The brush face is
// built in and added by Qt.
#pragma once

#include <string>
#include <vector>

namespace suujimikke {

// The first of `candidates` that is a regular file, by its real path (a link such
// as Debian's alternative for the Japanese gothic face is followed); empty if none.
std::string firstFontFile(const std::vector<std::string>& candidates);

// The Japanese gothic face the system's own font list would give for IPA P
// Gothic, and only if it writes Japanese; empty if none does. Reading that list
// costs what the private list saves, so this is the last resort.
std::string gothicFileFromSystemList();

// Where the private font list keeps its cache: "suujimikke" in XDG_CACHE_HOME, or
// in ~/.cache when that is unset or not an absolute path; empty when neither is
// known.
std::string fontCacheFolder(const char* xdgCacheHome, const char* home);

// The configuration that lists exactly `files`, with the one way of drawing them
// (greyscale antialiasing, slight hinting), and its caches in `cacheFolders`: read
// from all, written to the first that can be (a folder whose name is not UTF-8
// text is left out).
std::string fontConfiguration(
    const std::vector<std::string>& files, const std::vector<std::string>& cacheFolders);

// Makes a font list of exactly `files` fontconfig's current configuration, with
// `cacheFolders`: a folder that holds anything but regular files is left out, and
// where none can be made or written, the files are scanned at each start, in
// silence. Returns false when no list could be made.
bool useFontList(const std::vector<std::string>& files, const std::vector<std::string>& cacheFolders);

// Makes the private font list fontconfig's current configuration, for this process
// alone: nothing is put into the environment, so a browser started from the about
// window gets the user's fonts. Its cache is the user's (fontCacheFolder), then the
// system's, which fc-cache keeps up to date and only root can write. The face is
// the first that fontconfig can read and that writes Japanese: IPA P Gothic, the
// system's alternative, the stand-in of the system's own list. Returns false when
// there is none: the list then holds a Latin face alone, where there is one, and
// never leaves Qt to open the fonts the system lists.
bool useOwnFontList();

} // namespace suujimikke
