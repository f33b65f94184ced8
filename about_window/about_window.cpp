#include "about_window/about_window.h"

#include "about_window/about_window_layout.h"
#include "pictures/built_in_pictures.h"
#include "platform/desktop.h"
#include "widgets/classic_control.h"
#include "widgets/classic_look.h"
#include "widgets/focus_mark.h"
#include "widgets/fonts.h"
#include "widgets/line.h"
#include "widgets/picture_box.h"
#include "widgets/plain_frame.h"
#include "widgets/screen_placement.h"
#include "widgets/title_bar.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace suujimikke {

using namespace about_layout;

// The home-page link: a label that the keyboard reaches, with the classic focus
// mark, and that Enter or Space opens as a click does.
class HomePageLink final : public QLabel
{
    // A class of its own to Qt as well: the label's accessible interface that Qt
    // makes while the label is built is then not taken for the link's.
    Q_OBJECT
public:
    HomePageLink(const QString& address, QWidget* parent, std::function<void()> open)
        : QLabel(address, parent), m_open(std::move(open))
    {
    }

    void open() { m_open(); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            open();
            return;
        default:
            QLabel::keyPressEvent(event);
        }
    }
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (hasFocus()) {
            QPainter painter(this);
            drawFocusMark(painter, rect(), palette().color(QPalette::WindowText));
        }
    }

private:
    std::function<void()> m_open;
};

namespace {

// The link to a screen reader: a link, opened by its action, where Qt would give
// a label's static text.
class HomePageLinkAccessible final : public QAccessibleWidget
{
public:
    explicit HomePageLinkAccessible(HomePageLink* link) : QAccessibleWidget(link, QAccessible::Link) { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }
    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<HomePageLink*>(widget())->open();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* aboutAccessibility(const QString& className, QObject* object)
{
    // A dialog to a screen reader, announced with its title as it opens, where Qt
    // would give a plain window.
    if (className == QLatin1String("suujimikke::AboutWindow"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    if (auto* link = dynamic_cast<HomePageLink*>(object))
        return new HomePageLinkAccessible(link);
    return nullptr;
}

void dressLabel(QLabel& label, const QString& name, const TwipsRect& place)
{
    label.setObjectName(name);
    label.setGeometry(placeInParent(label.parentWidget(), place));
    setBackground(label, toQColor(kLabelBackground));
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setFocusPolicy(Qt::NoFocus);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const TwipsRect& place, const QString& text)
{
    auto* label = new QLabel(text, parent);
    dressLabel(*label, name, place);
    return label;
}

} // namespace

AboutWindow::AboutWindow(Desktop& desktop, QWidget& mainWindow)
    : m_desktop(desktop), m_mainWindow(&mainWindow)
{
    // Before anything is set on the window: newer Qt versions make a window's
    // accessible interface, and keep it, as soon as its name or title changes.
    static const bool accessible = [] {
        QAccessible::installFactory(aboutAccessibility);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(kCaption));
    setAccessibleName(QString::fromUtf8(kSpokenCaption));
    // A tool window: a title bar with a close box and nothing else, and no task-bar
    // button. No widget owns it; it is minimised and restored with the main window.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    // Where the desktop's title bar would have more buttons than that, the window
    // heads itself, above an inner area laid out as anywhere else.
    const bool headsItself = m_desktop.leaveTitleBarToWindow(*this);
    const int titleBarHeight = headsItself ? px(kTitleBarHeight) : 0;
    setContentsMargins(0, titleBarHeight, 0, 0);
    setFixedSize(px(kInnerWidth), titleBarHeight + px(kInnerHeight));
    setBackground(*this, toQColor(kBackground));
    if (headsItself)
        m_titleBar
            = new TitleBar(*this, titleBarHeight, toPixels(kCloseBox), QString::fromUtf8(kCloseBoxName));

    m_panel = new PictureBox(
        this, QStringLiteral("Picture1"), kPanel, toQColor(kPanelBackground), PictureBox::Border::Sunken);

    m_emblem = new PictureBox(
        m_panel, QStringLiteral("Picture3"), kEmblem, toQColor(kEmblemBackground), PictureBox::Border::None);
    m_emblem->setPixmap(pictures::emblem());
    m_emblem->setAccessibleName(QString::fromUtf8(kEmblemName));

    m_nameBanner = new PictureBox(
        m_panel, QStringLiteral("Picture2"), kBanner, toQColor(kBannerBackground), PictureBox::Border::None);
    m_nameBanner->setPixmap(pictures::nameBanner());
    m_nameBanner->setAccessibleName(QString::fromUtf8(kBannerName));

    m_versionLabel
        = makeLabel(m_panel, QStringLiteral("Label3"), kVersionLabel, QString::fromUtf8(kVersionText));
    m_versionLabel->setAccessibleName(QString::fromUtf8(kVersionName));
    m_copyrightLabel
        = makeLabel(m_panel, QStringLiteral("Label2"), kCopyrightLabel, QString::fromUtf8(kCopyrightText));
    m_copyrightLabel->setAccessibleName(QString::fromUtf8(kCopyrightName));

    new Line(m_panel, QStringLiteral("Line1"), kLine1From, kLine1To, toQColor(kSystemButtonShadow));
    new Line(m_panel, QStringLiteral("Line2"), kLine2From, kLine2To, toQColor(kSystemButtonHighlight));

    buildLink();

    m_okButton = new QPushButton(QString::fromUtf8(kOkCaption), m_panel);
    m_okButton->setObjectName(QStringLiteral("Command1"));
    m_okButton->setGeometry(placeInParent(m_panel, kOkButton));
    m_okButton->setDefault(true);
    m_okButton->setAccessibleDescription(QString::fromUtf8(kOkDescription));
    connect(m_okButton, &QPushButton::clicked, this, &AboutWindow::dismiss);

    setFocusOrder();
    adoptClassicLook(*this);
}

void AboutWindow::buildLink()
{
    m_linkFrame
        = new PlainFrame(m_panel, QStringLiteral("Frame1"), kLinkFrame, toQColor(kLinkFrameBackground));
    m_linkFrame->setMouseTracking(true);
    m_linkFrame->installEventFilter(this);

    const QString address = QString::fromUtf8(kHomePage);
    m_link = new HomePageLink(address, m_linkFrame, [this] { openHomePage(); });
    dressLabel(*m_link, QStringLiteral("Label1"), kLink);
    m_link->setFont(linkFont(kLinkFontPoints));
    m_link->setCursor(pictures::linkCursor());
    m_link->setMouseTracking(true);
    m_link->installEventFilter(this);
    m_link->setAccessibleName(QString::fromUtf8(kLinkName).arg(address));
    m_link->setAccessibleDescription(QString::fromUtf8(kLinkDescription));
    setLinkColour(kLinkColour);
}

void AboutWindow::setFocusOrder()
{
    // OK first, so Enter closes the window as it opens; then the link. Pictures,
    // labels, the frame and the lines take no focus: the window's words are read
    // once, where they stand, and not again by a picture box that holds the keyboard.
    for (QWidget* picture : { static_cast<QWidget*>(m_panel), static_cast<QWidget*>(m_nameBanner),
             static_cast<QWidget*>(m_emblem) })
        picture->setFocusPolicy(Qt::NoFocus);
    m_okButton->setFocusPolicy(Qt::StrongFocus);
    m_link->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(m_okButton, m_link);
    m_okButton->setFocus();
}

AboutWindow* AboutWindow::open(Desktop& desktop, QWidget& mainWindow)
{
    auto* window = new AboutWindow(desktop, mainWindow);
    // The window's kind first: a change of flags after the geometry would turn the
    // place into one for the frame, and the window manager would put the frame's
    // corner where the inner area's belongs.
    window->keepAboveOthers();
    window->centreOn(mainWindow);
    window->show();
    // The keyboard belongs here at once: the main window takes none while this is
    // open, and some window managers would leave it there.
    window->bringToFront();
    return window;
}

void AboutWindow::centreOn(const QWidget& mainWindow)
{
    // Centring the inner area on the main window's keeps the two together wherever
    // the main window was moved; the frames, alike on both, are centred with them.
    // The frame, counted as the main window's, must lie on the screen too.
    QRect inner(QPoint(), size());
    inner.moveCenter(mainWindow.geometry().center());
    if (const QScreen* screen = mainWindow.screen()) {
        const QMargins frame = frameMarginsOf(mainWindow);
        inner = keptOnScreen(inner + frame, screen->availableGeometry()) - frame;
    }
    setGeometry(inner);
}

void AboutWindow::keepAboveOthers()
{
    m_desktop.keepAbove(*this);
    m_desktop.keepOffTaskBar(*this);
    if (!m_mainWindow)
        return;
    // To the window manager, where it needs it, this window is a transient of the
    // main window: hidden, shown and listed with it.
    m_desktop.tieToOwner(*this, *m_mainWindow);
    // Minimising and restoring go for both windows together (changeEvent), and a
    // click on the main window comes back here (eventFilter).
    m_mainWindow->installEventFilter(this);
    if (QWindow* mainWindow = m_mainWindow->windowHandle())
        mainWindow->installEventFilter(this);
}

void AboutWindow::setLinkColour(LayoutColour colour)
{
    QPalette palette = m_link->palette();
    palette.setColor(QPalette::WindowText, toQColor(colour));
    m_link->setPalette(palette);
}

void AboutWindow::pointAtLink()
{
    setLinkColour(kLinkPointedColour);
}

void AboutWindow::leaveLink()
{
    setLinkColour(kLinkColour);
}

void AboutWindow::openHomePage()
{
    const QString address = QString::fromUtf8(kHomePage);
    // Nothing worse than a missing browser: say so, at once or once the desktop
    // knows, and leave the window as it is. The window may be closed by then.
    m_desktop.openAddress(QUrl(address),
        [desktop = &m_desktop, window = QPointer<AboutWindow>(this), address](const QString& reason) {
            desktop->reportFailure(window, QString::fromUtf8(kBrowserFailure).arg(address, reason));
            // The keyboard comes back here, not to the main window, which the window
            // manager may give it as the report goes and which takes no input.
            if (window)
                window->bringToFront();
        });
}

void AboutWindow::dismiss()
{
    enableMainWindow();
    close();
}

void AboutWindow::enableMainWindow()
{
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
}

void AboutWindow::closeEvent(QCloseEvent* event)
{
    // Every close gives the main window its input back before this one goes, and
    // none is refused.
    enableMainWindow();
    event->accept();
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the default button wherever the focus is; the button itself
    // takes it when it has the focus. Esc is nobody's: the window has no cancel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_okButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        keepMinimisedWithMainWindow(isMinimized());
    QWidget::changeEvent(event);
}

void AboutWindow::keepMinimisedWithMainWindow(bool minimised)
{
    // This window holds the main window's input and has no task-bar button, so it
    // is never left minimised alone: minimising either window minimises both, and
    // the main window's task-bar button brings both back, this one on top and with
    // the keyboard, as a dialog comes back with its owner.
    if (!m_mainWindow)
        return;
    bool changed = false;
    for (QWidget* window : { m_mainWindow.data(), static_cast<QWidget*>(this) }) {
        if (window->isMinimized() != minimised) {
            window->setWindowState(window->windowState() ^ Qt::WindowMinimized);
            changed = true;
        }
    }
    if (changed && !minimised)
        bringToFront();
}

void AboutWindow::showAgain()
{
    // The main window has the keyboard while this one is open: this one was
    // minimised alone, or left behind by a click on the main window or Alt+Tab to it.
    // Where the desktop tells nothing of it, this window cannot know which, and GNOME
    // turns down the request to come forward that Qt 6.4 makes for it. Shown anew, it
    // is back on top of the main window with the keyboard, whichever it was.
    if (!isVisible())
        return;
    hide();
    show();
    bringToFront();
}

void AboutWindow::bringToFront()
{
    raise();
    activateWindow();
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainWindow && event->type() == QEvent::WindowStateChange) {
        keepMinimisedWithMainWindow(m_mainWindow->isMinimized());
        return false;
    }
    if (m_mainWindow && watched == m_mainWindow->windowHandle() && event->type() == QEvent::FocusIn
        && m_desktop.hidesWindowsUntold()) {
        showAgain();
        return false;
    }
    if (m_mainWindow && watched == m_mainWindow->windowHandle() && event->type() == QEvent::KeyPress
        && m_desktop.hidesWindowsUntold()) {
        // GNOME gives a window shown anew the keyboard only when the program's
        // last input is newer than the main window's last activation. After the
        // shell itself activated it (Alt+Tab, a dock, the overview), it is not,
        // and the main window kept the keyboard; a key pressed there is newer
        // input. Shown anew now, this window takes the keyboard, and the key too.
        showAgain();
        QWidget* target = focusWidget() ? focusWidget() : this;
        auto* key = static_cast<QKeyEvent*>(event);
        QKeyEvent forwarded(
            key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(target, &forwarded);
        return true;
    }
    if (m_mainWindow && watched == m_mainWindow->windowHandle()
        && event->type() == QEvent::MouseButtonPress) {
        // A click on the main window gives it the keyboard under most window
        // managers, though it takes no input: the keyboard comes back here, as to a
        // modal dialog from its owner, so Enter still closes this window. The press
        // reaches the main window's native window, never its disabled widgets.
        bringToFront();
        return false;
    }
    if (watched == m_link) {
        switch (event->type()) {
        case QEvent::MouseMove:
            // Taken here, so the move does not go on to the frame below.
            event->accept();
            pointAtLink();
            return true;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_linkPressed = true;
            return true;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return true;
            // A click is a press and a release on the link; a press that is dragged
            // off before it is let go opens nothing.
            const bool click = m_linkPressed && m_link->rect().contains(mouse->position().toPoint());
            m_linkPressed = false;
            if (click)
                openHomePage();
            return true;
        }
        default:
            break;
        }
    } else if (watched == m_linkFrame && event->type() == QEvent::MouseMove) {
        leaveLink();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace suujimikke

#include "about_window.moc"
