/*
 * Copies the HTML, noting when it is inside a tag, and after each text character adds a word
 * joiner where it and the next belong to one Japanese word.
 */
#include "widgets/word_joiner.h"

namespace suujimikke {

namespace {

// Kana, kanji, Japanese punctuation and full-width forms.
bool isJapanese(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

bool endsAClause(QChar c)
{
    return QStringView(u"、。！？：").contains(c);
}

bool joins(QChar before, QChar after)
{
    // A space or a tag's start ends the word, so no joiner stands before markup.
    if (before.isSpace() || after.isSpace() || before == u'<' || after == u'<')
        return false;
    if (!isJapanese(before) && !isJapanese(after))
        return false;
    if (endsAClause(before))
        return false;
    return !(before == u'」' && after == u'「');
}

} // namespace

QString joinedWords(const QString& html)
{
    QString joined;
    // Twice the size holds even a joiner after every character.
    joined.reserve(html.size() * 2);
    bool inTag = false;
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        joined += c;
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag && i + 1 < html.size() && joins(c, html[i + 1]))
            joined += QChar(kWordJoiner);
    }
    return joined;
}

} // namespace suujimikke
