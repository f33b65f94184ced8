#include "startup/out_of_memory.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <new>

#include <unistd.h>

namespace suujimikke {

namespace {

[[noreturn]] void endOnTerminate()
{
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            endForWantOfMemory();
        } catch (...) {
        }
    }
    std::abort();
}

} // namespace

void sayMemoryRanOut() noexcept
{
    // One write of a constant: no stream buffer, no formatting, no allocation.
    static constexpr char kMessage[] = "suujimikke: メモリが足りません。\nsuujimikke: not enough memory\n";
    const char* next = kMessage;
    std::size_t left = sizeof kMessage - 1;
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        next += written;
        left -= std::size_t(written);
    }
}

void endForWantOfMemory() noexcept
{
    sayMemoryRanOut();
    ::_exit(1);
}

void endUncaughtOutOfMemory()
{
    std::set_terminate(endOnTerminate);
}

} // namespace suujimikke
