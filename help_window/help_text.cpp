#include "help_window/help_text.h"

#include "widgets/word_joiner.h"

#include <QAccessibleWidget>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace suujimikke {

namespace {

// Where Qt's text keeps a table cell's start and a table's end.
constexpr char16_t kCellStart = 0xFDD0;
constexpr char16_t kTableEnd = 0xFDD1;

// Where each piece of a text begins, for one kind of piece: characters, words,
// sentences, lines or paragraphs. The pieces cover the text without gap or overlap:
// the list starts at 0, ends at the text's length and rises all the way. Each kind
// is found in one pass over the text, so no query keeps a reader waiting.
// `wraps` are the places where the window wraps a paragraph onto a new line.
std::vector<int> pieceStarts(const QString& text, QAccessible::TextBoundaryType kind, const QList<int>& wraps)
{
    const int length = int(text.size());
    const auto isBreak = [](QChar c) { return c == QLatin1Char('\n'); };
    const auto isBlank = [&](QChar c) { return isBreak(c) || c == QLatin1Char(' ') || c == QChar(0x3000); };
    std::vector<int> starts { 0 };
    switch (kind) {
    case QAccessible::CharBoundary: {
        // A character as the reader hears it: a letter with its marks.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (int at = int(finder.toNextBoundary()); at > 0 && at < length; at = int(finder.toNextBoundary()))
            starts.push_back(at);
        break;
    }
    case QAccessible::WordBoundary:
        // The rules are written with a space between words, as a child's book is:
        // a word is what stands between blanks, with the blanks after it.
        for (int i = 1; i < length; ++i) {
            if (isBlank(text[i - 1]) && !isBlank(text[i]))
                starts.push_back(i);
        }
        break;
    case QAccessible::SentenceBoundary: {
        // A sentence ends with its full stop, question or exclamation mark, or its
        // line, and keeps the closing brackets and blanks that follow.
        const QString ends = QStringLiteral("。．！？!?");
        const QString closing = QStringLiteral("」』）)");
        bool ended = false;
        for (int i = 0; i < length; ++i) {
            const QChar c = text[i];
            if (ended && !isBlank(c) && !closing.contains(c)) {
                starts.push_back(i);
                ended = false;
            }
            ended = ended || isBreak(c) || ends.contains(c);
        }
        break;
    }
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        // A paragraph runs up to its line break and takes it; a line also ends
        // where the window wraps the paragraph.
        for (int i = 1; i < length; ++i) {
            if (isBreak(text[i - 1]))
                starts.push_back(i);
        }
        if (kind == QAccessible::LineBoundary) {
            for (int wrap : wraps) {
                if (wrap > 0 && wrap < length)
                    starts.push_back(wrap);
            }
            std::sort(starts.begin(), starts.end());
            starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        }
        break;
    case QAccessible::NoBoundary:
        break;
    }
    if (length > 0)
        starts.push_back(length);
    return starts;
}

// The text as a document with a text interface. Qt's own for a text browser is a
// label whose text is the raw document, marks and all.
class HelpTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit HelpTextAccessible(HelpText* text) : QAccessibleWidget(text, QAccessible::Document) { }

    // The widget's name and description, beside the text interface's runs of text.
    using QAccessibleWidget::text;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        const QTextCursor cursor = helpText()->textCursor();
        const bool selected = selectionIndex == 0 && cursor.hasSelection();
        *startOffset = selected ? readableOffset(cursor.selectionStart()) : 0;
        *endOffset = selected ? readableOffset(cursor.selectionEnd()) : 0;
    }
    int selectionCount() const override { return helpText()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int /*selectionIndex*/) override
    {
        QTextCursor cursor = helpText()->textCursor();
        cursor.clearSelection();
        helpText()->setTextCursor(cursor);
    }
    void setSelection(int /*selectionIndex*/, int startOffset, int endOffset) override
    {
        helpText()->setTextCursor(cursorAt(startOffset, endOffset));
    }
    int cursorPosition() const override { return readableOffset(helpText()->textCursor().position()); }
    void setCursorPosition(int position) override { helpText()->setTextCursor(cursorAt(position, position)); }

    QString text(int startOffset, int endOffset) const override
    {
        return helpText()->readableText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(helpText()->readableText().size()); }

    QRect characterRect(int offset) const override
    {
        const QRect cursor = helpText()->cursorRect(cursorAt(offset, offset));
        const QString character = text(offset, offset + 1);
        const int width = std::max(1, helpText()->fontMetrics().horizontalAdvance(character));
        return { helpText()->viewport()->mapToGlobal(cursor.topLeft()), QSize(width, cursor.height()) };
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return readableOffset(
            helpText()->cursorForPosition(helpText()->viewport()->mapFromGlobal(point)).position());
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        helpText()->setTextCursor(cursorAt(startIndex, endIndex));
        helpText()->ensureCursorVisible();
    }
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // Qt's own answers leave some of these queries in an endless loop (a word at
    // the text's start, for one), and a screen reader asks them as the caret moves.
    QString textBeforeOffset(
        int offset, QAccessible::TextBoundaryType kind, int* startOffset, int* endOffset) const override
    {
        return piece(offset, kind, -1, startOffset, endOffset);
    }
    QString textAtOffset(
        int offset, QAccessible::TextBoundaryType kind, int* startOffset, int* endOffset) const override
    {
        return piece(offset, kind, 0, startOffset, endOffset);
    }
    QString textAfterOffset(
        int offset, QAccessible::TextBoundaryType kind, int* startOffset, int* endOffset) const override
    {
        return piece(offset, kind, 1, startOffset, endOffset);
    }

private:
    HelpText* helpText() const { return static_cast<HelpText*>(widget()); }

    // The reader's offsets skip the joiners inside words, which are not read.
    int readableOffset(int position) const
    {
        const QString raw = helpText()->document()->toRawText();
        return position - int(QStringView(raw).left(position).count(QChar(kWordJoiner)));
    }
    int documentPosition(int offset) const
    {
        if (offset <= 0)
            return offset;
        const QString raw = helpText()->document()->toRawText();
        int position = 0;
        for (int readable = 0; position < raw.size(); ++position) {
            if (raw[position] == QChar(kWordJoiner))
                continue;
            if (readable++ == offset)
                break;
        }
        return position;
    }

    // The piece of the given kind that holds the offset, or the one before or after
    // it (`step` -1 or 1). An offset outside the text is no place: nothing, at -1. A
    // piece before the first or after the last is nothing at the text's start or end.
    QString piece(
        int offset, QAccessible::TextBoundaryType kind, int step, int* startOffset, int* endOffset) const
    {
        const QString all = helpText()->readableText();
        const int length = int(all.size());
        *startOffset = *endOffset = -1;
        if (offset < 0 || offset > length)
            return QString();
        const std::vector<int> starts
            = pieceStarts(all, kind, kind == QAccessible::LineBoundary ? wrapPlaces() : QList<int>());
        const int pieces = int(starts.size()) - 1;
        int index = int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
        // The caret after the last character holds no character, yet it stands on
        // the last word, line and paragraph.
        if (index == pieces && kind != QAccessible::CharBoundary)
            index = pieces - 1;
        index += step;
        if (index < 0 || index >= pieces) {
            *startOffset = *endOffset = index < 0 ? 0 : length;
            return QString();
        }
        *startOffset = starts[std::size_t(index)];
        *endOffset = starts[std::size_t(index) + 1];
        return all.mid(*startOffset, *endOffset - *startOffset);
    }

    // Where the window wraps a paragraph onto its next line, as laid out now.
    QList<int> wrapPlaces() const
    {
        QList<int> places;
        for (QTextBlock block = helpText()->document()->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int line = 1; layout && line < layout->lineCount(); ++line)
                places << readableOffset(block.position() + layout->lineAt(line).textStart());
        }
        return places;
    }

    QTextCursor cursorAt(int anchor, int position) const
    {
        const int last = std::max(0, helpText()->document()->characterCount() - 1);
        QTextCursor cursor(helpText()->document());
        cursor.setPosition(std::clamp(documentPosition(anchor), 0, last));
        cursor.setPosition(std::clamp(documentPosition(position), 0, last), QTextCursor::KeepAnchor);
        return cursor;
    }
};

QAccessibleInterface* helpAccessibility(const QString& className, QObject* object)
{
    if (className == QLatin1String("suujimikke::HelpText"))
        return new HelpTextAccessible(static_cast<HelpText*>(object));
    // A window, where Qt would give a plain widget's "client" role.
    if (className == QLatin1String("suujimikke::HelpWindow"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

HelpText::HelpText(QWidget* parent) : QTextBrowser(parent)
{
    installHelpAccessibility();
}

QString HelpText::readableText() const
{
    QString text = document()->toRawText();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == kTableEnd) {
            text[i] = QLatin1Char('\n');
        } else if (c == QChar::Nbsp) {
            text[i] = QLatin1Char(' ');
        } else if (c == kCellStart) {
            QTextCursor cursor(document());
            cursor.setPosition(int(i) + 1);
            const QTextTable* table = cursor.currentTable();
            const bool rowStart = !table || table->cellAt(int(i) + 1).column() == 0;
            text[i] = rowStart ? QLatin1Char('\n') : QLatin1Char(' ');
        }
    }
    text.remove(QChar(kWordJoiner));
    return text;
}

QMimeData* HelpText::createMimeDataFromSelection() const
{
    QMimeData* copied = QTextBrowser::createMimeDataFromSelection();
    if (copied->hasHtml())
        copied->setHtml(copied->html().remove(QChar(kWordJoiner)));
    copied->setText(copied->text().remove(QChar(kWordJoiner)));
    return copied;
}

void installHelpAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(helpAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace suujimikke
