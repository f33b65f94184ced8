#include "main_window/form1.h"

#include "about_window/form2.h"
#include "main_window/answer_frame.h"
#include "main_window/form1_layout.h"
#include "pictures/built_in_pictures.h"
#include "widgets/classic_button.h"
#include "widgets/classic_control.h"
#include "widgets/classic_look.h"
#include "widgets/fonts.h"
#include "widgets/line.h"
#include "widgets/picture_box.h"
#include "widgets/plain_frame.h"
#include "widgets/screen_placement.h"
#include "widgets/tab_control.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace suujimikke {

using namespace form1;

QString cardDescription(int card)
{
    QStringList numbers;
    for (int number : CardNumbersOf(card))
        numbers << QString::number(number);
    return QStringLiteral("%1のカード: %2")
        .arg(QString::fromUtf8(kTabCaptions[card - 1]), numbers.join(QStringLiteral("、")));
}

QString resultDescription(ResultCode code)
{
    if (code == kStartingCode)
        return QStringLiteral("すうじみっけ");
    if (code == kErrorCode)
        return QStringLiteral("該当番号なし: 答えを見直してください");
    return QStringLiteral("該当番号: %1").arg(code);
}

Form1::Form1(Desktop& desktop) : m_desktop(desktop)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // An in-window menu bar, so the inner area below it keeps its size on desktops
    // with a global menu.
    menuBar()->setNativeMenuBar(false);
    m_Info = menuBar()->addAction(QString::fromUtf8(kInfoCaption));
    m_Info->setObjectName(QStringLiteral("Info(0)"));
    connect(m_Info, &QAction::triggered, this, [this] { Info_Click(0); });

    auto* surface = new QWidget(this);
    surface->setObjectName(QStringLiteral("Form1_surface"));
    surface->setFixedSize(px(kInnerWidth), px(kInnerHeight));
    setBackground(*surface, toQColor(kBackground));
    setCentralWidget(surface);

    // Line2 first, so that the tab control covers all of it but its right end.
    new Line(surface, QStringLiteral("Line2"), kLine2From, kLine2To, toQColor(kSystemButtonHighlight));

    m_SSTab2 = new TabControl(
        surface, QStringLiteral("SSTab2"), toPixels(kTabControl), px(kTabHeight), px(kTabLargestWidth));
    QPalette tabPalette = m_SSTab2->palette();
    tabPalette.setColor(QPalette::Window, toQColor(kTabBackground));
    tabPalette.setColor(QPalette::Button, toQColor(kTabBackground));
    m_SSTab2->setPalette(tabPalette);
    m_SSTab2->setToolTip(QString::fromUtf8(kTabToolTip));
    m_SSTab2->tabBar()->setFont(brushFont(kTabFontPoints, false));
    m_SSTab2->setAccessibleName(QStringLiteral("カード"));
    for (int tab = 0; tab < 5; ++tab) {
        m_SSTab2->addPage(QString::fromUtf8(kTabCaptions[tab]));
        m_SSTab2->tabBar()->setTabTextColor(tab, toQColor(kTabCaptionColour));
        m_SSTab2->tabBar()->setAccessibleTabName(tab, cardDescription(tab + 1));
        buildCardPage(tab);
    }
    showCardPictures(m_SSTab2->currentIndex());
    connect(m_SSTab2, &TabControl::currentChanged, this, &Form1::showCardPictures);
    new Line(m_SSTab2->page(0), QStringLiteral("Line1"), kLine1From, kLine1To, toQColor(kSystemButtonShadow));

    auto* resultFrame
        = new PlainFrame(surface, QStringLiteral("Frame1"), kResultFrame, toQColor(kResultFrameBackground));
    m_Picture100 = new PictureBox(resultFrame, QStringLiteral("Picture100"), kResultBox,
        toQColor(kSystemButtonFace), PictureBox::Border::Sunken);
    m_Picture100->setToolTip(QString::fromUtf8(kResultBoxToolTip));
    m_Picture100->setPixmap(pictures::startingPicture());
    m_Picture100->setAccessibleName(resultDescription(kStartingCode));

    buildCommands(surface);
    setFocusOrder();
    keepLookWhenDisabled();
    buildExtras();

    // Fixed size: the inner area below the menu bar, nothing to resize.
    setFixedSize(px(kInnerWidth), px(kInnerHeight) + menuBar()->sizeHint().height());
}

Form1::~Form1() = default;

void Form1::showCardPictures(int tab)
{
    // A card's pictures are decoded when its tab is first shown, so start-up pays
    // only for the first card.
    if (tab < 0 || tab >= int(m_cells.size()) || !m_cells[tab][0]->pixmap().isNull())
        return;
    for (int i = 0; i < 16; ++i)
        m_cells[tab][i]->setPixmap(pictures::numberPicture(CardCellNumber(tab + 1, i / 4 + 1, i % 4 + 1)));
}

void Form1::buildCardPage(int tab)
{
    QWidget* page = m_SSTab2->page(tab);
    const int card = tab + 1;
    const QString index = QStringLiteral("(%1)").arg(tab);

    m_Picture13[tab] = new PictureBox(page, QStringLiteral("Picture13") + index, kPagePanel,
        toQColor(kPagePanelBackground), PictureBox::Border::Sunken);
    m_Picture13[tab]->setAccessibleName(cardDescription(card));
    auto* grid = new PlainFrame(
        m_Picture13[tab], QStringLiteral("Frame7") + index, kGridPanel, toQColor(kGridPanelBackground));
    const QColor buttonFace = toQColor(kSystemButtonFace);
    for (int i = 0; i < 16; ++i) {
        const int row = i / 4;
        const int column = i % 4;
        auto* cell = new PictureBox(grid, QString::fromUtf8(kCellNames[tab][i]),
            { kCellEdges[column], kCellEdges[row], kCellSize, kCellSize }, buttonFace,
            PictureBox::Border::Sunken);
        cell->setAccessibleName(QString::number(CardCellNumber(card, row + 1, column + 1)));
        m_cells[tab][i] = cell;
    }
    m_answerFrames[tab] = new AnswerFrame(page, card);
}

void Form1::buildCommands(QWidget* surface)
{
    const auto makeCommand = [surface](const CommandLayout& layout) {
        auto* button = new ClassicButton(surface, QString::fromUtf8(layout.name),
            QString::fromUtf8(layout.caption),
            { layout.place.x(), layout.place.y(), kButtonWidth, kButtonHeight }, toQColor(kButtonBackground));
        button->setFont(brushFont(kButtonFontPoints, false));
        button->setToolTip(QString::fromUtf8(layout.toolTip));
        return button;
    };
    m_Command3 = makeCommand(kExitButton);
    m_Command1 = makeCommand(kResetButton);
    m_Tansaku = makeCommand(kSearchButton);
    connect(m_Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(m_Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(m_Tansaku, &QPushButton::clicked, this, &Form1::Tansaku_Click);
}

void Form1::setFocusOrder()
{
    QList<QWidget*> order { m_SSTab2->tabBar(), m_Command1, m_Tansaku, m_Command3 };
    for (AnswerFrame* frame : m_answerFrames)
        order << frame->presentButton() << frame->absentButton();
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Form1::keepLookWhenDisabled()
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

void Form1::moveToOpeningPlace()
{
    // The client area includes the menu bar; the inner area lies below it.
    const QPoint inner(px(kInnerLeftOnScreen), px(kInnerTopOnScreen));
    QRect place(inner - QPoint(0, menuBar()->sizeHint().height()), size());
    // On a screen too small for that place, the window moves just enough to be
    // seen whole, rather than leave its cards or commands off the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        place.translate(screen->geometry().topLeft());
        place = keptOnScreen(place, screen->availableGeometry());
    }
    setGeometry(place);
}

void Form1::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // The icon's pictures are decoded once the first frame is drawn, so they do not
    // hold up the window's first appearance.
    if (!m_iconRequested) {
        m_iconRequested = true;
        QTimer::singleShot(0, this, [this] { setWindowIcon(pictures::windowIcon()); });
    }
}

void Form1::closeEvent(QCloseEvent* event)
{
    // While disabled the window takes no input, its close box included.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void Form1::changeEvent(QEvent* event)
{
    // The window can be minimised and restored but never maximised nor made to fill
    // the screen: its controls stand at fixed places on a surface of a fixed size.
    constexpr Qt::WindowStates kLarger = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & kLarger))
        setWindowState(windowState() & ~kLarger);
    QMainWindow::changeEvent(event);
}

} // namespace suujimikke
