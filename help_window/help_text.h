// The help window's text: a read-only rich text that a screen reader reads as a
// document, its tables cell by cell and each kanji by its reading, with none of the
// marks Qt keeps between cells nor the joiners that keep a word on one line. Qt's
// own text interface would give the raw document, and its caret and change events
// that document's places, so the reader is told through ours.
#pragma once

#include <QTextBrowser>

#include <memory>

namespace suujimikke {

class ReaderText;

class HelpText : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HelpText(QWidget* parent = nullptr);
    ~HelpText() override;

    // Shows a page: a screen reader hears of it as one change of the text it reads.
    void showPage(const QString& html);

    // The text as a screen reader gets it: the document's, without the joiners, with
    // a kanji that has its reading in brackets said as the reading alone (and so
    // wherever it comes again), keys and signs said as words ("Tab" as タブ, "+" as
    // たす), a line break at each paragraph's end and each table row's, and a space
    // between the cells of a row. Made once for each document.
    QString readableText() const;
    // Where a place in the document falls in that text, and where a place of that
    // text lies in the document.
    int readableOffset(int position) const;
    int documentPosition(int offset) const;

    // Moves the caret or selects as a screen reader asks, in the text it reads.
    void setReaderSelection(int anchor, int position);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Copied as plain text without the joiners, which would go along unseen.
    QMimeData* createMimeDataFromSelection() const override;

private:
    const ReaderText& reader() const;
    void placeCursor(int anchor, int position);
    // Runs a change of the text, its caret or its selection, and tells a screen
    // reader what changed in the text it reads, in place of Qt's events.
    template<typename Change> void toldAsRead(Change change);

    mutable std::unique_ptr<ReaderText> m_reader;
};

// Lets the help window's text and the window itself be told apart by a screen
// reader (a document in a window); installed once, by the first help window.
void installHelpAccessibility();

} // namespace suujimikke
