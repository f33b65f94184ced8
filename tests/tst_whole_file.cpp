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
#include <climits>
#include <ctime>
#include <new>

#include <fcntl.h>
#include <grp.h>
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

// A group a file of ours may be given other than the one a new file gets: any,
// for the administrator; else one of the user's other groups. -1 if none.
gid_t otherGroupOfOurs()
{
    if (::geteuid() == 0) {
        const group* other = getgrnam("nogroup");
        return other && other->gr_gid != ::getegid() ? other->gr_gid : gid_t(1);
    }
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != ::getegid())
            return groups[i];
    }
    return gid_t(-1);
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

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    void keepsWhatTheOldFileHad_data();
    void keepsWhatTheOldFileHad();
    void writesWhereTheMachineDiffers_data();
    void writesWhereTheMachineDiffers();
    void removesOnlyOurOldLeftovers_data();
    void removesOnlyOurOldLeftovers();
    void writesBesideTheLongestPath();
    void throwLeavesNothingBehind_data();
    void throwLeavesNothingBehind();
};

void TestWholeFile::keepsWhatTheOldFileHad_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("onOldFile");
    QTest::addColumn<QStringList>("onFolder");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("groupOnly"); // our file in another group of ours, else another user's

    const QStringList none;
    QTest::addRow("permission bits alone") << QString() << none << none << 0640 << false;
    QTest::addRow("an extended attribute")
        << "setfattr" << QStringList { "-n", "user.teacher", "-v", "class 2" } << none << 0600 << false;
    // The mask (rw) is what the group's permission bits show; copied into them
    // without the ACL, the owning group, which may only read, could write.
    QTest::addRow("an ACL with a named user")
        << "setfacl" << QStringList { "-m", "u:nobody:rw,g::r,m::rw" } << none << 0640 << false;
    QTest::addRow("an ACL that narrows the group")
        << "setfacl" << QStringList { "-m", "u:nobody:r,g::-,m::r" } << none << 0600 << false;
    // The folder's default ACL would give the new file a reader the old one had not.
    QTest::addRow("no ACL, in a folder with a default ACL")
        << "setfacl" << none << QStringList { "-d", "-m", "u:nobody:rwx" } << 0600 << false;
    // A new file takes the process's group: the old file's, which the group's
    // permission bits were set for, is given back.
    QTest::addRow("our file in another group") << QString() << none << none << 0660 << true;
}

// The new file takes the old one's place with the same ACL, extended attributes
// and permission bits, the same group, and nothing more.
void TestWholeFile::keepsWhatTheOldFileHad()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, onOldFile);
    QFETCH(QStringList, onFolder);
    QFETCH(int, mode);
    QFETCH(bool, groupOnly);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString old = dir.filePath(QStringLiteral("cards.pdf"));
    QVERIFY(writeFile(old, kOldBytes));
    QCOMPARE(::chmod(QFile::encodeName(old).constData(), mode_t(mode)), 0);
    // The administrator's write keeps another user's file theirs.
    const passwd* nobody = getpwnam("nobody");
    if (groupOnly) {
        const gid_t other = otherGroupOfOurs();
        if (other == gid_t(-1))
            QSKIP("this user is in no group but its own");
        QCOMPARE(::chown(QFile::encodeName(old).constData(), uid_t(-1), other), 0);
    } else if (::geteuid() == 0 && nobody) {
        QCOMPARE(::chown(QFile::encodeName(old).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }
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

void TestWholeFile::removesOnlyOurOldLeftovers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // file, link, folder, hard link, pipe, another user's
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("removed");

    const QString ours = QStringLiteral(".suujimikke-0badcafe.pdf.tmp");
    const QByteArray pdf = "%PDF-1.4\n%part of a PDF";
    const int hour = 3600;
    QTest::addRow("ours, two hours old") << ours << "file" << pdf << 2 * hour << true;
    QTest::addRow("ours, empty") << ours << "file" << QByteArray() << 2 * hour << true;
    QTest::addRow("ours, just over an hour") << ours << "file" << pdf << hour + 60 << true;
    QTest::addRow("ours, just under an hour") << ours << "file" << pdf << hour - 60 << false;
    QTest::addRow("being written now") << ours << "file" << pdf << 0 << false;
    QTest::addRow("a user's file by our name")
        << ours << "file" << QByteArray("mine too") << 2 * hour << false;
    QTest::addRow("a user's PDF start cut short") << ours << "file" << QByteArray("%PD") << 2 * hour << false;
    QTest::addRow("one digit") << ".suujimikke-0.pdf.tmp" << "file" << pdf << 2 * hour << false;
    QTest::addRow("capitals") << ".suujimikke-0BADCAFE.pdf.tmp" << "file" << pdf << 2 * hour << false;
    QTest::addRow("nine digits") << ".suujimikke-123456789.pdf.tmp" << "file" << pdf << 2 * hour << false;
    QTest::addRow("no digits") << ".suujimikke-.pdf.tmp" << "file" << pdf << 2 * hour << false;
    QTest::addRow("more after") << ".suujimikke-0badcafe.pdf.tmp.keep" << "file" << pdf << 2 * hour << false;
    QTest::addRow("not hidden") << "suujimikke-0badcafe.pdf.tmp" << "file" << pdf << 2 * hour << false;
    QTest::addRow("a link") << ours << "link" << pdf << 2 * hour << false;
    QTest::addRow("a folder") << ours << "folder" << QByteArray() << 2 * hour << false;
    QTest::addRow("with a second name") << ours << "hard link" << pdf << 2 * hour << false;
    QTest::addRow("a pipe") << ours << "pipe" << QByteArray() << 2 * hour << false;
    QTest::addRow("another user's") << ours << "another user's" << pdf << 2 * hour << false;
}

// A write clears the temporary file of ours that a killed write left in its
// folder, and nothing else: not a file being written now, nor anything that is
// not provably such a leftover. A pipe by our name is not waited on.
void TestWholeFile::removesOnlyOurOldLeftovers()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(int, ageSeconds);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    const QString entry = folder.filePath(name);
    const QByteArray local = QFile::encodeName(entry);
    QStringList others;
    if (kind == "file" || kind == "another user's") {
        QVERIFY(writeFile(entry, content));
    } else if (kind == "link") {
        QVERIFY(writeFile(folder.filePath(QStringLiteral("target")), content));
        QVERIFY(QFile::link(QStringLiteral("target"), entry));
        others << QStringLiteral("target");
    } else if (kind == "folder") {
        QVERIFY(folder.mkdir(name));
    } else if (kind == "hard link") {
        QVERIFY(writeFile(entry, content));
        QCOMPARE(::link(local.constData(),
                     QFile::encodeName(folder.filePath(QStringLiteral("second"))).constData()),
            0);
        others << QStringLiteral("second");
    } else if (kind == "pipe") {
        QCOMPARE(::mkfifo(local.constData(), 0600), 0);
    }
    if (kind == "another user's") {
        const passwd* nobody = getpwnam("nobody");
        if (::geteuid() != 0 || !nobody)
            QSKIP("only the administrator can give a file to another user");
        QCOMPARE(::lchown(local.constData(), nobody->pw_uid, uid_t(-1)), 0);
    }
    const timespec times[2] { { std::time(nullptr) - ageSeconds, 0 },
        { std::time(nullptr) - ageSeconds, 0 } };
    QCOMPARE(::utimensat(AT_FDCWD, local.constData(), times, AT_SYMLINK_NOFOLLOW), 0);

    QVERIFY(
        !writeWholeFile(QFile::encodeName(folder.filePath(QStringLiteral("cards.pdf"))), kNewBytes).failed());
    QStringList expected = others << QStringLiteral("cards.pdf");
    if (!removed)
        expected << name;
    expected.sort();
    QCOMPARE(entries(dir.path()), expected);
}

// A target whose path is as long as the system allows: the temporary file beside
// it has a longer name, which is never spelt out from the root.
void TestWholeFile::writesBesideTheLongestPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray path = QFile::encodeName(dir.path());
    const QByteArray step = '/' + QByteArray(200, 'd');
    while (path.size() + step.size() + int(sizeof "/a.pdf") - 1 < PATH_MAX - 1) {
        path += step;
        QCOMPARE(::mkdir(path.constData(), 0700), 0);
    }
    const qsizetype fill = PATH_MAX - 1 - path.size() - int(sizeof "/a.pdf") + 1;
    if (fill > 1) {
        path += '/' + QByteArray(fill - 1, 'e');
        QCOMPARE(::mkdir(path.constData(), 0700), 0);
    }
    path += "/a.pdf";
    QCOMPARE(path.size(), PATH_MAX - 1);
    for (const QByteArray& descriptorFolder :
        { QByteArray("/proc/self/fd"), QByteArray("/no-such-proc/self/fd") }) {
        WholeFileSystem system;
        system.descriptorFolder = descriptorFolder;
        for (int write = 0; write < 2; ++write) {
            const WriteFailure failure = writeWholeFile(path, kNewBytes, system);
            QVERIFY2(!failure.failed(), qPrintable(failure.english));
        }
        QCOMPARE(bytesOf(QFile::decodeName(path)), kNewBytes);
        QCOMPARE(entries(QFile::decodeName(path.left(path.lastIndexOf('/')))),
            QStringList { QStringLiteral("a.pdf") });
    }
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
