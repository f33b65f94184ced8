// The window 「あそびかたと たねあかし」: how to play, in words a child can read, and,
// only when asked, why the cards find the number, with the sum behind the last
// search's result. A normal window of its own, built when first asked for and
// hidden when closed; Esc closes it.
#pragma once

#include "core/deduction.h"

#include <QWidget>

class QPushButton;
class QWheelEvent;

namespace suujimikke {

class Desktop;
class HelpText;

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // `desktop` tells a screen reader which page the secret's button turned to.
    explicit HelpWindow(Desktop& desktop, QWidget* parent = nullptr);

    // What the last search or reset showed (a number 1 to 31, the error or the
    // starting picture) and the answers it saw.
    void showResult(ResultCode code, const AnswerSet& answers);

    // The secret is a page of its own, so the rules can be shown to a class without
    // giving the trick away; the window opens on the rules.
    void showSecret(bool shown);
    bool showsSecret() const;

    // The text of a page as HTML at a zoom in percent: fixed, but for the last
    // result's part.
    static QString text(bool secret, ResultCode code, const AnswerSet& answers, int zoom = 100);

    // The text's size in percent of its own, for a class to read from afar: Ctrl++,
    // Ctrl+-, Ctrl+0 and Ctrl+wheel, kept while the program runs, 50 to 300.
    int zoom() const;
    void setZoom(int percent);
    void zoomIn();
    void zoomOut();
    void resetZoom();

    // Narrow and tall, so it fits beside the main window on common screens; grown
    // with the text when zoomed in.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void zoomChanged(int percent);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void showPage();
    void renderPage();
    void applyZoom();
    bool zoomByWheel(QWheelEvent* event);
    void turnPage();

    Desktop& m_desktop;
    HelpText* m_text = nullptr;
    QPushButton* m_secret = nullptr;
    QPushButton* m_close = nullptr;
    bool m_showsSecret = false;
    ResultCode m_code = kStartingCode;
    AnswerSet m_answers {};
    int m_zoom = 100;
    // The wheel's turn not yet made a step: a touchpad sends small parts of one.
    int m_wheelTurn = 0;
};

} // namespace suujimikke
