#include "startup/out_of_memory.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace suujimikke {

namespace {

std::atomic<ReportBeforeEnd> g_report { nullptr };
std::atomic<bool> g_ending { false };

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

void endQuietly(int)
{
    ::_exit(1);
}

// A library that runs out of memory itself may not say so and crash instead,
// inside the report; the message is out by then, and the end is the same. The
// signal's own stack is static: there may be no memory for another.
void endQuietlyOnCrash() noexcept
{
    static char stack[64 * 1024];
    stack_t alternate {};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    ::sigaltstack(&alternate, nullptr);
    struct sigaction quiet {};
    quiet.sa_handler = endQuietly;
    quiet.sa_flags = SA_ONSTACK;
    sigemptyset(&quiet.sa_mask);
    for (const int signal : { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT })
        ::sigaction(signal, &quiet, nullptr);
}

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

} // namespace

void setReportBeforeEnd(ReportBeforeEnd report) noexcept
{
    g_report = report;
}

void endForWantOfMemory(ReportToWindow report) noexcept
{
    // Only the first to get here speaks: memory that runs out again inside the
    // report, or on another thread meanwhile, ends the process at once.
    if (g_ending.exchange(true))
        ::_exit(1);
    sayMemoryRanOut();
    if (const ReportBeforeEnd shown = g_report; shown && report == ReportToWindow::Try) {
        endQuietlyOnCrash();
        shown();
    }
    ::_exit(1);
}

bool roomFor(unsigned long bytes) noexcept
{
    void* room = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return false;
    ::munmap(room, bytes);
    return true;
}

void endUncaughtOutOfMemory()
{
    std::set_terminate(endOnTerminate);
}

} // namespace suujimikke
