// What the main window offers beyond its controls, with nothing to see until asked
// for: the help window (F1), printing the cards (Ctrl+P) and a context menu with
// both. Like every other input they wait while the about window is open.
#include "help_window/help_window.h"
#include "main_window/form1.h"
#include "platform/desktop.h"
#include "printing/print_dialog.h"
#include "widgets/picture_box.h"
#include "widgets/screen_placement.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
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
        m_contextMenu->addAction(QStringLiteral("あそびかたと たねあかし (F1)"), this, &Form1::showHelp);
        m_contextMenu->addAction(QStringLiteral("カードを印刷… (Ctrl+P)"), this, &Form1::printCards);
    }
    m_contextMenu->popup(event->globalPos());
    event->accept();
}

void Form1::showHelp()
{
    if (!isEnabled())
        return;
    const bool created = !m_helpWindow;
    if (created) {
        // A window of its own, not owned by this one, so it neither shares this
        // window's disabled state nor keeps the program running; it goes with it.
        m_helpWindow = new HelpWindow;
        connect(this, &QObject::destroyed, m_helpWindow, [window = m_helpWindow] { delete window; });
        // A teacher prints the cards from whichever window has the keyboard.
        auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), m_helpWindow);
        connect(print, &QShortcut::activated, this, &Form1::printCards);
        m_helpWindow->showResult(m_lastResult, m_lastAnswers);
        m_helpFrame = frameMarginsOf(*this);
        placeHelpWindow();
    }
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
    if (created)
        m_helpWindow->installEventFilter(this);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // The help window was placed with its frame taken to be as this window's; once
    // the window manager has framed it, a frame of another size places it again, by
    // its own. Only then, so a window the user has moved stays where it was put.
    if (watched == m_helpWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const QMargins frame = frameMarginsOf(*m_helpWindow);
        if (!frame.isNull()) {
            m_helpWindow->removeEventFilter(this);
            if (frame != m_helpFrame) {
                m_helpFrame = frame;
                placeHelpWindow();
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::placeHelpWindow()
{
    // Beside this window where the screen has room, so the cards stay in view, and
    // never over the result box and the commands, so a search still lands here.
    const QScreen* shown = screen();
    if (!shown)
        return;
    const QSize frameSize(m_helpFrame.left() + m_helpFrame.right(), m_helpFrame.top() + m_helpFrame.bottom());
    QRect keepClear = m_Picture100->parentWidget()->geometry();
    for (const QPushButton* command : { m_Command3, m_Command1, m_Tansaku })
        keepClear |= command->geometry();
    keepClear.moveTopLeft(m_Tansaku->parentWidget()->mapToGlobal(keepClear.topLeft()));
    const QRect place
        = placedBeside(geometry() + frameMarginsOf(*this), keepClear, m_helpWindow->sizeHint() + frameSize,
            m_helpWindow->minimumSizeHint() + frameSize, shown->availableGeometry());
    m_helpWindow->resize(place.size() - frameSize);
    // A top-level window's position is its frame's.
    m_helpWindow->move(place.topLeft());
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

void Form1::noteResult(ResultCode code)
{
    m_lastResult = code;
    m_lastAnswers = readAnswers();
    if (m_helpWindow)
        m_helpWindow->showResult(m_lastResult, m_lastAnswers);
}

} // namespace suujimikke
