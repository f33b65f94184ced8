// What a screen reader asks of a text as its caret moves: the character, word,
// sentence, line or paragraph at, before or after an offset. Our text interfaces
// answer it here rather than through Qt's own, since Qt 6.4 answers such a text
// query wrongly and, for a word or sentence at either end of a line edit or spin box, never
// answers at all: the program hangs.
#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

#include <vector>

namespace suujimikke {

// How a text is cut into words: between blanks, as the rules for a child are written
// with a space between words; or where Ctrl and an arrow key stop the caret in a field.
enum class WordRule { Blanks, Caret };

// Where each piece of one kind begins: characters, words, sentences, lines or
// paragraphs. The pieces cover the text without gap or overlap: the list starts at 0,
// ends at the text's length and rises all the way. `wraps` are the places where the
// window wraps a paragraph onto a new line; found in one pass, so no query waits.
std::vector<int> pieceStarts(
    const QString& text, QAccessible::TextBoundaryType kind, WordRule words, const QList<int>& wraps = {});

// A text interface that answers the queries for the pieces of its text itself, from
// the whole text and where its pieces begin: every text a screen reader reads from
// our windows derives from it.
class PiecedTextInterface : public QAccessibleTextInterface
{
public:
    QString textBeforeOffset(
        int offset, QAccessible::TextBoundaryType kind, int* startOffset, int* endOffset) const override;
    QString textAtOffset(
        int offset, QAccessible::TextBoundaryType kind, int* startOffset, int* endOffset) const override;
    QString textAfterOffset(
        int offset, QAccessible::TextBoundaryType kind, int* startOffset, int* endOffset) const override;
    // One run of text: ours have no formats a screen reader would name.
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
    // Where each piece of the kind begins in the text (pieceStarts).
    virtual std::vector<int> piecesOf(const QString& text, QAccessible::TextBoundaryType kind) const = 0;

private:
    // The piece that holds the offset (`step` 0), or the one before (-1) or after (1)
    // it. An offset outside the text is no place: nothing, at -1. A piece before the
    // first or after the last is nothing at the text's start or end. The caret after
    // the last character stands on the last word, line and paragraph, but on no character.
    QString piece(
        int offset, QAccessible::TextBoundaryType kind, int step, int* startOffset, int* endOffset) const;
};

// Gives every line edit and spin box of the program, Qt's dialogs' included, text
// interfaces that answer each query at once; the rest of what a screen reader gets
// of them is as Qt gives it for any widget. Once, before the first such widget is shown.
void installTextQueries();

} // namespace suujimikke
