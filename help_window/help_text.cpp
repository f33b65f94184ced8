#include "help_window/help_text.h"

#include "help_window/word_joiner.h"

#include <QAccessibleWidget>
#include <QMimeData>
#include <QTextCursor>
#include <QTextTable>

#include <algorithm>

namespace suujimikke {

namespace {

// Where Qt's text keeps a table cell's start and a table's end.
constexpr char16_t kCellStart = 0xFDD0;
constexpr char16_t kTableEnd = 0xFDD1;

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
