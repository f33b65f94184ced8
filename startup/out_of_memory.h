// The program's one way of ending when memory runs out: the message on standard
// error and status 1, at once. Standard C++, installed before the application exists.
#pragma once

namespace suujimikke {

// Says 「メモリが足りません。」 and "not enough memory" on standard error, in two
// lines as the program's other messages. Allocates nothing.
void sayMemoryRanOut() noexcept;

// Says so and ends the process with status 1, with _exit: tearing Qt down (its font database among
// it) needs memory that is not there, and every file is written whole or not at
// all, so nothing is lost by not running the destructors. Allocates nothing.
[[noreturn]] void endForWantOfMemory() noexcept;

// From now on, a std::bad_alloc that nothing catches ends the program through
// endForWantOfMemory() instead of std::abort: one thrown where no exception may
// pass (a destructor, a noexcept function) or in a thread of Qt's own. Any other
// uncaught exception aborts as before.
void endUncaughtOutOfMemory();

} // namespace suujimikke
