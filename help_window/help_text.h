// The help window's text: a read-only rich text that a screen reader reads as a
// document, its tables cell by cell, with none of the marks Qt keeps between them.
#pragma once

#include <QTextBrowser>

namespace suujimikke {

class HelpText : public QTextBrowser
{
    Q_OBJECT
public:
    explicit HelpText(QWidget* parent = nullptr);

    // The text as a screen reader gets it: position for position the document's,
    // but for the joiners that keep a word on one line, with a line break for each paragraph's end, each
    // table row's start and each table's end, and a space between the cells of a row.
    QString readableText() const;

protected:
    // Copied as plain text without the joiners, which would go along unseen.
    QMimeData* createMimeDataFromSelection() const override;
};

// Lets the help window's text and the window itself be told apart by a screen
// reader (a document in a window); installed once, by the first help window.
void installHelpAccessibility();

} // namespace suujimikke
