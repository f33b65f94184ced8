// The program itself, started as a user's desktop or terminal starts it: without a
// display, with its standard streams closed, in a Wayland session. It ends with a
// message of its own and status 1, or it runs; it never aborts.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// The environment of a session with none of the variables that choose a display or
// a Qt platform, to which each row adds its own.
QProcessEnvironment sessionWith(const QStringList& variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    for (const QString& variable : variables) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    return environment;
}

// What stands behind one of a running process's descriptors.
QString descriptorTarget(qint64 pid, int fd)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd));
}

// Whether a running process has mapped a library of that name, such as the Qt
// platform it chose, which it loads once the application exists.
bool hasLoaded(qint64 pid, const char* library)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// An X server of our own on a free display, for as long as it lives.
class XServer
{
public:
    XServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        m_process.start(xvfb,
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1024x768x24") });
        if (!m_process.waitForReadyRead(10000))
            return;
        m_display = QLatin1Char(':') + QString::fromLatin1(m_process.readLine().trimmed());
    }
    ~XServer()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void withoutADisplayItSaysSoAndEnds_data();
    void withoutADisplayItSaysSoAndEnds();
    void closedStandardStreamsAreOpenedOnNull();
    void waylandSessionRunsThroughXWaylandWithoutPassingItOn();
};

void TestStartup::withoutADisplayItSaysSoAndEnds_data()
{
    QTest::addColumn<QStringList>("session");
    QTest::addColumn<QString>("named"); // what the message must name

    QTest::addRow("no display set") << QStringList {} << QStringLiteral("no display is set");
    QTest::addRow("no X server at the display")
        << QStringList { QStringLiteral("DISPLAY=:87") } << QStringLiteral("cannot open display :87");
    QTest::addRow("X platform chosen, no X server") << QStringList { QStringLiteral("DISPLAY=:87"),
        QStringLiteral("QT_QPA_PLATFORM=xcb") } << QStringLiteral("cannot open display :87");
    QTest::addRow("Wayland session, neither server answers")
        << QStringList { QStringLiteral("XDG_SESSION_TYPE=wayland"),
               QStringLiteral("WAYLAND_DISPLAY=wayland-87"), QStringLiteral("DISPLAY=:87") }
        << QStringLiteral("cannot open display :87");
}

void TestStartup::withoutADisplayItSaysSoAndEnds()
{
    QFETCH(QStringList, session);
    QFETCH(QString, named);

    QTemporaryDir folder; // where a core file would land
    QProcess program;
    program.setProcessEnvironment(sessionWith(session));
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(SUUJIMIKKE_PROGRAM), {});
    QVERIFY(program.waitForFinished(20000));
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(said.contains(named), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("グラフィカルなセッション"))
            || said.contains(QStringLiteral("ディスプレイ")),
        qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("Reinstalling")), qPrintable(said));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

// Closed descriptors are the first that the program's own files would take: each
// is /dev/null before anything else is opened.
void TestStartup::closedStandardStreamsAreOpenedOnNull()
{
    QProcess shell;
    shell.setProcessEnvironment(sessionWith({ QStringLiteral("QT_QPA_PLATFORM=offscreen") }));
    shell.start(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("exec \"$0\" <&- >&- 2>&-"),
            QStringLiteral(SUUJIMIKKE_PROGRAM) });
    QVERIFY(shell.waitForStarted());
    const qint64 pid = shell.processId();
    for (int fd = 0; fd <= 2; ++fd)
        QTRY_COMPARE_WITH_TIMEOUT(descriptorTarget(pid, fd), QStringLiteral("/dev/null"), 10000);
    // Still running once its application exists, whatever it has written by then.
    QTRY_VERIFY_WITH_TIMEOUT(hasLoaded(pid, "libqoffscreen.so"), 20000);
    QCOMPARE(shell.state(), QProcess::Running);
    ::kill(pid_t(pid), SIGTERM);
    QVERIFY(shell.waitForFinished(10000));
}

// In a Wayland session with an X server, the program runs through it; the choice is
// its own, and a browser it starts inherits no platform from it.
void TestStartup::waylandSessionRunsThroughXWaylandWithoutPassingItOn()
{
    XServer server;
    if (server.display().isEmpty())
        QSKIP("no Xvfb on this machine");
    QTemporaryDir runtime;
    QProcess program;
    program.setProcessEnvironment(sessionWith({ QStringLiteral("XDG_SESSION_TYPE=wayland"),
        QStringLiteral("WAYLAND_DISPLAY=wayland-87"), QStringLiteral("DISPLAY=") + server.display(),
        QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path() }));
    program.start(QStringLiteral(SUUJIMIKKE_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    // Running on X: the X platform is what it loads.
    QTRY_VERIFY_WITH_TIMEOUT(hasLoaded(program.processId(), "libqxcb.so"), 20000);
    QCOMPARE(program.state(), QProcess::Running);

    QFile environ(QStringLiteral("/proc/%1/environ").arg(program.processId()));
    QVERIFY(environ.open(QIODevice::ReadOnly));
    const QList<QByteArray> variables = environ.readAll().split('\0');
    for (const QByteArray& variable : variables)
        QVERIFY2(!variable.startsWith("QT_QPA_PLATFORM="), variable.constData());

    program.terminate();
    QVERIFY(program.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
