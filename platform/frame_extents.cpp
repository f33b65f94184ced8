#include "platform/frame_extents.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace suujimikke {

namespace {

// A window manager answers within a few round trips; one that is busy starting
// up is not waited for longer than a person would notice.
constexpr int kAnswerMilliseconds = 500;

struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t internedAtom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a property, at most `most` of them; empty when it is unset.
std::vector<uint32_t> cardinals(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint32_t most)
{
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, property, type, 0, most), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<uint32_t>(values, values + count);
}

} // namespace

std::optional<QMargins> frameExtentsBeforeShown(QWindow& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    // A window manager that follows the conventions names itself on the root window.
    if (cardinals(connection, screen->root, internedAtom(connection, "_NET_SUPPORTING_WM_CHECK"),
            XCB_ATOM_WINDOW, 1)
            .empty())
        return QMargins();
    const xcb_atom_t request = internedAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const std::vector<uint32_t> supported = cardinals(
        connection, screen->root, internedAtom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024);
    if (request == XCB_ATOM_NONE || std::find(supported.begin(), supported.end(), request) == supported.end())
        return std::nullopt;

    window.create();
    const auto id = xcb_window_t(window.winId());
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, false, screen->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // The answer is a property on the window; Qt's own event reader takes the
    // notice of it, so the property itself is looked at until it is there.
    const xcb_atom_t extents = internedAtom(connection, "_NET_FRAME_EXTENTS");
    const QDeadlineTimer deadline(kAnswerMilliseconds);
    do {
        const std::vector<uint32_t> sides = cardinals(connection, id, extents, XCB_ATOM_CARDINAL, 4);
        if (sides.size() == 4)
            return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
        QThread::msleep(5);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

} // namespace suujimikke
