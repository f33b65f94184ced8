/*
 * Rewrites a name one character at a time. Backslashes are doubled and printable characters pass
 * unchanged. The seven controls that have letter escapes get those, and every other control
 * becomes octal escapes of its UTF-8 bytes.
 */
#include "files/quoted_name.h"

namespace suujimikke {

QString quotedName(const QString& name)
{
    QString shown;
    // Only a lower bound, since each escape adds characters.
    shown.reserve(name.size());
    for (const QChar c : name) {
        const char16_t code = c.unicode();
        // C0 controls, DEL and the C1 controls, which terminals obey as well.
        const bool control = code < 0x20 || (code >= 0x7f && code <= 0x9f);
        // Checked before anything else, so a backslash already in the name reads "\\" and cannot
        // pass for an escape the quoting made.
        if (code == u'\\') {
            shown += QLatin1String("\\\\");
            continue;
        }
        if (!control) {
            shown += c;
            continue;
        }
        switch (code) {
        case u'\a':
            shown += QLatin1String("\\a");
            break;
        case u'\b':
            shown += QLatin1String("\\b");
            break;
        case u'\f':
            shown += QLatin1String("\\f");
            break;
        case u'\n':
            shown += QLatin1String("\\n");
            break;
        case u'\r':
            shown += QLatin1String("\\r");
            break;
        case u'\t':
            shown += QLatin1String("\\t");
            break;
        case u'\v':
            shown += QLatin1String("\\v");
            break;
        // ESC (0x1b) is one byte and gives "\033". U+0085 is encoded as bytes 0xC2 0x85 and gives
        // "\302\205".
        default:
            // Each byte of the character in UTF-8, in octal.
            for (const char byte : QString(c).toUtf8())
                shown += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
        }
    }
    return shown;
}

} // namespace suujimikke
