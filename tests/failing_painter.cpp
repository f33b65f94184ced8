// A fault put into the real program from outside, loaded with LD_PRELOAD: the
// N-th text that our code draws into a rectangle (QPainter::drawText, as the
// printed cards draw their captions) throws std::bad_alloc, as if memory had run
// out just there. N is SUUJIMIKKE_FAIL_AT_TEXT; without it every text is drawn.
// With SUUJIMIKKE_FAIL_IN_THREAD set, memory runs out in a thread that the text
// starts instead, as in a library's own thread, where nothing of ours can catch it.
// In a process of the tests, failAtNextText() counts from now instead.
#include <QPainter>

#include <cstdlib>
#include <new>
#include <thread>

#include <dlfcn.h>

namespace {

long g_left = [] {
    const char* at = std::getenv("SUUJIMIKKE_FAIL_AT_TEXT");
    return at ? std::atol(at) : 0L;
}();

const bool g_inThread = std::getenv("SUUJIMIKKE_FAIL_IN_THREAD") != nullptr;

} // namespace

extern "C" __attribute__((visibility("default"))) void failAtNextText(long count)
{
    g_left = count;
}

void QPainter::drawText(const QRectF& rectangle, int flags, const QString& text, QRectF* bounds)
{
    if (g_left > 0 && --g_left == 0) {
        if (g_inThread)
            std::thread([] { throw std::bad_alloc(); }).join();
        throw std::bad_alloc();
    }
    // Qt's own, called as the ABI calls a member function: the object first.
    using DrawText = void (*)(QPainter*, const QRectF&, int, const QString&, QRectF*);
    static const auto real
        = reinterpret_cast<DrawText>(dlsym(RTLD_NEXT, "_ZN8QPainter8drawTextERK6QRectFiRK7QStringPS0_"));
    real(this, rectangle, flags, text, bounds);
}
