#include "widgets/text_query.h"

#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>

namespace suujimikke {

namespace {

bool isBreak(QChar c)
{
    return c == QLatin1Char('\n');
}

bool isBlank(QChar c)
{
    return isBreak(c) || c == QLatin1Char(' ') || c == QChar(0x3000);
}

} // namespace

std::vector<int> pieceStarts(
    const QString& text, QAccessible::TextBoundaryType kind, WordRule words, const QList<int>& wraps)
{
    const int length = int(text.size());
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
        if (words == WordRule::Blanks) {
            // A word is what stands between blanks, with the blanks after it.
            for (int i = 1; i < length; ++i) {
                if (isBlank(text[i - 1]) && !isBlank(text[i]))
                    starts.push_back(i);
            }
        } else {
            // A word starts where Ctrl+Right stops, and takes what follows it up
            // to the next: "/home/" and "cards.pdf" in a path, "A4 " in a paper's name.
            QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
            for (int at = int(finder.toNextBoundary()); at > 0 && at < length;
                at = int(finder.toNextBoundary())) {
                if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                    starts.push_back(at);
            }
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

namespace {

QString textPiece(const QString& text, const std::vector<int>& starts, QAccessible::TextBoundaryType kind,
    int offset, int step, int* startOffset, int* endOffset)
{
    const int length = int(text.size());
    *startOffset = *endOffset = -1;
    if (offset < 0 || offset > length)
        return QString();
    const int pieces = int(starts.size()) - 1;
    int index = int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
    if (index == pieces && kind != QAccessible::CharBoundary)
        index = pieces - 1;
    index += step;
    if (index < 0 || index >= pieces) {
        *startOffset = *endOffset = index < 0 ? 0 : length;
        return QString();
    }
    *startOffset = starts[std::size_t(index)];
    *endOffset = starts[std::size_t(index) + 1];
    return text.mid(*startOffset, *endOffset - *startOffset);
}

} // namespace

QString PiecedTextInterface::piece(
    int offset, QAccessible::TextBoundaryType kind, int step, int* startOffset, int* endOffset) const
{
    const QString all = text(0, characterCount());
    return textPiece(all, piecesOf(all, kind), kind, offset, step, startOffset, endOffset);
}

QString PiecedTextInterface::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType kind, int* startOffset, int* endOffset) const
{
    return piece(offset, kind, -1, startOffset, endOffset);
}

QString PiecedTextInterface::textAtOffset(
    int offset, QAccessible::TextBoundaryType kind, int* startOffset, int* endOffset) const
{
    return piece(offset, kind, 0, startOffset, endOffset);
}

QString PiecedTextInterface::textAfterOffset(
    int offset, QAccessible::TextBoundaryType kind, int* startOffset, int* endOffset) const
{
    return piece(offset, kind, 1, startOffset, endOffset);
}

QString PiecedTextInterface::attributes(int /*offset*/, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

namespace {

// A line edit, or a spin box with the line edit it types into, as Qt describes any
// widget, with the text of an editable field and, for a spin box, its value.
class FieldAccessible final : public QAccessibleWidget,
                              public PiecedTextInterface,
                              public QAccessibleEditableTextInterface,
                              public QAccessibleValueInterface
{
public:
    FieldAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) { }

    // The widget's name and description, beside the text interface's runs of text.
    using QAccessibleWidget::text;

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        if (type == QAccessible::ValueInterface && spinBox())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        QString said;
        if (kind == QAccessible::Value && field())
            said = hidden() ? QString(field()->text().size(), QLatin1Char('*')) : field()->text();
        if (said.isEmpty())
            said = QAccessibleWidget::text(kind);
        if (said.isEmpty() && kind == QAccessible::Description && field())
            said = field()->placeholderText();
        return said;
    }
    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind == QAccessible::Value)
            replaceAll(text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (QLineEdit* edit = field()) {
            state.readOnly = edit->isReadOnly();
            state.editable = !edit->isReadOnly();
            state.passwordEdit = edit->echoMode() != QLineEdit::Normal;
            state.selectableText = true;
        }
        return state;
    }

    // The text interface: the field's text, its caret and its selection. A hidden
    // password gives no text.
    QString text(int startOffset, int endOffset) const override
    {
        return startOffset <= endOffset ? shown().mid(startOffset, endOffset - startOffset) : QString();
    }
    int characterCount() const override { return int(shown().size()); }
    int cursorPosition() const override { return field() ? field()->cursorPosition() : 0; }
    void setCursorPosition(int position) override
    {
        if (QLineEdit* edit = field())
            edit->setCursorPosition(position);
    }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        QLineEdit* edit = field();
        if (selectionIndex != 0 || !edit || !edit->hasSelectedText())
            return;
        *startOffset = edit->selectionStart();
        *endOffset = edit->selectionEnd();
    }
    int selectionCount() const override { return field() && field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0 && field())
            field()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0 && field())
            field()->setSelection(startOffset, endOffset - startOffset);
    }
    QRect characterRect(int offset) const override
    {
        QLineEdit* edit = field();
        const QString character = text(offset, offset + 1);
        if (!edit || character.isEmpty())
            return QRect();
        // The caret's place is the one the field tells; another character's lies
        // as far from it as the text between them is wide.
        const QFontMetrics metrics(edit->font());
        const QString all = shown();
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.x() + metrics.horizontalAdvance(all.left(offset))
            - metrics.horizontalAdvance(all.left(edit->cursorPosition()));
        const QRect place(x, caret.y(), metrics.horizontalAdvance(character), metrics.height());
        return { edit->mapToGlobal(place.topLeft()), place.size() };
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        QLineEdit* edit = field();
        return edit ? edit->cursorPositionAt(edit->mapFromGlobal(point)) : -1;
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        setCursorPosition(endIndex);
        setCursorPosition(startIndex);
    }
    // The editable text interface: each change as typing it would be, refused where
    // the field is read-only or does not accept the result.
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        QLineEdit* edit = field();
        if (!edit || startOffset < 0 || startOffset > endOffset || endOffset > edit->text().size())
            return;
        replaceAll(QString(edit->text()).replace(startOffset, endOffset - startOffset, text));
    }

    // The value interface, for a spin box.
    QVariant currentValue() const override { return widget()->property("value"); }
    void setCurrentValue(const QVariant& value) override { widget()->setProperty("value", value); }
    QVariant maximumValue() const override { return widget()->property("maximum"); }
    QVariant minimumValue() const override { return widget()->property("minimum"); }
    QVariant minimumStepSize() const override { return widget()->property("singleStep"); }

private:
    QAbstractSpinBox* spinBox() const { return qobject_cast<QAbstractSpinBox*>(widget()); }

    // The line edit itself, or the one a spin box types into.
    QLineEdit* field() const
    {
        if (auto* edit = qobject_cast<QLineEdit*>(widget()))
            return edit;
        return widget()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }
    bool hidden() const { return field() && field()->echoMode() != QLineEdit::Normal; }
    QString shown() const { return field() && !hidden() ? field()->text() : QString(); }

    void replaceAll(const QString& text)
    {
        QLineEdit* edit = field();
        if (!edit || edit->isReadOnly())
            return;
        QString checked = text;
        int position = 0;
        if (edit->validator() && edit->validator()->validate(checked, position) != QValidator::Acceptable)
            return;
        edit->setText(checked);
    }

    // A field's words end where Ctrl and an arrow key stop the caret.
    std::vector<int> piecesOf(const QString& text, QAccessible::TextBoundaryType kind) const override
    {
        return pieceStarts(text, kind, WordRule::Caret);
    }
};

QAccessibleInterface* textQueryAccessibility(const QString& /*className*/, QObject* object)
{
    // Asked first with the object's own class name, before Qt's factory is asked
    // with it: every kind of line edit and spin box is answered here.
    if (auto* edit = qobject_cast<QLineEdit*>(object))
        return new FieldAccessible(edit, QAccessible::EditableText);
    if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(object))
        return new FieldAccessible(spinBox, QAccessible::SpinBox);
    return nullptr;
}

} // namespace

void installTextQueries()
{
    static const bool installed = [] {
        QAccessible::installFactory(textQueryAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace suujimikke
