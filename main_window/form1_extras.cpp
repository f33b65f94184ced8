// What the main window offers beyond its controls, with nothing to see until asked
// for: the help window (F1), printing the cards (Ctrl+P) and a context menu with
// both. Like every other input they wait while the about window is open.
#include "help_window/help_window.h"
#include "main_window/form1.h"
#include "platform/desktop.h"
#include "printing/print_dialog.h"
#include "widgets/screen_placement.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QShortcut>

namespace suujimikke {

void Form1::buildExtras()
{
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &Form1::showHelp);
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(print, &QShortcut::activated, this, &Form1::printCards);
}

void Form1::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_contextMenu) {
        m_contextMenu = new QMenu(this);
        m_contextMenu->setObjectName(QStringLiteral("Form1_contextMenu"));
        // The keys are part of the captions, so the menu teaches them.
        m_contextMenu->addAction(QStringLiteral("遊び方と種明かし (F1)"), this, &Form1::showHelp);
        m_contextMenu->addAction(QStringLiteral("カードを印刷… (Ctrl+P)"), this, &Form1::printCards);
    }
    m_contextMenu->popup(event->globalPos());
    event->accept();
}

void Form1::showHelp()
{
    if (!isEnabled())
        return;
    if (!m_helpWindow) {
        // A window of its own, not owned by this one, so it neither shares this
        // window's disabled state nor keeps the program running; it goes with it.
        // Built once and hidden when closed: a window built anew at every F1 has
        // new palettes, and the style caches its drawn buttons by palette, so
        // each opening would leave pixmaps behind in the application's cache.
        m_helpWindow = new HelpWindow;
        connect(this, &QObject::destroyed, m_helpWindow, [window = m_helpWindow] { delete window; });
    }
    if (!m_helpWindow->isVisible()) {
        m_helpWindow->showFound(m_found);
        // Beside this window where the screen has room, so the cards stay in view.
        QRect place(frameGeometry().topRight() + QPoint(8, 0), m_helpWindow->size());
        if (const QScreen* shown = screen())
            place = keptOnScreen(place, shown->availableGeometry());
        m_helpWindow->move(place.topLeft());
    }
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
}

HelpWindow* Form1::helpWindow() const
{
    return m_helpWindow;
}

void Form1::printCards()
{
    if (!isEnabled())
        return;
    const QString reason = printCardsWithDialog(this);
    if (!reason.isEmpty())
        m_desktop.reportFailure(this, QStringLiteral("カードを印刷できません。\n%1").arg(reason));
}

void Form1::noteFound(ResultCode code)
{
    m_found = code >= 1 && code <= kLargestNumber ? code : 0;
    if (m_helpWindow && m_helpWindow->isVisible())
        m_helpWindow->showFound(m_found);
}

} // namespace suujimikke
