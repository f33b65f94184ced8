#include "files/whole_file.h"

#include <QByteArrayList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace suujimikke {

namespace {

WriteFailure notRegularFile()
{
    return { QStringLiteral("通常のファイルではありません。"), QStringLiteral("not a regular file") };
}

WriteFailure danglingLink()
{
    return { QStringLiteral("シンボリックリンクの先のファイルがありません。"),
        QStringLiteral("the symbolic link names no file") };
}

WriteFailure notOurDescriptor()
{
    return { QStringLiteral("このプログラムの出力先ではありません。"),
        QStringLiteral("not a file this program has open") };
}

WriteFailure noProcFolder()
{
    return { QStringLiteral("/proc がないため、その名前の先をたどれません。"),
        QStringLiteral("the name leads into /proc, which is not mounted") };
}

WriteFailure notOpenForWriting()
{
    return { QStringLiteral("出力先が書き込み用に開かれていません。"),
        QStringLiteral("the descriptor is not open for writing") };
}

WriteFailure toTerminal()
{
    return { QStringLiteral("端末には書き込みません。"),
        QStringLiteral("a terminal is not written to; redirect the output to a file") };
}

WriteFailure groupNotKept()
{
    return { QStringLiteral("ファイルのグループを引き継げません。"),
        QStringLiteral("the file's group cannot be kept") };
}

WriteFailure attributesNotKept(int error)
{
    return { QStringLiteral("ファイルのアクセス制御リスト (ACL) と拡張属性を引き継げません。"),
        QStringLiteral("the file's ACL and extended attributes cannot be kept (%1)")
            .arg(writeFailure(error).english) };
}

// A file-size limit sends SIGXFSZ, which ends the program, to a write that would
// pass it, and a pipe with no reader sends SIGPIPE. Ignored while the file is
// written, the write fails with EFBIG or EPIPE instead, one more reason to report.
class WriteSignalsIgnored
{
public:
    WriteSignalsIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_fileSize = ::sigaction(SIGXFSZ, &ignore, &m_previousFileSize) == 0;
        m_pipe = ::sigaction(SIGPIPE, &ignore, &m_previousPipe) == 0;
    }
    ~WriteSignalsIgnored()
    {
        if (m_fileSize)
            ::sigaction(SIGXFSZ, &m_previousFileSize, nullptr);
        if (m_pipe)
            ::sigaction(SIGPIPE, &m_previousPipe, nullptr);
    }
    WriteSignalsIgnored(const WriteSignalsIgnored&) = delete;
    WriteSignalsIgnored& operator=(const WriteSignalsIgnored&) = delete;

private:
    struct sigaction m_previousFileSize {};
    struct sigaction m_previousPipe {};
    bool m_fileSize = false;
    bool m_pipe = false;
};

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray lastNameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

bool onProc(const QByteArray& folder)
{
    struct statfs system {};
    return ::statfs(folder.constData(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

bool sameFolder(const QByteArray& folder, const char* other)
{
    struct stat one {};
    struct stat two {};
    return ::stat(folder.constData(), &one) == 0 && ::stat(other, &two) == 0 && one.st_dev == two.st_dev
        && one.st_ino == two.st_ino;
}

// The folder in /proc that names this process's open descriptors.
bool isOurDescriptorFolder(const QByteArray& folder)
{
    return sameFolder(folder, "/proc/self/fd") || sameFolder(folder, "/proc/thread-self/fd");
}

int descriptorNumber(const QByteArray& name)
{
    bool number = false;
    const int fd = name.toInt(&number, 10);
    return number && !name.isEmpty() && name.front() != '+' && name.front() != '-' ? fd : -1;
}

// What a name leads to: a file to create or replace, or an open descriptor.
struct Target
{
    enum class Kind { New, Existing, Descriptor };
    Kind kind = Kind::New;
    // The file to create, or the file that is replaced (through links, the real one).
    QByteArray path;
    int descriptor = -1;
    struct stat status {};
};

WriteFailure checkDescriptor(Target& target)
{
    const int flags = ::fcntl(target.descriptor, F_GETFL);
    if (flags < 0 || ::fstat(target.descriptor, &target.status) != 0)
        return writeFailure(EBADF);
    if ((flags & O_ACCMODE) == O_RDONLY)
        return notOpenForWriting();
    if (S_ISDIR(target.status.st_mode))
        return notRegularFile();
    // A PDF would turn into garbage on the screen and could drive the terminal.
    if (::isatty(target.descriptor))
        return toTerminal();
    return {};
}

// Follows the name's symbolic links one at a time: a link in /proc that names
// one of our descriptors is written through; opened by its name it would be a
// new opening of the file behind it, at its start, and the file renamed over
// would lose what the shell meant to keep (`>>`). Any other name is checked as a
// file to create or replace.
WriteFailure findTarget(const QByteArray& fileName, Target& target)
{
    QByteArray path = fileName;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat link {};
        const QByteArray folder = folderOf(path);
        if (::lstat(path.constData(), &link) != 0) {
            const int error = errno;
            if (error == ENOENT && (path + '/').startsWith("/proc/") && !onProc(QByteArrayLiteral("/proc")))
                return noProcFolder();
            if (error == ENOENT && onProc(folder) && isOurDescriptorFolder(folder)
                && descriptorNumber(lastNameOf(path)) >= 0)
                return writeFailure(EBADF);
            break;
        }
        if (!S_ISLNK(link.st_mode))
            break;
        if (onProc(folder)) {
            target.descriptor = descriptorNumber(lastNameOf(path));
            if (target.descriptor < 0 || !isOurDescriptorFolder(folder))
                return notOurDescriptor();
            target.kind = Target::Kind::Descriptor;
            target.path = path;
            return checkDescriptor(target);
        }
        QByteArray next(PATH_MAX, '\0');
        const ssize_t size = ::readlink(path.constData(), next.data(), std::size_t(next.size()));
        if (size < 0)
            break;
        next.truncate(size);
        path = next.startsWith('/') ? next : folder + '/' + next;
    }

    if (::stat(fileName.constData(), &target.status) != 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(fileName.constData(), &link) == 0)
            return danglingLink();
        if (error != ENOENT)
            return writeFailure(error);
        target.kind = Target::Kind::New;
        target.path = fileName;
        return {};
    }
    // Only a regular file the user may write is ever replaced: never a folder, a
    // device or a pipe, and not a file made read-only to keep it.
    if (!S_ISREG(target.status.st_mode))
        return notRegularFile();
    if (::access(fileName.constData(), W_OK) != 0)
        return writeFailure(errno);
    // Through a symbolic link, the file it names is replaced and the link stays.
    char* real = ::realpath(fileName.constData(), nullptr);
    if (!real)
        return writeFailure(errno);
    target.kind = Target::Kind::Existing;
    target.path = QByteArray(real);
    std::free(real);
    return {};
}

// Waits while a descriptor left non-blocking by whoever opened it is full.
bool waitToWrite(int fd)
{
    pollfd ready { fd, POLLOUT, 0 };
    return ::poll(&ready, 1, -1) >= 0 || errno == EINTR;
}

} // namespace

int writeAll(int fd, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitToWrite(fd))
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        next += written;
        left -= written;
    }
    return 0;
}

namespace {

WriteFailure writeThrough(const Target& target, const WholeFileContent& content)
{
    const WriteSignalsIgnored ignored;
    if (const WriteFailure failed = content(target.descriptor); failed.failed())
        return failed;
    if (S_ISREG(target.status.st_mode) && ::fsync(target.descriptor) != 0 && errno != EINVAL)
        return writeFailure(errno);
    return {};
}

// A temporary file's name, within its folder: short, so that a target whose
// path is as long as the system allows can still have one beside it.
QByteArray temporaryName()
{
    return ".suujimikke-"
        + QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0') + ".pdf.tmp";
}

// A name exactly as temporaryName() makes them: ".suujimikke-", eight small
// hexadecimal digits, ".pdf.tmp".
bool isOurTemporaryName(const char* name)
{
    const QByteArray whole(name);
    const QByteArray prefix(".suujimikke-");
    const QByteArray suffix(".pdf.tmp");
    if (whole.size() != prefix.size() + 8 + suffix.size() || !whole.startsWith(prefix)
        || !whole.endsWith(suffix))
        return false;
    const QByteArray digits = whole.mid(prefix.size(), 8);
    return std::all_of(digits.begin(), digits.end(),
        [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Whether the file `name` in the folder is what a write of ours killed half-way
// leaves: a regular file of ours with no other name, not written to for an hour,
// and empty or the start of a PDF, as the writing left it. Opened without
// following a link or waiting on a pipe, and checked again once open.
bool isOurLeftover(int folder, const char* name, std::time_t now)
{
    struct stat status {};
    if (!isOurTemporaryName(name) || ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || status.st_nlink != 1
        || now - status.st_mtime <= kLeftoverAgeSeconds)
        return false;
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened {};
    char start[5] {};
    const bool same = ::fstat(fd, &opened) == 0 && opened.st_dev == status.st_dev
        && opened.st_ino == status.st_ino && S_ISREG(opened.st_mode);
    const ssize_t got = same ? ::pread(fd, start, sizeof start, 0) : -1;
    ::close(fd);
    return got == 0 || (got == ssize_t(sizeof start) && std::memcmp(start, "%PDF-", sizeof start) == 0);
}

// Removes what a program of ours killed while it wrote left in the folder. Anything
// that fails is left as it is.
void removeLeftovers(int folder)
{
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (isOurLeftover(folder, entry->d_name, now))
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
}

// A new file of the user's in the folder, opened for writing; the permission bits
// are the usual ones for a new file (0666 less the umask). Unnamed where the file
// system allows it and the process's descriptors have names to link it by later,
// so that a program ended while it writes leaves nothing behind; otherwise under
// a name nobody else uses, set in `name`. Returns the descriptor, or -1 with
// errno set.
int createBeside(int folder, QByteArray& name, const WholeFileSystem& system)
{
    const int unnamed = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        struct stat named {};
        if (::stat((system.descriptorFolder + '/' + QByteArray::number(unnamed)).constData(), &named) == 0)
            return unnamed;
        ::close(unnamed);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName();
        const int fd
            = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0)
                name.clear();
            return fd;
        }
    }
    name.clear();
    errno = EEXIST;
    return -1;
}

// Gives the unnamed file a name in the folder once it is complete; 0 or errno.
int nameBeside(int fd, int folder, QByteArray& name, const WholeFileSystem& system)
{
    const QByteArray self = system.descriptorFolder + '/' + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName();
        if (::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST) {
            const int error = errno;
            name.clear();
            return error;
        }
    }
    name.clear();
    return EEXIST;
}

// The names of a file's extended attributes (an ACL among them), by path or by
// descriptor; none where the file system has none. 0 or errno.
int attributeNames(const std::function<ssize_t(char*, size_t)>& list, QByteArrayList& names)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP || errno == ENOSYS ? 0 : errno;
        QByteArray all(size, '\0');
        const ssize_t got = size == 0 ? 0 : list(all.data(), std::size_t(all.size()));
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return errno;
        all.truncate(got);
        names = all.split('\0');
        names.removeAll(QByteArray());
        return 0;
    }
    return ERANGE;
}

// An ACL or attribute that the new file was given by its folder (a default ACL)
// and the old file had not would widen who may read it: it goes. The system's own
// labels (security.*) are the system's.
int removeAttributesNotOn(const QByteArray& path, int fd)
{
    QByteArrayList old;
    QByteArrayList fresh;
    if (const int error = attributeNames(
            [&](char* list, size_t size) { return ::listxattr(path.constData(), list, size); }, old))
        return error;
    if (const int error
        = attributeNames([&](char* list, size_t size) { return ::flistxattr(fd, list, size); }, fresh))
        return error;
    for (const QByteArray& name : fresh) {
        if (old.contains(name) || name.startsWith("security."))
            continue;
        if (::fremovexattr(fd, name.constData()) != 0 && errno != ENODATA)
            return errno;
    }
    return 0;
}

QByteArray attributeValue(const std::function<ssize_t(void*, size_t)>& get, int& error)
{
    error = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            break;
        QByteArray value(size, '\0');
        const ssize_t got = size == 0 ? 0 : get(value.data(), std::size_t(value.size()));
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            break;
        value.truncate(got);
        return value;
    }
    error = errno;
    return {};
}

// Every extended attribute of the old file on the new one, its ACL among them
// (whose mask sets the group's permission bits). One the system will not let us
// set is still kept if the new file has it already as it was. 0 or errno.
int copyAttributes(const QByteArray& path, int fd)
{
    QByteArrayList names;
    if (const int error = attributeNames(
            [&](char* list, size_t size) { return ::listxattr(path.constData(), list, size); }, names))
        return error;
    for (const QByteArray& name : names) {
        int error = 0;
        const QByteArray value = attributeValue(
            [&](void* data, size_t size) {
                return ::getxattr(path.constData(), name.constData(), data, size);
            },
            error);
        if (error == ENODATA)
            continue;
        if (error != 0)
            return error;
        if (::fsetxattr(fd, name.constData(), value.constData(), std::size_t(value.size()), 0) == 0)
            continue;
        error = errno;
        int unused = 0;
        if (attributeValue(
                [&](void* data, size_t size) { return ::fgetxattr(fd, name.constData(), data, size); },
                unused)
                != value
            || unused != 0)
            return error;
    }
    return 0;
}

// The target's folder, and the new file in it while it is written: closed, and
// removed if it has a name, unless it took the target's place, whichever way its
// writing ends, an exception among them.
class NewFile
{
public:
    NewFile(const QByteArray& folder, const WholeFileSystem& system)
        : m_folder(::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
          m_fd(m_folder >= 0 ? createBeside(m_folder, m_temporary, system) : -1),
          m_unnamed(m_temporary.isEmpty())
    {
    }
    ~NewFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_temporary.isEmpty())
            ::unlinkat(m_folder, m_temporary.constData(), 0);
        if (m_folder >= 0)
            ::close(m_folder);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int folder() const { return m_folder; }
    int fd() const { return m_fd; }
    bool unnamed() const { return m_unnamed; }
    QByteArray& temporary() { return m_temporary; }
    // 0 or errno.
    int close()
    {
        const int closed = ::close(m_fd);
        m_fd = -1;
        return closed == 0 ? 0 : errno;
    }
    // Puts the file in the place of `name` in the folder; 0 or errno.
    int replace(const QByteArray& name)
    {
        if (::renameat(m_folder, m_temporary.constData(), m_folder, name.constData()) != 0)
            return errno;
        m_temporary.clear();
        return 0;
    }

private:
    QByteArray m_temporary;
    int m_folder;
    int m_fd;
    bool m_unnamed;
};

// Writes the content to a new file in the target's folder and puts it in the
// target's place only when all of it is on the disk, so a reader sees the old file
// or the whole new one, and two writers leave one whole file, the last one's.
WriteFailure replaceWhole(
    const Target& target, const WholeFileContent& content, const WholeFileSystem& system)
{
    NewFile file(folderOf(target.path), system);
    const int fd = file.fd();
    if (fd < 0)
        return writeFailure(errno);

    if (target.kind == Target::Kind::Existing) {
        // The permission bits mean what they meant only for the same owner and
        // group. Only the administrator may give the file to its owner; anyone
        // else who may replace another's file makes it theirs, as it always was.
        struct stat fresh {};
        if (::fstat(fd, &fresh) != 0)
            return writeFailure(errno);
        if (fresh.st_uid != target.status.st_uid
            && ::fchown(fd, target.status.st_uid, target.status.st_gid) == 0 && ::fstat(fd, &fresh) != 0)
            return writeFailure(errno);
        if (fresh.st_gid != target.status.st_gid && ::fchown(fd, uid_t(-1), target.status.st_gid) != 0)
            return groupNotKept();
        if (const int error = removeAttributesNotOn(target.path, fd))
            return attributesNotKept(error);
        // A file system with no permission bits to change (FAT) has the same for
        // every file, the old one's among them.
        if (system.changeMode(fd, target.status.st_mode & 0777) != 0 && errno != ENOSYS && errno != EPERM
            && errno != EOPNOTSUPP)
            return writeFailure(errno);
        if (const int error = copyAttributes(target.path, fd))
            return attributesNotKept(error);
    }

    {
        const WriteSignalsIgnored ignored;
        if (const WriteFailure failed = content(fd); failed.failed())
            return failed;
    }
    if (::fsync(fd) != 0)
        return writeFailure(errno);
    if (file.unnamed()) {
        if (const int error = nameBeside(fd, file.folder(), file.temporary(), system))
            return writeFailure(error);
    }
    if (const int error = file.close())
        return writeFailure(error);
    if (const int error = file.replace(lastNameOf(target.path)))
        return writeFailure(error);
    removeLeftovers(file.folder());
    return {};
}

} // namespace

WriteFailure checkWholeFileTarget(const QByteArray& fileName, ThroughDescriptor through)
{
    Target target;
    const WriteFailure refused = findTarget(fileName, target);
    if (!refused.failed() && target.kind == Target::Kind::Descriptor
        && through == ThroughDescriptor::RegularFileOnly && !S_ISREG(target.status.st_mode))
        return notRegularFile();
    return refused;
}

int wholeFileDescriptor(const QByteArray& fileName)
{
    Target target;
    findTarget(fileName, target);
    return target.kind == Target::Kind::Descriptor ? target.descriptor : -1;
}

WriteFailure writeWholeFile(
    const QByteArray& fileName, const QByteArray& bytes, const WholeFileSystem& system)
{
    return writeWholeFile(
        fileName,
        [&bytes](int fd) {
            const int error = writeAll(fd, bytes);
            return error ? writeFailure(error) : WriteFailure {};
        },
        system);
}

WriteFailure writeWholeFile(
    const QByteArray& fileName, const WholeFileContent& content, const WholeFileSystem& system)
{
    if (fileName.isEmpty())
        return { QStringLiteral("ファイル名がありません。"), QStringLiteral("no file name") };
    Target target;
    if (const WriteFailure refused = findTarget(fileName, target); refused.failed())
        return refused;
    if (target.kind == Target::Kind::Descriptor)
        return writeThrough(target, content);
    return replaceWhole(target, content, system);
}

} // namespace suujimikke
