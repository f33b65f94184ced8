#include "startup/font_list.h"

#include <fontconfig/fontconfig.h>

#include <climits>
#include <cstdlib>

#include <sys/stat.h>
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

// The system's cache, which fc-cache keeps up to date whenever a font package is
// installed: where it is valid for a folder, nothing is scanned.
constexpr const char* kSystemCache = "/var/cache/fontconfig";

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

// A configuration made from `text`, with its fonts listed; null if it cannot be
// parsed (a cache folder's name that is not UTF-8).
FcConfig* parsed(const std::string& text)
{
    FcConfig* config = FcConfigCreate();
    if (!config)
        return nullptr;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), FcFalse)
        || !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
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
        FcLangSet* languages = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch
            && FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch
            && FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual)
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
    std::string gothic = firstFontFile(gothicCandidates());
    if (gothic.empty())
        gothic = gothicFileFromSystemList();
    if (gothic.empty())
        return false;
    return useFontList(
        { gothic }, { fontCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")), kSystemCache });
}

bool useFontList(const std::vector<std::string>& files, const std::vector<std::string>& cacheFolders)
{
    for (const std::string& file : files) {
        if (!fitsInXml(file))
            return false;
    }
    FcConfig* config = parsed(fontConfiguration(files, cacheFolders));
    if (!config)
        return false;
    // fontconfig keeps its own reference; Qt's font database destroys the current
    // configuration when it ends.
    const bool made = FcConfigSetCurrent(config);
    FcConfigDestroy(config);
    return made;
}

} // namespace suujimikke
