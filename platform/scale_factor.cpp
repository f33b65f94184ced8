#include "platform/scale_factor.h"

#include <QString>
#include <QtGlobal>

#include <unistd.h>

namespace suujimikke {

namespace {

constexpr char kQtFactor[] = "QT_SCALE_FACTOR";
// What the program started again is told: the user's own factor, or that there was
// none. Its being set at all says the program was started again.
constexpr char kUsersFactor[] = "SUUJIMIKKE_USERS_SCALE_FACTOR";
constexpr char kUnset[] = "unset";

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 10);
}

} // namespace

ScaleFactor::ScaleFactor(double chosen)
{
    m_restarted = qEnvironmentVariableIsSet(kUsersFactor);
    if (m_restarted) {
        const QByteArray users = qgetenv(kUsersFactor);
        m_hadUsersValue = users != kUnset;
        m_usersValue = m_hadUsersValue ? users : QByteArray();
        bool ok = false;
        m_inEffect = qEnvironmentVariable(kQtFactor).toDouble(&ok);
        if (!ok || m_inEffect <= 0)
            m_inEffect = 1;
        return;
    }
    m_hadUsersValue = qEnvironmentVariableIsSet(kQtFactor);
    m_usersValue = qgetenv(kQtFactor);
    m_factor = chosen;
    m_inEffect = usersFactor() * chosen;
    if (chosen != 1)
        qputenv(kQtFactor, number(usersFactor() * chosen));
}

double ScaleFactor::usersFactor() const
{
    // As Qt reads it: a number in the C locale, above zero.
    bool ok = false;
    const double value = QString::fromLatin1(m_usersValue).toDouble(&ok);
    return m_hadUsersValue && ok && value > 0 ? value : 1;
}

void ScaleFactor::restoreEnvironment()
{
    qunsetenv(kUsersFactor);
    if (m_hadUsersValue)
        qputenv(kQtFactor, m_usersValue);
    else
        qunsetenv(kQtFactor);
}

double ScaleFactor::inEffect() const
{
    return m_inEffect;
}

bool ScaleFactor::mayRestart() const
{
    return !m_restarted;
}

void ScaleFactor::restartSmaller(double smaller, char* arguments[])
{
    if (m_restarted)
        return;
    qputenv(kQtFactor, number(usersFactor() * m_factor * smaller));
    qputenv(kUsersFactor, m_hadUsersValue ? m_usersValue : QByteArray(kUnset));
    // The program itself, whatever name or folder it was started by.
    ::execv("/proc/self/exe", arguments);
    restoreEnvironment();
}

} // namespace suujimikke
