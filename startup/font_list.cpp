#include "startup/font_list.h"

#include "startup/out_of_memory.h"

#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace suujimikke {

namespace {

// IPA P Gothic, which the windows were laid out for, where Debian installs it;
// else whatever the package that stands in for it (fonts-japanese-gothic) made
// the system's Japanese gothic face.
const std::vector<std::string>& gothicCandidates()
{
    static const std::vector<std::string> candidates { "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
        "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf" };
    return candidates;
}

// Where no Japanese face can be had, a Latin one, so that at least the English
// half of the report of it can be read.
const std::vector<std::string>& latinCandidates()
{
    static const std::vector<std::string> candidates { "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" };
    return candidates;
}

// The system's cache, which fc-cache keeps up to date whenever a font package is
// installed: where it is valid for a folder, nothing is scanned.
constexpr const char* kSystemCache = "/var/cache/fontconfig";

// How long the system's own list may take to name a stand-in: reading it may
// mean scanning every font folder whose cache is out of date.
constexpr int kSystemListMilliseconds = 20000;

std::string escaped(const std::string& text)
{
    std::string result;
    for (const char c : text) {
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

std::string folderOf(const std::string& file)
{
    const std::size_t slash = file.rfind('/');
    return slash == 0 ? "/" : file.substr(0, slash);
}

bool absolute(const char* path)
{
    return path && path[0] == '/';
}

// Whether `text` can stand in fontconfig's XML as it is: UTF-8 without control
// characters. fontconfig would report anything else on standard error.
bool fitsInXml(const std::string& text)
{
    const auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = at(i);
        std::size_t following = 0;
        if (lead < 0x20 || lead == 0x7F || (lead >= 0x80 && lead < 0xC2) || lead > 0xF4)
            return false;
        if (lead >= 0xF0)
            following = 3;
        else if (lead >= 0xE0)
            following = 2;
        else if (lead >= 0xC2)
            following = 1;
        if (text.size() - i <= following)
            return false;
        for (std::size_t k = 1; k <= following; ++k) {
            if ((at(i + k) & 0xC0) != 0x80)
                return false;
        }
        // Overlong forms, surrogates and code points beyond Unicode.
        const unsigned char second = following ? at(i + 1) : 0x80;
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)
            || (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
            return false;
        i += 1 + following;
    }
    return true;
}

// Whether fontconfig may use `folder` as a cache: missing (fontconfig makes it),
// or a folder that holds regular files alone. A pipe or a device under the name
// of a cache file would hold the program at its first read for ever.
bool usableCacheFolder(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return errno == ENOENT;
    bool usable = true;
    const int fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat status {};
        if (fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) {
            usable = false;
            break;
        }
    }
    closedir(dir);
    return usable;
}

// Runs `work` with standard error on /dev/null: fontconfig writes lines of its
// own there when a cache cannot be written, which costs a scan and nothing else.
// Made before the application exists, with no other thread to write there.
template<typename Work> auto inSilence(const Work& work)
{
    std::fflush(stderr);
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0)
        dup2(null, STDERR_FILENO);
    if (null >= 0)
        close(null);
    auto result = work();
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    return result;
}

// A configuration made from `text`, with its fonts listed; null if it cannot be
// parsed (a cache folder's name that is not UTF-8).
FcConfig* parsed(const std::string& text)
{
    FcConfig* config = FcConfigCreate();
    if (!config)
        return nullptr;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), FcFalse)
        || !inSilence([config] { return FcConfigBuildFonts(config); })) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

// Whether the face in `file` writes Japanese, as fontconfig read it: a file
// fontconfig cannot read (empty, cut short, not a font) lists no face at all, and
// a Latin face covers no Japanese.
bool writesJapanese(FcPattern* face)
{
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(face, FC_LANG, 0, &languages) == FcResultMatch
        && FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

bool listsJapaneseFace(FcConfig* config, const std::string& file)
{
    FcFontSet* set = FcConfigGetFonts(config, FcSetSystem);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* listed = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &listed) == FcResultMatch
            && file == reinterpret_cast<const char*>(listed) && writesJapanese(set->fonts[i]))
            return true;
    }
    return false;
}

// Makes the list current, when it holds a face that writes Japanese if one is asked for.
bool useFontList(
    const std::vector<std::string>& files, const std::vector<std::string>& cacheFolders, bool japanese)
{
    for (const std::string& file : files) {
        if (!fitsInXml(file))
            return false;
    }
    std::vector<std::string> caches;
    for (const std::string& folder : cacheFolders) {
        if (!folder.empty() && usableCacheFolder(folder))
            caches.push_back(folder);
    }
    FcConfig* config = parsed(fontConfiguration(files, caches));
    const bool listed = config && (!japanese || (!files.empty() && listsJapaneseFace(config, files.front())));
    // fontconfig says no more than that it could not read the face: where there
    // is no room to read one, that is the reason, not the face.
    if (!listed && !roomFor(kRoomToReadAFace))
        endForWantOfMemory();
    if (!listed) {
        if (config)
            FcConfigDestroy(config);
        return false;
    }
    // fontconfig keeps its own reference; Qt's font database destroys the current
    // configuration when it ends.
    const bool made = FcConfigSetCurrent(config);
    FcConfigDestroy(config);
    return made;
}

// The system's stand-in, asked of a child process: the system's configuration
// and caches are not ours to check, and reading them may open what never
// answers (a pipe in place of a font or a configuration file). A child that takes
// too long is given up, and no stand-in is had.
std::string gothicFileFromSystemListInTime()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const std::string file = inSilence([] { return gothicFileFromSystemList(); });
        const ssize_t written = write(ends[1], file.data(), file.size());
        _exit(written == ssize_t(file.size()) ? 0 : 1);
    }
    close(ends[1]);
    std::string file;
    bool whole = false;
    if (child > 0) {
        char buffer[PATH_MAX];
        pollfd ready { ends[0], POLLIN, 0 };
        while (poll(&ready, 1, kSystemListMilliseconds) > 0) {
            const ssize_t got = read(ends[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                whole = got == 0;
                break;
            }
            file.append(buffer, std::size_t(got));
        }
        if (!whole)
            kill(child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
        whole = whole && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    close(ends[0]);
    return whole ? firstFontFile({ file }) : std::string();
}

} // namespace

std::string firstFontFile(const std::vector<std::string>& candidates)
{
    for (const std::string& candidate : candidates) {
        char resolved[PATH_MAX];
        struct stat status {};
        if (realpath(candidate.c_str(), resolved) && stat(resolved, &status) == 0 && S_ISREG(status.st_mode)
            && access(resolved, R_OK) == 0)
            return resolved;
    }
    return {};
}

std::string gothicFileFromSystemList()
{
    FcConfig* system = FcInitLoadConfigAndFonts();
    if (!system)
        return {};
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAPGothic:lang=ja"));
    if (pattern && FcConfigSubstitute(system, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(system, pattern, &result);
        FcChar8* path = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && writesJapanese(match))
            file = firstFontFile({ reinterpret_cast<const char*>(path) });
        if (match)
            FcPatternDestroy(match);
    }
    if (pattern)
        FcPatternDestroy(pattern);
    FcConfigDestroy(system);
    return file;
}

std::string fontCacheFolder(const char* xdgCacheHome, const char* home)
{
    if (absolute(xdgCacheHome))
        return std::string(xdgCacheHome) + "/suujimikke";
    if (absolute(home))
        return std::string(home) + "/.cache/suujimikke";
    return {};
}

std::string fontConfiguration(
    const std::vector<std::string>& files, const std::vector<std::string>& cacheFolders)
{
    std::string text = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    // A folder is the least fontconfig lists, and its cache holds every face in it;
    // only the files asked for are taken from it.
    std::vector<std::string> folders;
    for (const std::string& file : files) {
        const std::string folder = folderOf(file);
        bool listed = false;
        for (const std::string& other : folders)
            listed = listed || other == folder;
        if (!listed) {
            folders.push_back(folder);
            text += "  <dir>" + escaped(folder) + "</dir>\n";
        }
    }
    text += "  <selectfont>\n    <acceptfont>\n";
    for (const std::string& file : files)
        text += "      <glob>" + escaped(file) + "</glob>\n";
    // Every other file, by a glob that starts at the root: the files are absolute
    // paths, and fontconfig 2.15 (Debian 13) lets a glob that starts with a star
    // match nothing.
    text += "    </acceptfont>\n    <rejectfont><glob>/*</glob></rejectfont>\n  </selectfont>\n";
    // The first cache that can be written takes what had to be scanned.
    for (const std::string& folder : cacheFolders) {
        if (!folder.empty() && fitsInXml(folder))
            text += "  <cachedir>" + escaped(folder) + "</cachedir>\n";
    }
    // Every setting that decides a glyph's pixels is given, so that none is left to
    // the desktop's X resources either, which Qt reads for what fontconfig leaves
    // unset: greyscale, not coloured by a screen's subpixel order.
    text += "  <match target=\"font\">\n"
            "    <edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>\n"
            "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
            "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>\n"
            "    <edit name=\"autohint\" mode=\"assign\"><bool>false</bool></edit>\n"
            "    <edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>\n"
            "    <edit name=\"lcdfilter\" mode=\"assign\"><const>lcddefault</const></edit>\n"
            "  </match>\n";
    // The list is made once for the life of the process: never read again because
    // a font folder changed.
    text += "  <config><rescan><int>0</int></rescan></config>\n</fontconfig>\n";
    return text;
}

bool useOwnFontList()
{
    const std::vector<std::string> caches {
        fontCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")), kSystemCache
    };
    for (const std::string& candidate : gothicCandidates()) {
        const std::string file = firstFontFile({ candidate });
        if (!file.empty() && useFontList({ file }, caches, true))
            return true;
    }
    const std::string standIn = gothicFileFromSystemListInTime();
    if (!standIn.empty() && useFontList({ standIn }, caches, true))
        return true;
    const std::string latin = firstFontFile(latinCandidates());
    useFontList(
        latin.empty() ? std::vector<std::string> {} : std::vector<std::string> { latin }, caches, false);
    return false;
}

bool useFontList(const std::vector<std::string>& files, const std::vector<std::string>& cacheFolders)
{
    return useFontList(files, cacheFolders, false);
}

} // namespace suujimikke
