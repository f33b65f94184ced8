// A file written whole or not at all. A new file beside the target takes the
// target's place only once it is complete and on the disk, with the target's
// permission bits, group, ACL and extended attributes; a name that leads to one
// of this program's open descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is
// written through that descriptor, so that a shell's `>>` still appends.
// Qt's QSaveFile is not enough: its temporary file always has a name, which a
// program killed while it writes leaves behind, it keeps neither the group, the ACL
// nor the extended attributes, and it would rename over /dev/stdout.
#pragma once

#include "files/write_failure.h"

#include <QByteArray>

#include <functional>

#include <sys/stat.h>

namespace suujimikke {

// What the writer asks of the system where machines differ: where the process's
// open files have names (a chroot or a small container may have no /proc), and
// how a file's permission bits change (a FAT stick has none to change).
struct WholeFileSystem
{
    QByteArray descriptorFolder = QByteArrayLiteral("/proc/self/fd");
    std::function<int(int, mode_t)> changeMode = [](int fd, mode_t mode) { return ::fchmod(fd, mode); };
};

// A temporary file of ours that a program killed while it wrote left behind is
// removed by a later write to the same folder once it is this old: a file that
// another copy of the program is writing now is never touched. Only a file that
// is provably such a leftover goes: named exactly as ours are, a regular file of
// the user's with no other name, and empty or the start of a PDF.
constexpr int kLeftoverAgeSeconds = 3600;

// What a name that leads to one of our descriptors may be written through: any
// file for the command line (`--print-cards /dev/stdout | lpr`); only a regular
// file for the print dialog, since Qt's own check opens the name, and opening a
// pipe whose reader is gone waits for ever.
enum class ThroughDescriptor { AnyFile, RegularFileOnly };

// What writeWholeFile() would refuse about `fileName` itself, found without
// opening, creating or removing anything: a folder, a pipe, a device, a symbolic
// link that names no file, a descriptor that is not open for writing or is a
// terminal, another program's descriptor. Empty when the name may be written.
WriteFailure checkWholeFileTarget(
    const QByteArray& fileName, ThroughDescriptor through = ThroughDescriptor::AnyFile);

// The descriptor of this process that `fileName` names (/dev/stdout: 1), or -1.
int wholeFileDescriptor(const QByteArray& fileName);

// Writes all of `bytes` to `fd`, waiting while a descriptor left non-blocking is
// full. 0, or the errno of the write that failed.
int writeAll(int fd, const QByteArray& bytes);

// Writes a file's content to `fd`, from its start; gives the reason when it fails.
// An exception it throws passes on, after the new file has gone as on a failure.
using WholeFileContent = std::function<WriteFailure(int fd)>;

// Writes `bytes` to the file named by `fileName`, the bytes of the name as the
// file system holds them. A target that exists is replaced only if it is a
// regular file the user may write (through a symbolic link, the file it names).
// A failure at any step leaves an existing file as it was and no new one behind;
// through a descriptor, what was written before the failure stays written.
WriteFailure writeWholeFile(
    const QByteArray& fileName, const QByteArray& bytes, const WholeFileSystem& system = {});

// The same, with the content written by `content` as it is made, so that a large
// file never needs to be held whole in memory.
WriteFailure writeWholeFile(
    const QByteArray& fileName, const WholeFileContent& content, const WholeFileSystem& system = {});

} // namespace suujimikke
