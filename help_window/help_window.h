// The window 「遊び方と種明かし」: how to play, in words a child can read, and why
// the cards find the number, with the sum of the number the last search found. A
// normal window of its own, built when first asked for and hidden when closed;
// Esc closes it.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace suujimikke {

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The number the last search found, 1 to 31, or 0 when it found none.
    void showFound(int number);

    // The text as HTML: fixed, but for the found number's part.
    static QString text(int found);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTextBrowser* m_text = nullptr;
};

} // namespace suujimikke
