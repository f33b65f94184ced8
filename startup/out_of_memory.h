// The program's one way of ending when memory runs out: the message on standard
// error, the window's report where one is set and can be shown, and status 1, at
// once. Standard C++, installed before the application exists.
#pragma once

namespace suujimikke {

// What the window shows the user before the end, for a user who has no terminal.
// Called at most once, on whichever thread ran out: it decides itself whether it
// can show anything there.
using ReportBeforeEnd = void (*)() noexcept;

// Sets the report (the application, once it exists); nullptr for none.
void setReportBeforeEnd(ReportBeforeEnd report) noexcept;

// Whether the report is worth trying: not when the window system itself ran out,
// since the report is shown through it.
enum class ReportToWindow { Try, Skip };

// Says 「メモリが足りません。」 and "not enough memory" on standard error, in two
// lines as the program's other messages, lets the report be shown where it may, and ends the process with
// status 1, with _exit: tearing Qt down (its font database among it) needs memory
// that is not there, and every file is written whole or not at all, so nothing is
// lost by not running the destructors. A crash inside the report, of a library
// left short itself, ends the process with status 1 all the same, the message
// given. Allocates nothing of its own.
[[noreturn]] void endForWantOfMemory(ReportToWindow report = ReportToWindow::Try) noexcept;

// Whether `bytes` more of address space could be had now: asked of the system
// with a mapping that is given back at once. Tells memory running out apart from
// another reason where a library says only that it failed.
bool roomFor(unsigned long bytes) noexcept;

// What reading a font face takes beyond the program's own: the file mapped, its
// tables and glyphs. A face that could not be read with less room than this left
// may well be whole.
constexpr unsigned long kRoomToReadAFace = 32ul * 1024 * 1024;

// From now on, a std::bad_alloc that nothing catches ends the program through
// endForWantOfMemory() instead of std::abort: one thrown where no exception may
// pass (a destructor, a noexcept function) or in a thread of Qt's own. Any other
// uncaught exception aborts as before.
void endUncaughtOutOfMemory();

} // namespace suujimikke
