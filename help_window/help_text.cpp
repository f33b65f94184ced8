#include "help_window/help_text.h"

#include "widgets/word_joiner.h"

#include "widgets/text_query.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMimeData>
#include <QPen>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <map>
#include <vector>

namespace suujimikke {

// The text a screen reader reads, each of its characters with the place in the
// document it stands for: places rise with the text, so each maps to the other.
class ReaderText
{
public:
    explicit ReaderText(const QTextDocument& document);

    const QString& text() const { return m_text; }
    int offsetOf(int position) const
    {
        return int(std::lower_bound(m_positions.begin(), m_positions.end(), position) - m_positions.begin());
    }
    int positionOf(int offset) const
    {
        if (offset < 0)
            return 0;
        return offset < int(m_positions.size()) ? m_positions[std::size_t(offset)] : m_end;
    }

private:
    // A run of text with the document place of each of its characters; a run of a
    // paragraph is said in words, a break or space between runs as it is.
    struct Run
    {
        QString text;
        std::vector<int> places;
        bool spoken;
    };

    void addFrame(const QTextFrame& frame);
    void addTable(const QTextTable& table);
    void addBlock(const QTextBlock& block, bool endsParagraph);
    void addBreak(QChar mark, int place) { m_runs.push_back({ QString(mark), { place }, false }); }

    QString m_text;
    std::vector<int> m_positions;
    int m_end = 0;
    std::vector<Run> m_runs;
};

namespace {

// Kanji with the kana after them that are read with them, followed by their
// reading in brackets: 「戻る（もどる）」, 「壱（いち）」.
const QRegularExpression& withReading()
{
    static const QRegularExpression pattern(
        QStringLiteral("([\\x{3400}-\\x{4DBF}\\x{4E00}-\\x{9FFF}\\x{3005}]+[\\x{3041}-\\x{3096}]*)"
                       "（([\\x{3041}-\\x{3096}\\x{30A1}-\\x{30FA}\\x{30FC}]+)）"));
    return pattern;
}

// Keys and signs as a child says them; espeak would spell a key's name letter by
// letter in English.
const std::map<QString, QString>& spokenWords()
{
    static const std::map<QString, QString> words {
        { QStringLiteral("Tab"), QStringLiteral("タブ") },
        { QStringLiteral("Esc"), QStringLiteral("エスケープ") },
        { QStringLiteral("F1"), QStringLiteral("エフワン") },
        { QStringLiteral("Ctrl"), QStringLiteral("コントロール") },
        { QStringLiteral("+"), QStringLiteral("たす") },
    };
    return words;
}

// A key's name stands alone; "+" stands between blanks, as in 1 + 4.
const QRegularExpression& wordToSay()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?<![A-Za-z0-9])(Tab|Esc|F1|Ctrl)(?![A-Za-z0-9])|(?<= )\\+(?= )"));
    return pattern;
}

// The run with each match replaced by what `say` gives for it; the characters put in
// stand for the places of the ones they replace, the first for the first, and so on,
// the last ones for the last, unless `say` names the places itself.
template<typename Say>
void replaceAll(QString& text, std::vector<int>& places, const QRegularExpression& pattern, Say say)
{
    QString said;
    std::vector<int> saidPlaces;
    qsizetype from = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        for (; from < match.capturedStart(); ++from) {
            said += text[from];
            saidPlaces.push_back(places[std::size_t(from)]);
        }
        const auto [words, start] = say(match);
        const qsizetype length = match.capturedLength();
        for (qsizetype i = 0; i < words.size(); ++i) {
            said += words[i];
            saidPlaces.push_back(places[std::size_t(start + std::min(i, match.capturedEnd() - start - 1))]);
        }
        from = match.capturedStart() + length;
    }
    for (; from < text.size(); ++from) {
        said += text[from];
        saidPlaces.push_back(places[std::size_t(from)]);
    }
    text = said;
    places = saidPlaces;
}

} // namespace

ReaderText::ReaderText(const QTextDocument& document)
{
    addFrame(*document.rootFrame());
    // What a kanji is read as, wherever the page gives its reading: where the
    // page writes it again without, it is read so too.
    std::map<QString, QString> readings;
    for (const Run& run : m_runs) {
        for (auto it = withReading().globalMatch(run.text); run.spoken && it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            readings.emplace(match.captured(1), match.captured(2));
        }
    }
    QStringList written;
    for (const auto& [word, reading] : readings)
        written << QRegularExpression::escape(word);
    // Longer words first, so a word is not read as a part of it.
    std::sort(written.begin(), written.end(),
        [](const QString& a, const QString& b) { return a.size() > b.size(); });
    const QRegularExpression bare(written.join(QLatin1Char('|')));

    for (Run& run : m_runs) {
        if (run.spoken) {
            replaceAll(run.text, run.places, withReading(), [](const QRegularExpressionMatch& match) {
                return std::pair { match.captured(2), match.capturedStart(2) };
            });
            if (!written.isEmpty()) {
                replaceAll(run.text, run.places, bare, [&](const QRegularExpressionMatch& match) {
                    return std::pair { readings.at(match.captured()), match.capturedStart() };
                });
            }
            replaceAll(run.text, run.places, wordToSay(), [](const QRegularExpressionMatch& match) {
                return std::pair { spokenWords().at(match.captured()), match.capturedStart() };
            });
        }
        m_text += run.text;
        m_positions.insert(m_positions.end(), run.places.begin(), run.places.end());
    }
    m_runs.clear();
    // The last paragraph ends the text; no empty line follows it.
    if (m_text.endsWith(QLatin1Char('\n'))) {
        m_text.chop(1);
        m_positions.pop_back();
    }
    m_end = std::max(0, document.characterCount() - 1);
}

void ReaderText::addFrame(const QTextFrame& frame)
{
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame()))
            addTable(*table);
        else if (const QTextFrame* child = it.currentFrame())
            addFrame(*child);
        else
            addBlock(it.currentBlock(), true);
    }
}

void ReaderText::addTable(const QTextTable& table)
{
    // A row a line, its cells apart by a space: 「カード 壱 弐 参 四 五」. The space
    // and the break stand where the cell before them ends, so that the caret at a
    // cell's start is on the cell's first character.
    for (int row = 0; row < table.rows(); ++row) {
        int cellEnd = -1;
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            if (cellEnd >= 0)
                addBreak(QLatin1Char(' '), cellEnd);
            for (QTextBlock block = cell.firstCursorPosition().block();
                block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
                addBlock(block, block.position() + block.length() - 1 < cell.lastPosition());
            cellEnd = cell.lastPosition();
        }
        if (cellEnd >= 0)
            addBreak(QLatin1Char('\n'), cellEnd);
    }
}

void ReaderText::addBlock(const QTextBlock& block, bool endsParagraph)
{
    Run run { QString(), {}, true };
    const QString shown = block.text();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown[i];
        if (c == QChar(kWordJoiner))
            continue;
        run.text += c == QChar::Nbsp ? QLatin1Char(' ') : c == QChar::LineSeparator ? QLatin1Char('\n') : c;
        run.places.push_back(block.position() + int(i));
    }
    // A paragraph with nothing to read, such as an anchor's, is no line of its own.
    if (run.text.trimmed().isEmpty())
        return;
    m_runs.push_back(run);
    if (endsParagraph)
        addBreak(QLatin1Char('\n'), block.position() + block.length() - 1);
}

namespace {

// Our Japanese faces have no bold of their own, so Qt emboldens their letters as it
// draws them; but it draws a letter of 64 pixels or more as an outline, without
// that: a heading zoomed for a class would lose its weight. Such text is given an
// outline as wide as that emboldening, in its own colour.
void keepLargeTextBold(QTextDocument& document)
{
    constexpr int kLargestEmboldenedPixels = 63;
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const int pixels = format.intProperty(QTextFormat::FontPixelSize);
            if (format.fontWeight() < QFont::Bold || pixels <= kLargestEmboldenedPixels)
                continue;
            format.setTextOutline(QPen(format.foreground().color(), pixels / 24.0));
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

// While the help text changes, Qt's own events about its text, caret and selection,
// given in places of the document, are held back: HelpText tells them afterwards
// in the text a screen reader reads. Every other event goes on as it came.
QPointer<QObject> heldBackFor;
QAccessible::UpdateHandler handlerBefore = nullptr;

void holdBackRawTextEvents(QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
        if (event->object() == heldBackFor)
            return;
        break;
    default:
        break;
    }
    const QAccessible::UpdateHandler holding = QAccessible::installUpdateHandler(handlerBefore);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(holding);
}

class RawTextEventsHeldBack
{
public:
    explicit RawTextEventsHeldBack(QObject& text) : m_holding(QAccessible::isActive() && !heldBackFor)
    {
        if (!m_holding)
            return;
        heldBackFor = &text;
        handlerBefore = QAccessible::installUpdateHandler(holdBackRawTextEvents);
    }
    ~RawTextEventsHeldBack()
    {
        if (!m_holding)
            return;
        QAccessible::installUpdateHandler(handlerBefore);
        heldBackFor = nullptr;
    }
    RawTextEventsHeldBack(const RawTextEventsHeldBack&) = delete;
    RawTextEventsHeldBack& operator=(const RawTextEventsHeldBack&) = delete;

private:
    bool m_holding;
};

// The text as a document with a text interface. Qt's own for a text browser is a
// label whose text is the raw document, marks and all.
class HelpTextAccessible final : public QAccessibleWidget, public PiecedTextInterface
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
        *startOffset = selected ? helpText()->readableOffset(cursor.selectionStart()) : 0;
        *endOffset = selected ? helpText()->readableOffset(cursor.selectionEnd()) : 0;
    }
    int selectionCount() const override { return helpText()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int /*selectionIndex*/) override
    {
        const int caret = cursorPosition();
        helpText()->setReaderSelection(caret, caret);
    }
    void setSelection(int /*selectionIndex*/, int startOffset, int endOffset) override
    {
        helpText()->setReaderSelection(startOffset, endOffset);
    }
    int cursorPosition() const override
    {
        return helpText()->readableOffset(helpText()->textCursor().position());
    }
    void setCursorPosition(int position) override { helpText()->setReaderSelection(position, position); }

    QString text(int startOffset, int endOffset) const override
    {
        return helpText()->readableText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(helpText()->readableText().size()); }

    QRect characterRect(int offset) const override
    {
        QTextCursor at(helpText()->document());
        at.setPosition(documentPosition(offset));
        const QRect cursor = helpText()->cursorRect(at);
        const QString character = text(offset, offset + 1);
        const int width = std::max(1, helpText()->fontMetrics().horizontalAdvance(character));
        return { helpText()->viewport()->mapToGlobal(cursor.topLeft()), QSize(width, cursor.height()) };
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return helpText()->readableOffset(
            helpText()->cursorForPosition(helpText()->viewport()->mapFromGlobal(point)).position());
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        helpText()->setReaderSelection(startIndex, endIndex);
        helpText()->ensureCursorVisible();
    }

private:
    HelpText* helpText() const { return static_cast<HelpText*>(widget()); }

    int documentPosition(int offset) const
    {
        const int last = std::max(0, helpText()->document()->characterCount() - 1);
        return std::clamp(helpText()->documentPosition(offset), 0, last);
    }

    // The rules are written with a space between words, as a child's book is; a
    // line ends where the window wraps its paragraph.
    std::vector<int> piecesOf(const QString& text, QAccessible::TextBoundaryType kind) const override
    {
        return pieceStarts(
            text, kind, WordRule::Blanks, kind == QAccessible::LineBoundary ? wrapPlaces() : QList<int>());
    }

    // Where the window wraps a paragraph onto its next line, as laid out now.
    QList<int> wrapPlaces() const
    {
        QList<int> places;
        for (QTextBlock block = helpText()->document()->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int line = 1; layout && line < layout->lineCount(); ++line)
                places << helpText()->readableOffset(block.position() + layout->lineAt(line).textStart());
        }
        return places;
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
    // The reader's text is made anew only once the document has changed.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_reader.reset(); });
    // The text is read, not written: a sighted reader sees no caret in it. A screen
    // reader still has one, moved by the arrow keys, and hears where it stands.
    setCursorWidth(0);
}

HelpText::~HelpText() = default;

void HelpText::showPage(const QString& html)
{
    toldAsRead([&] {
        const QString before = readableText();
        const int anchor = readableOffset(textCursor().anchor());
        const int caret = readableOffset(textCursor().position());
        setHtml(html);
        keepLargeTextBold(*document());
        // A zoom changes no word: the caret and the selection stay where they were.
        if (readableText() == before)
            placeCursor(anchor, caret);
    });
}

const ReaderText& HelpText::reader() const
{
    if (!m_reader) {
        m_reader = std::make_unique<ReaderText>(*document());
    }
    return *m_reader;
}

QString HelpText::readableText() const
{
    return reader().text();
}

int HelpText::readableOffset(int position) const
{
    return reader().offsetOf(position);
}

int HelpText::documentPosition(int offset) const
{
    return reader().positionOf(offset);
}

void HelpText::setReaderSelection(int anchor, int position)
{
    toldAsRead([&] { placeCursor(anchor, position); });
}

void HelpText::placeCursor(int anchor, int position)
{
    // A selection ends just after its last character: the reader's next one may
    // stand further on, past a bracket that the reader does not read.
    const auto endOf = [this](int offset) { return offset > 0 ? documentPosition(offset - 1) + 1 : 0; };
    const int last = std::max(0, document()->characterCount() - 1);
    const int from = anchor <= position ? documentPosition(anchor) : endOf(anchor);
    const int to = anchor == position ? from
        : anchor < position           ? endOf(position)
                                      : documentPosition(position);
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(from, 0, last));
    cursor.setPosition(std::clamp(to, 0, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

template<typename Change> void HelpText::toldAsRead(Change change)
{
    const bool told = QAccessible::isActive();
    const QString textBefore = told ? readableText() : QString();
    const QTextCursor before = textCursor();
    const int caretBefore = told ? readableOffset(before.position()) : 0;
    const int anchorBefore = told ? readableOffset(before.anchor()) : 0;
    {
        RawTextEventsHeldBack heldBack(*this);
        change();
    }
    if (!told || !QAccessible::isActive())
        return;
    const QString textAfter = readableText();
    const QTextCursor after = textCursor();
    const int caret = readableOffset(after.position());
    const int anchor = readableOffset(after.anchor());
    if (textAfter != textBefore) {
        QAccessibleTextUpdateEvent changed(this, 0, textBefore, textAfter);
        QAccessible::updateAccessibility(&changed);
    }
    if (caret != caretBefore || textAfter != textBefore) {
        QAccessibleTextCursorEvent moved(this, caret);
        QAccessible::updateAccessibility(&moved);
    }
    if ((anchor != anchorBefore || caret != caretBefore) && (after.hasSelection() || before.hasSelection())) {
        QAccessibleTextSelectionEvent selected(this, std::min(anchor, caret), std::max(anchor, caret));
        QAccessible::updateAccessibility(&selected);
    }
}

bool HelpText::event(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QTextBrowser::event(event);
    bool handled = false;
    toldAsRead([&] { handled = QTextBrowser::event(event); });
    return handled;
}

bool HelpText::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        bool handled = false;
        toldAsRead([&] { handled = QTextBrowser::viewportEvent(event); });
        return handled;
    }
    default:
        return QTextBrowser::viewportEvent(event);
    }
}

void HelpText::keyPressEvent(QKeyEvent* event)
{
    const QTextCursor before = textCursor();
    const int caretBefore = readableOffset(before.position());
    QTextBrowser::keyPressEvent(event);
    // Every key that moves the caret moves it in the text a screen reader reads:
    // past a joiner, and through a kanji to its reading, which that text has
    // in its place; so each press is heard.
    QTextCursor cursor = textCursor();
    if (cursor.position() == before.position() || readableOffset(cursor.position()) != caretBefore)
        return;
    const auto step
        = cursor.position() > before.position() ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter;
    const auto mode = cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    while (readableOffset(cursor.position()) == caretBefore && cursor.movePosition(step, mode)) { }
    setTextCursor(cursor);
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
