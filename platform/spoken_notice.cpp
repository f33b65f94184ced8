#include "platform/spoken_notice.h"

#include <QAccessibleWidget>

namespace suujimikke {

namespace {

QAccessibleInterface* noticeAccessibility(const QString& className, QObject* object)
{
    if (className == QLatin1String("suujimikke::SpokenNotice"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

SpokenNotice::SpokenNotice(QWidget& window) : QWidget(&window)
{
    static const bool installed = [] {
        QAccessible::installFactory(noticeAccessibility);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("SpokenNotice"));
    // Nothing to see, click or reach with the keyboard.
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void SpokenNotice::say(const QString& words)
{
    // Hidden first, so that it appears anew each time.
    hide();
    setAccessibleName(words);
    show();
}

} // namespace suujimikke
