// Long runs and the working directory: what thousands of searches and hundreds of
// about windows leave behind, and that the program writes nothing; outside text
// in a message box shown as it is, never as markup.
#include "address_sanitizer.h"
#include "main_window_fixture.h"

#include "about_window/about_window.h"
#include "help_window/help_window.h"
#include "main_window/main_window.h"
#include "platform/qt_desktop.h"
#include "printing/print_dialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using suujimikke::AboutWindow;
using suujimikke::HelpWindow;
using suujimikke::MainWindow;

namespace {

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Every file and folder below `root` with its size, time and content.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray fingerprint = QByteArray::number(info.size()) + ' '
            + QByteArray::number(info.lastModified().toMSecsSinceEpoch());
        QFile file(path);
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            fingerprint += ' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        entries.insert(path.mid(root.size()), fingerprint);
    }
    return entries;
}

// Resident memory may move by a page or two of caches, not by what a leak leaves.
void verifyResidentNear(qint64 before)
{
#ifdef SUUJIMIKKE_ASAN
    Q_UNUSED(before);
    qInfo("resident memory not compared: the address sanitizer holds freed memory back");
#else
    const qint64 grown = residentKiB() - before;
    QVERIFY2(grown < 2048, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
#endif
}

} // namespace

class TestFaults : public MainWindowFixture
{
    Q_OBJECT

private slots:

    void thousandsOfSearchesLeaveNothingBehind();
    void hundredsOfAboutWindowsLeaveNothingBehind();
    void hundredsOfHelpOpeningsLeaveNothingBehind();
    void writesNothing();
    void workingFolderMadeAgainIsFound();
    void movedWorkingFolderIsFollowed();
    void outsideTextInBoxesIsPlain_data();
    void outsideTextInBoxesIsPlain();

private:
    void openAndCloseAbout();
    void openAndCloseHelp();
};

void TestFaults::openAndCloseAbout()
{
    QPointer<AboutWindow> about = m_user->openAbout();
    QVERIFY(about);
    QVERIFY(!m_window->isEnabled());
    about->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!about);
    QVERIFY(m_window->isEnabled());
}

// F1 and Esc, as the user opens and closes the help window.
void TestFaults::openAndCloseHelp()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QPointer<HelpWindow> help = m_window->helpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(help && !help->isVisible());
}

void TestFaults::thousandsOfSearchesLeaveNothingBehind()
{
    m_user->answer(QStringLiteral("PPAAP"));
    // Warm up first: the first searches load plugins and fill caches once.
    for (int i = 0; i < 200; ++i)
        m_user->click(QStringLiteral("Tansaku"));
    const qsizetype widgets = QApplication::allWidgets().size();
    const qint64 resident = residentKiB();

    for (int i = 0; i < 10000; ++i) {
        m_user->click(QStringLiteral("Tansaku"));
        if (i % 1000 == 999) {
            // Now and then a reset, and an error search with its beep.
            m_user->click(QStringLiteral("Command1"));
            m_user->click(QStringLiteral("Tansaku"));
            m_user->answer(QStringLiteral("PPAAP"));
        }
    }
    QCOMPARE(QApplication::allWidgets().size(), widgets);
    QCOMPARE(m_desktop->beeps, 10);
    QVERIFY(m_desktop->failures.isEmpty());
    verifyResidentNear(resident);
}

void TestFaults::hundredsOfAboutWindowsLeaveNothingBehind()
{
    for (int i = 0; i < 20; ++i)
        openAndCloseAbout();
    const qsizetype widgets = QApplication::allWidgets().size();
    const qint64 resident = residentKiB();

    for (int i = 0; i < 500; ++i) {
        openAndCloseAbout();
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(QApplication::allWidgets().size(), widgets);
    QCOMPARE(m_desktop->keptAbove.size(), 520);
    verifyResidentNear(resident);
}

void TestFaults::hundredsOfHelpOpeningsLeaveNothingBehind()
{
    for (int i = 0; i < 40; ++i)
        openAndCloseHelp();
    const qsizetype widgets = QApplication::allWidgets().size();
    const qint64 resident = residentKiB();

    for (int i = 0; i < 600; ++i) {
        openAndCloseHelp();
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(QApplication::allWidgets().size(), widgets);
    verifyResidentNear(resident);
}

// A search, a reset and the about window leave the working directory and its data
// directory exactly as they were.
void TestFaults::writesNothing()
{
    const QMap<QString, QByteArray> before = snapshot(m_data->root());
    m_user->answer(QStringLiteral("PAPAA"));
    m_user->click(QStringLiteral("Tansaku"));
    m_user->click(QStringLiteral("Command1"));
    m_user->click(QStringLiteral("Tansaku"));
    openAndCloseAbout();
    m_window->close();
    QCOMPARE(snapshot(m_data->root()), before);
}

// The working folder deleted and made again at its path while the program runs: the
// next search reads the pictures of the new one. Deleted for good, it is named.
void TestFaults::workingFolderMadeAgainIsFound()
{
    DataDirectory working;
    MainWindow window(*m_desktop);
    const MainWindowDriver user(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    user.answer(QStringLiteral("PPAAP"));

    QVERIFY(QDir(working.root()).removeRecursively());
    QVERIFY(QDir().mkpath(working.root() + QStringLiteral("/data")));
    QVERIFY(QFile::copy(
        m_data->file(QStringLiteral("number-d-19.gif")), working.file(QStringLiteral("number-d-19.gif"))));
    user.click(QStringLiteral("Tansaku"));
    QCOMPARE(m_desktop->failures, QStringList());
    QCOMPARE(user.control<QLabel>(QStringLiteral("Picture100"))
                 ->pixmap()
                 .toImage()
                 .convertToFormat(QImage::Format_ARGB32),
        m_data->picture(19));

    QVERIFY(QDir(working.root()).removeRecursively());
    user.click(QStringLiteral("Tansaku"));
    QCOMPARE(m_desktop->failures.size(), 1);
    QVERIFY2(m_desktop->failures.first().contains(
                 QStringLiteral("さぎょう フォルダ「%1」が なくなりました").arg(working.root())),
        qPrintable(m_desktop->failures.first()));
}

// The working folder renamed while the program runs: the process is still in it, so
// the next search reads its pictures under the new name, not the old path.
void TestFaults::movedWorkingFolderIsFollowed()
{
    DataDirectory working;
    const QString moved = working.root() + QStringLiteral("-moved");
    MainWindow window(*m_desktop);
    const MainWindowDriver user(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    user.answer(QStringLiteral("PPAAP"));
    user.click(QStringLiteral("Tansaku"));
    user.answer(QStringLiteral("PAAAA"));

    QVERIFY(QDir().rename(working.root(), moved));
    // Something else now stands at the old path: a search must not read from it.
    QVERIFY(QDir().mkpath(working.root() + QStringLiteral("/data")));
    user.click(QStringLiteral("Tansaku"));
    const QImage shown = user.control<QLabel>(QStringLiteral("Picture100"))
                             ->pixmap()
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    const QImage one
        = QImage(moved + QStringLiteral("/data/number-d-1.gif")).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(QDir(working.root()).removeRecursively());
    QVERIFY(QDir().rename(moved, working.root()));
    QCOMPARE(m_desktop->failures, QStringList());
    QVERIFY(!one.isNull());
    QCOMPARE(shown, one);
}

void TestFaults::outsideTextInBoxesIsPlain_data()
{
    QTest::addColumn<bool>("printDialog");
    QTest::addColumn<QString>("target"); // in the folder named with markup
    QTest::addRow("the desktop's report") << false << QString();
    QTest::addRow("the print dialog's refusal of a folder") << true << QString();
    QTest::addRow("Qt's question of a file that is there") << true << "cards.pdf";
}

// A folder named with markup, in the report or in the print dialog's refusal of
// it: the box shows the name's characters, never a large red line of its own.
void TestFaults::outsideTextInBoxesIsPlain()
{
    QFETCH(bool, printDialog);
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QStringLiteral("<font color=red size=7>DONE: printed OK<br>");
    QVERIFY(QDir(dir.path()).mkdir(name));
    const QString folder = dir.filePath(name);
    const QString chosen = target.isEmpty() ? folder : folder + QLatin1Char('/') + target;
    if (!target.isEmpty()) {
        QFile there(chosen);
        QVERIFY(there.open(QIODevice::WriteOnly));
    }

    int stage = 0;
    int ticks = 0;
    QMessageBox* box = nullptr;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (++ticks > 500) {
            dialog->reject();
            return;
        }
        if ((box = qobject_cast<QMessageBox*>(dialog))) {
            format = box->textFormat();
            text = box->text();
            stage = 2;
            // No, where it is a question.
            box->reject();
        } else if (stage == 0) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            const int file = printers ? printers->findText(QStringLiteral("PDF"), Qt::MatchContains) : -1;
            if (file < 0) {
                dialog->reject();
                return;
            }
            printers->setCurrentIndex(file);
            dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(chosen);
            stage = 1;
            QPushButton* print = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QTimer::singleShot(0, print, [print] { QTest::mouseClick(print, Qt::LeftButton); });
        } else if (stage == 2) {
            dialog->reject();
        }
    });
    timer.start();
    if (printDialog) {
        suujimikke::printCardsWithDialog(m_window.get());
        if (stage == 0)
            QSKIP("the print dialog offers no PDF file here");
    } else {
        suujimikke::QtDesktop desktop;
        desktop.reportFailure(m_window.get(), QStringLiteral("「%1」\nDONE").arg(folder));
    }
    timer.stop();
    QCOMPARE(stage, 2);
    QCOMPARE(format, Qt::PlainText);
    QVERIFY2(text.contains(name), qPrintable(text));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
