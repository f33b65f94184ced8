// The main window: its controls built from our layout table, its four commands,
// and the help window, printing and context menu reached from the keyboard.
#include "main_window/main_window.h"

#include "about_window/about_window.h"
#include "help_window/help_window.h"
#include "main_window/answer_frame.h"
#include "main_window/main_window_layout.h"
#include "main_window/size_choice.h"
#include "pictures/built_in_pictures.h"
#include "pictures/picture_file.h"
#include "platform/desktop.h"
#include "printing/print_dialog.h"
#include "widgets/classic_button.h"
#include "widgets/classic_control.h"
#include "widgets/classic_look.h"
#include "widgets/fonts.h"
#include "widgets/line.h"
#include "widgets/picture_box.h"
#include "widgets/plain_frame.h"
#include "widgets/screen_placement.h"
#include "widgets/spoken_name.h"
#include "widgets/tab_control.h"
#include "widgets/text_query.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace suujimikke {

using namespace main_layout;

QString cardDescription(int card)
{
    QStringList numbers;
    for (int number : cardNumbersOf(card))
        numbers << QString::number(number);
    return QStringLiteral("%1の カード: %2")
        .arg(QString::fromUtf8(cardReading(card)), numbers.join(QStringLiteral("、")));
}

QString resultDescription(ResultCode code)
{
    if (code == kStartingCode)
        return QStringLiteral("すうじみっけ");
    if (code == kErrorCode)
        return QStringLiteral("みつからなかったよ。こたえを みなおしてね。");
    return QStringLiteral("みつけた かずは %1 だよ。").arg(code);
}

QString searchAnnouncement(ResultCode code, const AnswerSet& answers)
{
    // A sentence that a child understands alone, after the screen reader's own
    // word for a notice.
    if (code != kErrorCode)
        return resultDescription(code);
    QStringList unanswered;
    for (int card = 1; card <= kCardCount; ++card) {
        if (answers[std::size_t(card - 1)] == AnswerState::Unanswered)
            unanswered << QString::fromUtf8(cardReading(card));
    }
    if (!unanswered.isEmpty()) {
        return QStringLiteral("みつからなかったよ。まだ こたえて いない カードが あるよ: %1。")
            .arg(unanswered.join(QStringLiteral("、")));
    }
    return QStringLiteral("みつからなかったよ。ぜんぶ 「ない」に なって いるよ。"
                          "きめた かずが 1 から %1 の あいだか、カードを もういちど よく みてね。")
        .arg(kLargestNumber);
}

MainWindow::MainWindow(Desktop& desktop) : m_desktop(desktop)
{
    // Before any field is shown, ours or in Qt's dialogs: a screen reader's text
    // queries are answered at once in every window of the program.
    installTextQueries();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // An in-window menu bar, so the inner area below it keeps its size on desktops
    // with a global menu.
    menuBar()->setNativeMenuBar(false);
    m_aboutItem = menuBar()->addAction(QString::fromUtf8(kInfoCaption));
    m_aboutItem->setObjectName(QStringLiteral("Info(0)"));
    setSpokenName(*m_aboutItem, QString::fromUtf8(kInfoSpoken));
    connect(m_aboutItem, &QAction::triggered, this, [this] { showAbout(); });

    auto* surface = new QWidget(this);
    surface->setObjectName(QStringLiteral("Form1_surface"));
    surface->setFixedSize(px(kInnerWidth), px(kInnerHeight));
    setBackground(*surface, toQColor(kBackground));
    setCentralWidget(surface);

    // Line2 first, so that the tab control covers all of it but its right end.
    new Line(surface, QStringLiteral("Line2"), kLine2From, kLine2To, toQColor(kSystemButtonHighlight));

    m_cardTabs = new TabControl(
        surface, QStringLiteral("SSTab2"), toPixels(kTabControl), px(kTabHeight), px(kTabLargestWidth));
    QPalette tabPalette = m_cardTabs->palette();
    tabPalette.setColor(QPalette::Window, toQColor(kTabBackground));
    tabPalette.setColor(QPalette::Button, toQColor(kTabBackground));
    m_cardTabs->setPalette(tabPalette);
    m_cardTabs->setToolTip(QString::fromUtf8(kTabToolTip));
    m_cardTabs->tabBar()->setFont(brushFont(kTabFontPoints, false));
    m_cardTabs->setAccessibleName(QString::fromUtf8(kTabsSpoken));
    m_cardTabs->setAccessibleDescription(QString::fromUtf8(kTabToolTipSpoken));
    for (int tab = 0; tab < kCardCount; ++tab) {
        m_cardTabs->addPage(QString::fromUtf8(cardCaption(tab + 1)));
        m_cardTabs->tabBar()->setTabTextColor(tab, toQColor(kTabCaptionColour));
        m_cardTabs->tabBar()->setAccessibleTabName(tab, cardDescription(tab + 1));
        buildCardPage(tab);
    }
    showCardPictures(m_cardTabs->currentIndex());
    connect(m_cardTabs, &TabControl::currentChanged, this, &MainWindow::showCardPictures);
    new Line(
        m_cardTabs->page(0), QStringLiteral("Line1"), kLine1From, kLine1To, toQColor(kSystemButtonShadow));

    auto* resultFrame
        = new PlainFrame(surface, QStringLiteral("Frame1"), kResultFrame, toQColor(kResultFrameBackground));
    m_resultBox = new PictureBox(resultFrame, QStringLiteral("Picture100"), kResultBox,
        toQColor(kSystemButtonFace), PictureBox::Border::Sunken);
    m_resultBox->setToolTip(QString::fromUtf8(kResultBoxToolTip));
    m_resultBox->setPixmap(pictures::startingPicture());
    m_resultBox->setAccessibleName(resultDescription(kStartingCode));
    m_resultBox->setAccessibleDescription(QString::fromUtf8(kResultBoxSpoken));

    buildCommands(surface);
    setFocusOrder();
    keepLookWhenDisabled();
    buildExtras();

    // Fixed size: the inner area below the menu bar, nothing to resize.
    setFixedSize(px(kInnerWidth), px(kInnerHeight) + menuBar()->sizeHint().height());
}

// The about window is no widget's child (it is a window of its own to the window
// manager), so one still open goes with this window rather than outlive it.
MainWindow::~MainWindow()
{
    delete m_aboutWindow.data();
}

void MainWindow::showCardPictures(int tab)
{
    // A card's pictures are decoded when its tab is first shown, so start-up pays
    // only for the first card.
    if (tab < 0 || tab >= int(m_cells.size()) || !m_cells[tab][0]->pixmap().isNull())
        return;
    for (int i = 0; i < kNumbersPerCard; ++i) {
        m_cells[tab][i]->setPixmap(
            pictures::numberPicture(cardCellNumber(tab + 1, i / kCardGridSide + 1, i % kCardGridSide + 1)));
    }
}

void MainWindow::buildCardPage(int tab)
{
    QWidget* page = m_cardTabs->page(tab);
    const int card = tab + 1;
    const QString index = QStringLiteral("(%1)").arg(tab);

    m_cardPanels[tab] = new PictureBox(page, QStringLiteral("Picture13") + index, kPagePanel,
        toQColor(kPagePanelBackground), PictureBox::Border::Sunken);
    m_cardPanels[tab]->setAccessibleName(cardDescription(card));
    auto* grid = new PlainFrame(
        m_cardPanels[tab], QStringLiteral("Frame7") + index, kGridPanel, toQColor(kGridPanelBackground));
    const QColor buttonFace = toQColor(kSystemButtonFace);
    for (int i = 0; i < kNumbersPerCard; ++i) {
        const int row = i / kCardGridSide;
        const int column = i % kCardGridSide;
        auto* cell = new PictureBox(grid, QString::fromUtf8(kCellNames[tab][i]),
            { kCellEdges[column], kCellEdges[row], kCellSize, kCellSize }, buttonFace,
            PictureBox::Border::Sunken);
        cell->setAccessibleName(QString::number(cardCellNumber(card, row + 1, column + 1)));
        m_cells[tab][i] = cell;
    }
    m_answerFrames[tab] = new AnswerFrame(page, card);
}

void MainWindow::buildCommands(QWidget* surface)
{
    const auto makeCommand = [surface](const CommandLayout& layout) {
        auto* button = new ClassicButton(surface, QString::fromUtf8(layout.name),
            QString::fromUtf8(layout.caption),
            { layout.place.x(), layout.place.y(), kButtonWidth, kButtonHeight }, toQColor(kButtonBackground));
        button->setFont(brushFont(kButtonFontPoints, false));
        button->setToolTip(QString::fromUtf8(layout.toolTip));
        button->setAccessibleName(QString::fromUtf8(layout.spokenName));
        button->setAccessibleDescription(QString::fromUtf8(layout.spoken));
        return button;
    };
    m_quitButton = makeCommand(kExitButton);
    m_resetButton = makeCommand(kResetButton);
    m_searchButton = makeCommand(kSearchButton);
    connect(m_quitButton, &QPushButton::clicked, this, &MainWindow::quit);
    connect(m_resetButton, &QPushButton::clicked, this, &MainWindow::reset);
    connect(m_searchButton, &QPushButton::clicked, this, &MainWindow::search);
}

void MainWindow::setFocusOrder()
{
    QList<QWidget*> order { m_cardTabs->tabBar(), m_resetButton, m_searchButton, m_quitButton };
    for (AnswerFrame* frame : m_answerFrames)
        order << frame->presentButton() << frame->absentButton();
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::keepLookWhenDisabled()
{
    // Our style draws the tab row and the menu bar as enabled whatever the window's
    // state. While the about window is open this window takes no input, yet it
    // keeps its look: nothing greys out, so the disabled colours are the active ones.
    QPalette look = classicPalette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        look.setColor(QPalette::Disabled, r, look.color(QPalette::Active, r));
    }
    adoptClassicLook(*this, look);
}

void MainWindow::moveToOpeningPlace(const QMargins& frame)
{
    // The client area includes the menu bar; the inner area lies below it.
    const QPoint inner(px(kInnerLeftOnScreen), px(kInnerTopOnScreen));
    QRect place(inner - QPoint(0, menuBar()->sizeHint().height()), size());
    // On a screen too small for that place, the window moves just enough to be
    // seen whole, rather than leave its cards or commands off the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        place.translate(screen->geometry().topLeft());
        place = keptOnScreen(place, screen->availableGeometry().marginsRemoved(frame));
    }
    setGeometry(place);
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // The icon's pictures are decoded once the first frame is drawn, so they do not
    // hold up the window's first appearance.
    if (!m_iconRequested) {
        m_iconRequested = true;
        QTimer::singleShot(0, this, [this] { setWindowIcon(pictures::windowIcon()); });
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // While disabled the window takes no input, its close box included.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event)
{
    // The window can be minimised and restored but never maximised nor made to fill
    // the screen: its controls stand at fixed places on a surface of a fixed size.
    constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & kLarger))
        setWindowState(windowState() & ~kLarger);
    QMainWindow::changeEvent(event);
}

// The four commands: search, reset, exit and about.

AnswerSet MainWindow::readAnswers() const
{
    AnswerSet answers {};
    for (std::size_t card = 0; card < answers.size(); ++card)
        answers[card] = m_answerFrames[card]->answer();
    return answers;
}

bool MainWindow::showResultPicture(ResultCode code)
{
    // The picture is looked for in "data" under the working directory as it is at
    // the moment of the command.
    const QString path = QString::fromStdString(resultPicturePath(code));
    QString reason;
    const QString found = m_workingFolder.resolve(path, reason);
    QPixmap picture;
    if (!found.isEmpty()) {
        const PictureFile file = readResultPicture(found, devicePixelRatio());
        reason = file.reason;
        if (!file.image.isNull()) {
            picture = QPixmap::fromImage(file.image);
            picture.setDevicePixelRatio(file.image.devicePixelRatio());
            if (picture.isNull())
                reason = QStringLiteral("メモリが たりないため、えを だせません。");
        }
    }
    if (picture.isNull()) {
        // The result box keeps what it showed; the user can mend the file and retry.
        // A child meets this first, and hears it in kana; the reason after it is for
        // the grown-up who mends the file.
        m_desktop.reportFailure(this,
            QStringLiteral("えの ファイル「%1」が ひらけないよ。おとなの ひとに みて もらってね。\n%2")
                .arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    m_resultBox->setPixmap(picture);
    m_resultBox->setAccessibleName(resultDescription(code));
    return true;
}

// A screen reader is told the outcome of each command, as the eye sees it in the
// result box; the keyboard stays on the command.
void MainWindow::search()
{
    const AnswerSet answers = readAnswers();
    const ResultCode code = deduceResult(answers);
    if (code == kErrorCode)
        m_desktop.beep();
    if (showResultPicture(code))
        m_desktop.announce(*this, searchAnnouncement(code, answers));
    noteResult(code);
}

void MainWindow::reset()
{
    for (AnswerFrame* frame : m_answerFrames)
        frame->release();
    showResultPicture(kStartingCode);
    m_desktop.announce(*this, QStringLiteral("こたえを ぜんぶ けしたよ。"));
    noteResult(kStartingCode);
}

void MainWindow::quit()
{
    // Ends the event loop at once: no window is asked to close and nothing is saved.
    QCoreApplication::exit(0);
}

void MainWindow::showAbout()
{
    setEnabled(false);
    m_aboutWindow = AboutWindow::open(m_desktop, *this);
}

AboutWindow* MainWindow::aboutWindow() const
{
    return m_aboutWindow;
}

// What the window offers beyond its controls, with nothing to see until asked for:
// the help window (F1), printing the cards (Ctrl+P) and a context menu with both.
// While the about window is open this window is disabled, and Qt drops all three:
// they are not kept for later.
void MainWindow::buildExtras()
{
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &MainWindow::showHelp);
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(print, &QShortcut::activated, this, &MainWindow::printCards);
    auto* menuBarKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuBarKey, &QShortcut::activated, this, &MainWindow::enterMenuBar);
    auto* contextMenuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(contextMenuKey, &QShortcut::activated, this, &MainWindow::openContextMenuByKeys);
}

void MainWindow::enterMenuBar()
{
    // Qt takes the keyboard to the menu bar when Alt is pressed and let go alone,
    // and back when it is pressed again or Esc leaves it; F10 says the same, so the
    // menu bar's keys are Qt's own.
    QKeyEvent pressed(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(this, &pressed);
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &released);
}

void MainWindow::openContextMenuByKeys()
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
    contextMenuEvent(&event);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_contextMenu) {
        m_contextMenu = new QMenu(this);
        m_contextMenu->setObjectName(QStringLiteral("Form1_contextMenu"));
        m_contextMenu->setAccessibleName(QStringLiteral("メニュー"));
        // The keys are part of the captions, so the menu teaches them.
        QAction* help = m_contextMenu->addAction(
            QStringLiteral("あそびかたと たねあかし (F1)"), this, &MainWindow::showHelp);
        setSpokenName(*help, QStringLiteral("あそびかたと たねあかし、エフワン キー"));
        QAction* print = m_contextMenu->addAction(
            QStringLiteral("カードを印刷… (Ctrl+P)"), this, &MainWindow::printCards);
        setSpokenName(*print, QStringLiteral("カードを いんさつ、コントロール ピー"));
        QAction* preview
            = m_contextMenu->addAction(QStringLiteral("印刷プレビュー…"), this, &MainWindow::previewCards);
        setSpokenName(*preview, QStringLiteral("いんさつ プレビュー"));
        buildSizeMenu();
    }
    if (event->reason() != QContextMenuEvent::Keyboard) {
        m_contextMenu->popup(event->globalPos());
    } else {
        // Opened by a key (the Menu key, Shift+F10), the menu stands by the control
        // with the keyboard, wherever the pointer is, and has the keyboard on its first
        // item at once, so a screen reader hears the menu open and what is in it.
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != this)
            focus = this;
        m_contextMenu->popup(focus->mapToGlobal(focus->rect().center()));
        m_contextMenu->setActiveAction(m_contextMenu->actions().constFirst());
    }
    event->accept();
}

// Larger windows for a large monitor that the desktop does not scale: Qt takes the
// scale as the program starts, so a choice applies from the next start, as the
// menu says.
void MainWindow::buildSizeMenu()
{
    QMenu* sizes = m_contextMenu->addMenu(QStringLiteral("まどの おおきさ（つぎに ひらく ときから）"));
    sizes->setObjectName(QStringLiteral("Form1_sizeMenu"));
    auto* group = new QActionGroup(sizes);
    const int chosen = readSizeChoice();
    for (int percent : kWindowSizes) {
        QAction* item = sizes->addAction(
            percent == 100 ? QStringLiteral("ふつう（100%）") : QStringLiteral("%1%").arg(percent));
        item->setObjectName(QStringLiteral("Form1_size%1").arg(percent));
        item->setCheckable(true);
        item->setChecked(percent == chosen);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, percent] { chooseSize(percent); });
    }
}

void MainWindow::chooseSize(int percent)
{
    QString error;
    if (!writeSizeChoice(percent, error)) {
        // The menu shows what is kept, not what could not be.
        const int kept = readSizeChoice();
        for (QAction* item : findChild<QMenu*>(QStringLiteral("Form1_sizeMenu"))->actions())
            item->setChecked(item->objectName() == QStringLiteral("Form1_size%1").arg(kept));
        m_desktop.reportFailure(this, QStringLiteral("まどの おおきさを ほぞん できません。\n%1").arg(error));
        return;
    }
    m_desktop.announce(
        *this, QStringLiteral("つぎに ひらく ときから、まどが %1% の おおきさに なるよ。").arg(percent));
}

void MainWindow::showHelp()
{
    const bool created = !m_helpWindow;
    if (created) {
        // A window of its own, not owned by this one, so it neither shares this
        // window's disabled state nor keeps the program running; it goes with it.
        // Built once and hidden when closed: a window built anew at every F1 has
        // new palettes, and the style caches its drawn buttons by palette, so
        // each opening would leave pixmaps behind in the application's cache.
        m_helpWindow = std::make_unique<HelpWindow>(m_desktop);
        // A teacher prints the cards from whichever window has the keyboard.
        auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), m_helpWindow.get());
        connect(print, &QShortcut::activated, this, &MainWindow::printCards);
        // Zoomed, it grows or shrinks where it was put, by the same rules; one the
        // user has moved or resized keeps the place and size given it.
        connect(m_helpWindow.get(), &HelpWindow::zoomChanged, this, [this] {
            if (m_helpWindow->isVisible() && stillWherePlaced(m_helpWindow->frameGeometry(), m_helpPlace))
                placeHelpWindow();
        });
        m_helpFrame = frameMarginsOf(*this);
    }
    if (!m_helpWindow->isVisible()) {
        // Every opening starts on the rules, with the last result, and where the
        // screen has room beside this window now.
        m_helpWindow->showSecret(false);
        m_helpWindow->showResult(m_lastResult, m_lastAnswers);
        placeHelpWindow();
    }
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
    if (created)
        m_helpWindow->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The help window was placed with its frame taken to be as this window's; once
    // the window manager has framed it, a frame of another size places it again, by
    // its own. Only then, so a window the user has moved stays where it was put.
    if (watched == m_helpWindow.get() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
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

void MainWindow::placeHelpWindow()
{
    // Beside this window where the screen has room, so the cards stay in view, and
    // never over the result box and the commands, so a search still lands here.
    const QScreen* shown = screen();
    if (!shown)
        return;
    const QSize frameSize(m_helpFrame.left() + m_helpFrame.right(), m_helpFrame.top() + m_helpFrame.bottom());
    QRect keepClear = m_resultBox->parentWidget()->geometry();
    for (const QPushButton* command : { m_quitButton, m_resetButton, m_searchButton })
        keepClear |= command->geometry();
    keepClear.moveTopLeft(m_searchButton->parentWidget()->mapToGlobal(keepClear.topLeft()));
    const QRect ownFrame = geometry() + frameMarginsOf(*this);
    if (m_desktop.placesWindowsUntold()) {
        // The desktop puts the window where it likes and says nowhere: only its
        // size can keep it beside this window, or off the result box and commands.
        const QSize size = sizedForUntoldPlace(ownFrame.size(), keepClear.left() - ownFrame.left(),
            m_helpWindow->sizeHint() + frameSize,
            m_helpWindow->layout()->totalMinimumSize().width() + frameSize.width(),
            shown->availableGeometry());
        m_helpWindow->resize(size - frameSize);
        // Where Qt takes it to be, so a zoom still tells a size of ours from the user's.
        m_helpPlace = QRect(m_helpWindow->frameGeometry().topLeft(), size);
        return;
    }
    const QRect place = placedBeside(ownFrame, keepClear, m_helpWindow->sizeHint() + frameSize,
        m_helpWindow->minimumSizeHint() + frameSize, shown->availableGeometry());
    m_helpWindow->resize(place.size() - frameSize);
    // A top-level window's position is its frame's.
    m_helpWindow->move(place.topLeft());
    m_helpPlace = place;
}

void MainWindow::openOnceShown(bool help, bool printDialog)
{
    // Queued, so the window is on the screen first: the help window is placed beside
    // it, and the modal print dialog does not hold up its start.
    if (help)
        QMetaObject::invokeMethod(this, &MainWindow::showHelp, Qt::QueuedConnection);
    if (printDialog)
        QMetaObject::invokeMethod(this, &MainWindow::printCards, Qt::QueuedConnection);
}

HelpWindow* MainWindow::helpWindow() const
{
    return m_helpWindow.get();
}

void MainWindow::printCards()
{
    // The help window's Ctrl+P reaches here too, and that window stays enabled
    // while the about window holds this one: nothing is printed until it closes.
    if (!isEnabled())
        return;
    const QString reason = printCardsWithDialog(this);
    if (!reason.isEmpty())
        m_desktop.reportFailure(this, QStringLiteral("カードを印刷できません。\n%1").arg(reason));
}

void MainWindow::previewCards()
{
    if (!isEnabled())
        return;
    const QString reason = previewCardsWithDialog(this);
    if (!reason.isEmpty())
        m_desktop.reportFailure(this, QStringLiteral("カードを印刷できません。\n%1").arg(reason));
}

void MainWindow::noteResult(ResultCode code)
{
    m_lastResult = code;
    m_lastAnswers = readAnswers();
    if (m_helpWindow && m_helpWindow->isVisible())
        m_helpWindow->showResult(m_lastResult, m_lastAnswers);
}

} // namespace suujimikke
