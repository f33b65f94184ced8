#include "widgets/title_bar.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

namespace suujimikke {

namespace {

// The classic captions: dark blue into light blue while the window is active, grey
// into light grey while it is not, with white or light-grey words.
constexpr QRgb kActiveFrom = 0x000080;
constexpr QRgb kActiveTo = 0x1084D0;
constexpr QRgb kInactiveFrom = 0x808080;
constexpr QRgb kInactiveTo = 0xB5B5B5;
constexpr QRgb kActiveText = 0xFFFFFF;
constexpr QRgb kInactiveText = 0xD4D0C8;
constexpr int kTextIndent = 6;

} // namespace

TitleBar::TitleBar(QWidget& window, int height, const QRect& closeBox, const QString& closeName)
    : QWidget(&window)
{
    setObjectName(window.objectName() + QStringLiteral("_titleBar"));
    setGeometry(0, 0, window.width(), height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // A screen reader's review of the window finds the bar by the name it says for
    // the window.
    setAccessibleName(window.accessibleName().isEmpty() ? window.windowTitle() : window.accessibleName());

    m_closeBox = new QPushButton(QStringLiteral("×"), this);
    m_closeBox->setObjectName(window.objectName() + QStringLiteral("_closeBox"));
    m_closeBox->setGeometry(closeBox);
    m_closeBox->setFocusPolicy(Qt::NoFocus);
    m_closeBox->setAutoDefault(false);
    m_closeBox->setAccessibleName(closeName);
    QFont bold = m_closeBox->font();
    bold.setBold(true);
    m_closeBox->setFont(bold);
    // A close request like any other: the window's own close handling runs.
    connect(m_closeBox, &QPushButton::clicked, &window, &QWidget::close);
}

QPushButton* TitleBar::closeBox() const
{
    return m_closeBox;
}

void TitleBar::paintEvent(QPaintEvent*)
{
    const bool active = isActiveWindow();
    QPainter painter(this);
    QLinearGradient caption(rect().topLeft(), rect().topRight());
    caption.setColorAt(0, QColor(active ? kActiveFrom : kInactiveFrom));
    caption.setColorAt(1, QColor(active ? kActiveTo : kInactiveTo));
    painter.fillRect(rect(), caption);

    QFont font = this->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(active ? kActiveText : kInactiveText));
    const QRect text(kTextIndent, 0, m_closeBox->x() - 2 * kTextIndent, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, text.width()));
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    // The desktop moves the window while the button is held; where it cannot (a
    // platform without it), the window stays where it is.
    if (event->button() == Qt::LeftButton) {
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemMove();
    }
    event->accept();
}

bool TitleBar::event(QEvent* event)
{
    // A window's activation reaches its children as these two, never as the
    // window's own ActivationChange.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return QWidget::event(event);
}

} // namespace suujimikke
