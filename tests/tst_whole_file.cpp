// The whole-file writer on real files in a temporary folder: what a replaced file
// keeps (its ACL, extended attributes and permission bits), what it does where
// the machine differs (no /proc, no chmod), and the leftovers of a killed write
// that a later write clears. ACLs are set with setfacl and attributes with
// setfattr; a row is skipped where the tool is missing or the temporary folder's
// file system has no extended attributes.
#include "files/whole_file.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <ctime>
#include <new>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using suujimikke::WholeFileSystem;
using suujimikke::WriteFailure;
using suujimikke::writeWholeFile;

namespace {

const QByteArray kOldBytes = QByteArray("%PDF-1.4 an older set of cards\n").repeated(100);
const QByteArray kNewBytes = QByteArray("%PDF-1.4 the new cards\n").repeated(200);

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every extended attribute of a file, the ACL among them, with its value.
QMap<QByteArray, QByteArray> attributes(const QString& path)
{
    QMap<QByteArray, QByteArray> all;
    const QByteArray name = QFile::encodeName(path);
    QByteArray list(65536, '\0');
    const ssize_t size = ::listxattr(name.constData(), list.data(), std::size_t(list.size()));
    if (size < 0)
        return all;
    list.truncate(size);
    for (const QByteArray& attribute : list.split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t got
            = ::getxattr(name.constData(), attribute.constData(), value.data(), std::size_t(value.size()));
        value.truncate(got < 0 ? 0 : got);
        all.insert(attribute, value);
    }
    return all;
}

struct Tool
{
    bool started = false;
    int status = -1;
    QString err;
};

Tool runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished())
        return {};
    return { true, process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromLocal8Bit(process.readAllStandardError()) };
}

struct stat statusOf(const QString& path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

int openDescriptors()
{
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool makeOld(const QString& path, int hours)
{
    const timespec old[2] { { std::time(nullptr) - hours * 3600, 0 },
        { std::time(nullptr) - hours * 3600, 0 } };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    void keepsWhatTheOldFileHad_data();
    void keepsWhatTheOldFileHad();
    void writesWhereTheMachineDiffers_data();
    void writesWhereTheMachineDiffers();
    void removesOnlyOurOldLeftovers();
    void throwLeavesNothingBehind_data();
    void throwLeavesNothingBehind();
};

void TestWholeFile::keepsWhatTheOldFileHad_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("onOldFile");
    QTest::addColumn<QStringList>("onFolder");
    QTest::addColumn<int>("mode");

    const QStringList none;
    QTest::addRow("permission bits alone") << QString() << none << none << 0640;
    QTest::addRow("an extended attribute")
        << "setfattr" << QStringList { "-n", "user.teacher", "-v", "class 2" } << none << 0600;
    // The mask (rw) is what the group's permission bits show; copied into them
    // without the ACL, the owning group, which may only read, could write.
    QTest::addRow("an ACL with a named user")
        << "setfacl" << QStringList { "-m", "u:nobody:rw,g::r,m::rw" } << none << 0640;
    QTest::addRow("an ACL that narrows the group")
        << "setfacl" << QStringList { "-m", "u:nobody:r,g::-,m::r" } << none << 0600;
    // The folder's default ACL would give the new file a reader the old one had not.
    QTest::addRow("no ACL, in a folder with a default ACL")
        << "setfacl" << none << QStringList { "-d", "-m", "u:nobody:rwx" } << 0600;
}

// The new file takes the old one's place with the same ACL, extended attributes
// and permission bits, the same group, and nothing more.
void TestWholeFile::keepsWhatTheOldFileHad()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, onOldFile);
    QFETCH(QStringList, onFolder);
    QFETCH(int, mode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString old = dir.filePath(QStringLiteral("cards.pdf"));
    QVERIFY(writeFile(old, kOldBytes));
    QCOMPARE(::chmod(QFile::encodeName(old).constData(), mode_t(mode)), 0);
    // The administrator's write keeps another user's file theirs.
    const passwd* nobody = getpwnam("nobody");
    if (::geteuid() == 0 && nobody)
        QCOMPARE(::chown(QFile::encodeName(old).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    const auto apply = [&tool](const QStringList& arguments, const QString& path) {
        if (arguments.isEmpty())
            return;
        const Tool applied = runTool(tool, arguments + QStringList { path });
        if (!applied.started)
            QSKIP(qPrintable(tool + QStringLiteral(" is not installed")));
        if (applied.status != 0)
            QSKIP(
                qPrintable(QStringLiteral("the temporary folder's file system refuses it: ") + applied.err));
    };
    apply(onOldFile, old);
    apply(onFolder, dir.path());
    const QMap<QByteArray, QByteArray> before = attributes(old);
    const struct stat oldStatus = statusOf(old);

    const WriteFailure failure = writeWholeFile(QFile::encodeName(old), kNewBytes);
    QVERIFY2(!failure.failed(), qPrintable(failure.english));
    QCOMPARE(bytesOf(old), kNewBytes);
    const struct stat newStatus = statusOf(old);
    QVERIFY(newStatus.st_ino != oldStatus.st_ino);
    QCOMPARE(newStatus.st_mode, oldStatus.st_mode);
    QCOMPARE(newStatus.st_uid, oldStatus.st_uid);
    QCOMPARE(newStatus.st_gid, oldStatus.st_gid);
    QCOMPARE(attributes(old), before);
    QCOMPARE(entries(dir.path()), QStringList { QStringLiteral("cards.pdf") });
}

void TestWholeFile::writesWhereTheMachineDiffers_data()
{
    QTest::addColumn<QByteArray>("descriptorFolder");
    QTest::addColumn<int>("changeModeError");
    QTest::addColumn<bool>("written");

    const QByteArray proc = "/proc/self/fd";
    // A chroot or a small container: the file is made under a temporary name.
    QTest::addRow("no /proc") << QByteArray("/no-such-proc/self/fd") << 0 << true;
    // A FAT stick through FUSE and its kind: every file has the same bits.
    QTest::addRow("no chmod: ENOSYS") << proc << int(ENOSYS) << true;
    QTest::addRow("no chmod: EPERM") << proc << int(EPERM) << true;
    QTest::addRow("no chmod: EOPNOTSUPP") << proc << int(EOPNOTSUPP) << true;
    QTest::addRow("no /proc and no chmod") << QByteArray("/no-such-proc/self/fd") << int(ENOSYS) << true;
    QTest::addRow("chmod fails otherwise") << proc << int(EIO) << false;
}

void TestWholeFile::writesWhereTheMachineDiffers()
{
    QFETCH(QByteArray, descriptorFolder);
    QFETCH(int, changeModeError);
    QFETCH(bool, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString old = dir.filePath(QStringLiteral("cards.pdf"));
    QVERIFY(writeFile(old, kOldBytes));

    WholeFileSystem system;
    system.descriptorFolder = descriptorFolder;
    if (changeModeError != 0) {
        system.changeMode = [changeModeError](int, mode_t) {
            errno = changeModeError;
            return -1;
        };
    }
    const WriteFailure failure = writeWholeFile(QFile::encodeName(old), kNewBytes, system);
    QCOMPARE(failure.failed(), !written);
    QCOMPARE(bytesOf(old), written ? kNewBytes : kOldBytes);
    if (!written)
        QCOMPARE(failure.english, QStringLiteral("Input/output error"));
    // Nothing left beside it, named or not.
    QCOMPARE(entries(dir.path()), QStringList { QStringLiteral("cards.pdf") });
    // A new file too.
    const QString fresh = dir.filePath(QStringLiteral("new.pdf"));
    QVERIFY(!writeWholeFile(QFile::encodeName(fresh), kNewBytes, system).failed());
    QCOMPARE(bytesOf(fresh), kNewBytes);
}

// A write clears the temporary files of ours that a killed write left in its
// folder: by our name, a regular file of ours with no other name, untouched for
// over an hour. Anything else stays: a file being written now, a link, a folder,
// another name, another user's file.
void TestWholeFile::removesOnlyOurOldLeftovers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    QStringList gone;
    QStringList kept { QStringLiteral("cards.pdf") };
    const auto file = [&](const char* name, int hours, QStringList& into) {
        QVERIFY(writeFile(folder.filePath(QLatin1String(name)), "part of a PDF"));
        QVERIFY(makeOld(folder.filePath(QLatin1String(name)), hours));
        into << QLatin1String(name);
    };
    file(".suujimikke-0badcafe.pdf.tmp", 2, gone);
    file(".suujimikke-7.pdf.tmp", 30, gone); // as earlier versions named them
    file(".suujimikke-12345678.pdf.tmp", 0, kept); // being written now
    file(".suujimikke-0BADCAFE.pdf.tmp", 2, kept);
    file(".suujimikke-0badcafe.pdf.tmp.keep", 2, kept);
    file(".suujimikke-123456789.pdf.tmp", 2, kept);
    file(".suujimikke-.pdf.tmp", 2, kept);
    file("suujimikke-0badcaf1.pdf.tmp", 2, kept);
    file("target", 2, kept);
    QVERIFY(QFile::link(
        QStringLiteral("target"), folder.filePath(QStringLiteral(".suujimikke-0badcaf2.pdf.tmp"))));
    QVERIFY(makeOld(folder.filePath(QStringLiteral(".suujimikke-0badcaf2.pdf.tmp")), 2));
    kept << QStringLiteral(".suujimikke-0badcaf2.pdf.tmp");
    QVERIFY(folder.mkdir(QStringLiteral(".suujimikke-0badcaf3.pdf.tmp")));
    QVERIFY(makeOld(folder.filePath(QStringLiteral(".suujimikke-0badcaf3.pdf.tmp")), 2));
    kept << QStringLiteral(".suujimikke-0badcaf3.pdf.tmp");
    file(".suujimikke-0badcaf4.pdf.tmp", 2, kept);
    QVERIFY(QFile::link(folder.filePath(QStringLiteral(".suujimikke-0badcaf4.pdf.tmp")),
        folder.filePath(QStringLiteral("second name"))));
    QCOMPARE(
        ::link(QFile::encodeName(folder.filePath(QStringLiteral(".suujimikke-0badcaf4.pdf.tmp"))).constData(),
            QFile::encodeName(folder.filePath(QStringLiteral("hard link"))).constData()),
        0);
    kept << QStringLiteral("second name") << QStringLiteral("hard link");
    if (::geteuid() == 0 && getpwnam("nobody")) {
        file(".suujimikke-0badcaf5.pdf.tmp", 2, kept);
        QCOMPARE(::lchown(QFile::encodeName(folder.filePath(QStringLiteral(".suujimikke-0badcaf5.pdf.tmp")))
                              .constData(),
                     getpwnam("nobody")->pw_uid, uid_t(-1)),
            0);
    }

    QVERIFY(
        !writeWholeFile(QFile::encodeName(folder.filePath(QStringLiteral("cards.pdf"))), kNewBytes).failed());
    kept.sort();
    QCOMPARE(entries(dir.path()), kept);
    for (const QString& name : gone)
        QVERIFY2(!kept.contains(name), qPrintable(name));
}

void TestWholeFile::throwLeavesNothingBehind_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QByteArray>("descriptorFolder");

    QTest::addRow("new file, unnamed") << false << QByteArray("/proc/self/fd");
    QTest::addRow("old file, unnamed") << true << QByteArray("/proc/self/fd");
    QTest::addRow("new file, named") << false << QByteArray("/no-such-proc/self/fd");
    QTest::addRow("old file, named") << true << QByteArray("/no-such-proc/self/fd");
}

// Memory that runs out half-way through the content ends the write by an
// exception, not a failure: the old file is as it was, the new one is gone, and
// its descriptor is closed.
void TestWholeFile::throwLeavesNothingBehind()
{
    QFETCH(bool, existing);
    QFETCH(QByteArray, descriptorFolder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("cards.pdf"));
    if (existing)
        QVERIFY(writeFile(target, kOldBytes));
    WholeFileSystem system;
    system.descriptorFolder = descriptorFolder;
    const int descriptorsBefore = openDescriptors();

    bool thrown = false;
    try {
        writeWholeFile(
            QFile::encodeName(target),
            [](int fd) -> WriteFailure {
                if (suujimikke::writeAll(fd, kNewBytes.left(1000)) == 0)
                    throw std::bad_alloc();
                return {};
            },
            system);
    } catch (const std::bad_alloc&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(openDescriptors(), descriptorsBefore);
    QCOMPARE(entries(dir.path()), existing ? QStringList { QStringLiteral("cards.pdf") } : QStringList());
    if (existing)
        QCOMPARE(bytesOf(target), kOldBytes);
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_whole_file.moc"
