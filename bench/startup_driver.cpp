// Starts programs on an X display and times, from outside them, how long each takes
// from fork to its main window's first complete frame on screen, and how much
// resident memory it has used by then. The programs are not changed or told
// anything: the driver watches the display through the X DAMAGE extension and reads
// the window's pixels back.
//
//   startup_driver [--runs N] [--cwd DIR] [--keep DIR] NAME=PROGRAM NAME=PROGRAM...
//
// The programs are run in turn (A B A B ...), one discarded warm-up round first.
// Per run:
//   map    fork -> MapNotify of the program's top-level window (its _NET_WM_PID is
//          the child's pid; no window manager, so the map is not redirected)
//   frame  fork -> the first damage notification after which the window's pixels
//          equal what they settle on (no further drawing for --settle-ms)
//   hwm    VmHWM of the process once the frame has settled, and VmRSS, Pss beside it
// --keep DIR writes the first measured run's settled frame (NAME.ppm) and memory
// map (NAME.smaps) of each program there.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds between two steady-clock points, as a double so fractions of a millisecond survive;
// negative if to comes before from.
double msSince(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// --- The DAMAGE extension, spoken through libxcb's generic request path (the
// --- xcb-damage development files are not needed).
xcb_extension_t damageExtension = { "DAMAGE", 0 };

// Minor opcodes of the DAMAGE requests used here; the server assigns the extension's major opcode,
// and libxcb looks it up through damageExtension.
constexpr uint8_t kDamageQueryVersion = 0;
constexpr uint8_t kDamageCreate = 1;
constexpr uint8_t kDamageDestroy = 2;
constexpr uint8_t kDamageSubtract = 3;
// Report level NonEmpty: the server sends one notification when the damage object goes from empty
// to non-empty, and no more until a subtract empties it again.
constexpr uint8_t kReportNonEmpty = 3;

// The 32-byte DamageNotify event as it arrives, read in place of xcb's generic event; area and
// geometry are each four 16-bit values, x, y, width and height.
struct DamageNotifyEvent
{
    uint8_t responseType;
    uint8_t level;
    uint16_t sequence;
    uint32_t drawable;
    uint32_t damage;
    uint32_t timestamp;
    int16_t area[4];
    int16_t geometry[4];
};

// Sends one DAMAGE request and returns its sequence number. libxcb needs two spare iovecs in front
// of the ones it is given, hence parts + 2. It writes the major opcode, the minor opcode and the
// length into the zeroed first four bytes of body.
unsigned sendDamageRequest(xcb_connection_t* c, uint8_t opcode, const void* body, size_t size, bool isVoid)
{
    xcb_protocol_request_t request {};
    request.count = 2;
    request.ext = &damageExtension;
    request.opcode = opcode;
    request.isvoid = isVoid ? 1 : 0;
    iovec parts[4];
    parts[2].iov_base = const_cast<void*>(body);
    parts[2].iov_len = size;
    parts[3].iov_base = nullptr;
    // Pads the request to a multiple of four bytes: -size & 3 is 0 for a 12-byte body and 2 for a
    // 14-byte one.
    parts[3].iov_len = -size & 3;
    return xcb_send_request(c, isVoid ? 0 : XCB_REQUEST_CHECKED, parts + 2, &request);
}

// Returns the first event code of DAMAGE, or nullopt when the server lacks it.
std::optional<uint8_t> initDamage(xcb_connection_t* c)
{
    // first_event is the DAMAGE event base; DamageNotify is that code plus zero, so it is returned
    // as the notification's type.
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &damageExtension);
    if (!ext || !ext->present)
        return std::nullopt;
    // QueryVersion body: four header bytes left for libxcb, then the client's version 1.1.
    struct
    {
        uint8_t major, minor;
        uint16_t length;
        uint32_t clientMajor, clientMinor;
    } query { 0, 0, 0, 1, 1 };
    // The version is asked for, and its reply waited on, before any other DAMAGE request. The
    // reply's contents and any error are not looked at.
    const unsigned sequence = sendDamageRequest(c, kDamageQueryVersion, &query, sizeof query, false);
    xcb_generic_error_t* error = nullptr;
    void* reply = xcb_wait_for_reply(c, sequence, &error);
    std::free(reply);
    std::free(error);
    return ext->first_event;
}

// Makes a damage object on window under a fresh client-side id and returns that id without
// waiting; any error comes back later as an event of type 0.
uint32_t createDamage(xcb_connection_t* c, xcb_window_t window)
{
    const uint32_t id = xcb_generate_id(c);
    // Create body, 16 bytes: header, the new damage id, the watched window, and the report level
    // with three bytes of padding.
    struct
    {
        uint8_t major, minor;
        uint16_t length;
        uint32_t damage, drawable;
        uint8_t level, pad[3];
    } create { 0, 0, 0, id, window, kReportNonEmpty, { 0, 0, 0 } };
    sendDamageRequest(c, kDamageCreate, &create, sizeof create, true);
    return id;
}

// Subtract with repair and parts of 0 (None) empties the whole damage object, which re-arms a
// NonEmpty object to notify on the next drawing.
void subtractDamage(xcb_connection_t* c, uint32_t damage)
{
    struct
    {
        uint8_t major, minor;
        uint16_t length;
        uint32_t damage, repair, parts;
    } subtract { 0, 0, 0, damage, 0, 0 };
    sendDamageRequest(c, kDamageSubtract, &subtract, sizeof subtract, true);
}

void destroyDamage(xcb_connection_t* c, uint32_t damage)
{
    struct
    {
        uint8_t major, minor;
        uint16_t length;
        uint32_t damage;
    } destroy { 0, 0, 0, damage };
    sendDamageRequest(c, kDamageDestroy, &destroy, sizeof destroy, true);
}

// --- Window queries.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // Interns the atom, creating it if the server has none by that name; a failed reply gives
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// Reads the first 32-bit CARDINAL of the property; nullopt when the window lacks it, when it has
// another type or format, or when the request fails.
std::optional<uint32_t> windowPid(xcb_connection_t* c, xcb_window_t window, xcb_atom_t pidAtom)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::optional<uint32_t> pid;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        pid = *static_cast<uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return pid;
}

// One grabbed picture of a window; hash tells pictures apart across grabs, and width and height
// stay 0 when the geometry cannot be read.
struct Frame
{
    uint64_t hash = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // kept only when frames are saved
};

// Reads the window's size, then its whole contents as a Z-pixmap with all planes, and hashes the
// bytes with 64-bit FNV-1a. A failed geometry request gives an all-zero frame; a failed image
// request keeps the size but leaves hash at 0.
Frame grabWindow(xcb_connection_t* c, xcb_window_t window, bool keepPixels)
{
    Frame frame;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry)
        return frame;
    frame.width = geometry->width;
    frame.height = geometry->height;
    std::free(geometry);
    xcb_get_image_reply_t* image = xcb_get_image_reply(c,
        xcb_get_image(
            c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(frame.width), uint16_t(frame.height), ~0u),
        nullptr);
    if (!image)
        return frame;
    const uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (int i = 0; i < length; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    frame.hash = hash;
    // Pixels are copied out before the reply is freed, and only when a .ppm will be written.
    if (keepPixels)
        frame.pixels.assign(data, data + length);
    std::free(image);
    return frame;
}

// Writes a 32-bit Z-pixmap (BGRX, as Xvfb's 24-bit depth stores it) as a PPM file.
void savePpm(const std::string& path, const Frame& frame)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << frame.width << ' ' << frame.height << "\n255\n";
    // i + 3 < size walks whole 4-byte pixels only; bytes 2, 1 and 0 of each become red, green and
    // blue, and the fourth is dropped. With no pixels only the header is written.
    for (size_t i = 0; i + 3 < frame.pixels.size(); i += 4) {
        const char rgb[3] = { char(frame.pixels[i + 2]), char(frame.pixels[i + 1]), char(frame.pixels[i]) };
        out.write(rgb, 3);
    }
}

// --- /proc figures, in KiB.
long procField(pid_t pid, const char* file, const char* field)
{
    // A line such as "VmHWM:   12345 kB" matches only with the colon straight after the field
    // name; strtol skips the spaces and stops at the unit. Gives -1 when the file cannot be read
    // or has no such line.
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    const size_t fieldLength = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, fieldLength, field) == 0 && line.size() > fieldLength && line[fieldLength] == ':')
            return std::strtol(line.c_str() + fieldLength + 1, nullptr, 10);
    }
    return -1;
}

struct Program
{
    std::string name;
    std::string path;
};

// Figures of one launch; ok is set only when the window was found and settled, otherwise failure
// holds the reason. Times are from fork, in milliseconds.
struct Run
{
    bool ok = false;
    std::string failure;
    double mapMs = 0;
    double firstDamageMs = 0;
    double frameMs = 0;
    long hwmKiB = 0;
    long rssKiB = 0;
    long pssKiB = 0;
    int damageEvents = 0;
    int width = 0;
    int height = 0;
};

// Defaults: 11 measured rounds, one second without drawing counts as settled, 20 s before a run is
// given up; timeoutMs has no command-line option.
struct Options
{
    int runs = 11;
    int settleMs = 1000;
    int timeoutMs = 20000;
    std::string cwd = ".";
    std::string keep;
    std::vector<Program> programs;
};

// Launches one program and watches the display until its window settles, the time runs out, the
// connection is lost or the program exits. A non-empty framePath is the path stem for the .ppm and
// .smaps written on success.
Run runOnce(xcb_connection_t* c, xcb_window_t root, uint8_t damageEvent, xcb_atom_t pidAtom,
    const Program& program, const Options& options, const std::string& framePath)
{
    Run run;
    // Every top-level window created from here on gets a damage object, before it
    // can be mapped, so no drawing escapes.
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(c);
    // Events queued before the fork belong to earlier runs and are dropped, so a stale MapNotify
    // cannot be taken for this program's window.
    while (xcb_generic_event_t* stale = xcb_poll_for_event(c))
        std::free(stale);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    // In the child, a failed chdir exits with 126 and a failed exec with 127; the parent sees
    // either as the program ending early.
    if (pid == 0) {
        if (chdir(options.cwd.c_str()) != 0)
            _exit(126);
        execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    std::map<xcb_window_t, uint32_t> damages;
    xcb_window_t window = XCB_WINDOW_NONE;
    Clock::time_point lastDamage {};
    uint64_t lastHash = 0;
    Frame lastFrame;
    // Time of the damage notification after which each distinct picture was grabbed, first sighting only.
    std::vector<std::pair<uint64_t, double>> sightings;
    // The connection's socket. When no event is queued, select waits on it for at most 20 ms per
    // pass, so the loop does not spin.
    const int fd = xcb_get_file_descriptor(c);

    for (;;) {
        const Clock::time_point now = Clock::now();
        if (msSince(start, now) > options.timeoutMs) {
            run.failure = "timed out";
            break;
        }
        // Settled: the window is known, has drawn at least once, and settleMs have passed since
        // the last damage was handled.
        if (window != XCB_WINDOW_NONE && run.damageEvents > 0 && msSince(lastDamage, now) > options.settleMs)
            break;
        int status = 0;
        // The child's exit is noticed within one pass, so a crash or a failed exec ends the run
        // without waiting for the timeout.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            run.failure = "program ended early";
            return run;
        }

        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            if (xcb_connection_has_error(c)) {
                run.failure = "X connection lost";
                break;
            }
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd, &fds);
            timeval wait { 0, 20000 };
            select(fd + 1, &fds, nullptr, nullptr, &wait);
            continue;
        }
        const Clock::time_point received = Clock::now();
        // The top bit marks events sent with SendEvent; it is stripped so those events match too.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event);
            // Only direct children of the root that are not override-redirect get a damage object.
            if (create->parent == root && !create->override_redirect)
                damages[create->window] = createDamage(c, create->window);
        } else if (type == XCB_MAP_NOTIFY) {
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // Takes the first map of a watched window whose _NET_WM_PID equals the child's pid; a
            // missing property gives nullopt, which never equals the pid.
            if (window == XCB_WINDOW_NONE && !map->override_redirect && damages.count(map->window)
                && windowPid(c, map->window, pidAtom) == uint32_t(pid)) {
                window = map->window;
                run.mapMs = msSince(start, received);
            }
        } else if (type == damageEvent) {
            auto* damage = reinterpret_cast<DamageNotifyEvent*>(event);
            if (window != XCB_WINDOW_NONE && damage->drawable == window) {
                if (run.damageEvents == 0)
                    run.firstDamageMs = msSince(start, received);
                ++run.damageEvents;
                // Take the notifications already queued (only damage comes once the
                // window is up), then re-arm and look.
                while (xcb_generic_event_t* more = xcb_poll_for_event(c)) {
                    if ((more->response_type & 0x7f) == damageEvent)
                        ++run.damageEvents;
                    std::free(more);
                }
                const Clock::time_point seen = Clock::now();
                lastDamage = seen;
                // Subtracting before grabbing means that drawing during the grab raises a new
                // notification, so no change after this picture goes unseen.
                subtractDamage(c, damage->damage);
                Frame frame = grabWindow(c, window, !framePath.empty());
                // A sighting is recorded only when the picture differs from the previous one,
                // stamped with the time the notification arrived rather than the time of the grab.
                if (frame.hash != lastHash) {
                    lastHash = frame.hash;
                    sightings.emplace_back(frame.hash, msSince(start, received));
                }
                run.width = frame.width;
                run.height = frame.height;
                lastFrame = std::move(frame);
            } else if (damage->drawable != window) {
                subtractDamage(c, damage->damage);
            }
        } else if (type == 0) {
            // An error: a window vanished before its damage object was made. Harmless.
        }
        std::free(event);
        // Sends the create and subtract requests made for this event now, since the loop may next
        // block in select.
        xcb_flush(c);
    }

    if (run.failure.empty()) {
        run.hwmKiB = procField(pid, "status", "VmHWM");
        run.rssKiB = procField(pid, "status", "VmRSS");
        run.pssKiB = procField(pid, "smaps_rollup", "Pss");
        // The first time the settled picture was seen, allowing for an A-B-A flicker.
        for (const auto& [hash, ms] : sightings) {
            // With sightings A at 120 ms, B at 180 ms and A again at 240 ms, and A as the settled
            // picture, frameMs is 120.
            if (hash == lastHash) {
                run.frameMs = ms;
                break;
            }
        }
        run.ok = true;
        if (!framePath.empty()) {
            savePpm(framePath + ".ppm", lastFrame);
            // smaps is copied while the program is still alive, before the kill below.
            std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps", std::ios::binary);
            std::ofstream(framePath + ".smaps", std::ios::binary) << smaps.rdbuf();
        }
    }

    // After SIGTERM the program gets up to 2 s (200 polls of 10 ms) to exit; then come SIGKILL and
    // a blocking wait.
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        usleep(10000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    // Frees the damage objects of every window seen this run. The final drain drops the events and
    // errors that are left, so the next run starts with an empty queue.
    for (const auto& [w, damage] : damages)
        destroyDamage(c, damage);
    xcb_flush(c);
    while (xcb_generic_event_t* stale = xcb_poll_for_event(c))
        std::free(stale);
    return run;
}

// Takes the values by copy and sorts them. Gives 0 for none, the middle value for an odd count,
// and the mean of the two middle values for an even count: 4, 1, 3, 2 gives 2.5.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void usage()
{
    std::fprintf(stderr,
        "usage: startup_driver [--runs N] [--settle-ms N] [--cwd DIR] [--keep DIR] "
        "NAME=PROGRAM...\n");
    std::exit(2);
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after an option, or prints the usage and exits if there is none.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage();
            return argv[++i];
        };
        // A count below 1, or one that is not a number, becomes 1.
        if (arg == "--runs")
            options.runs = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--settle-ms")
            options.settleMs = std::atoi(value().c_str());
        else if (arg == "--cwd")
            options.cwd = value();
        else if (arg == "--keep")
            options.keep = value();
        else if (const size_t eq = arg.find('='); eq != std::string::npos && eq > 0)
            options.programs.push_back({ arg.substr(0, eq), arg.substr(eq + 1) });
        else
            usage();
    }
    if (options.programs.empty())
        usage();

    int screenNumber = 0;
    // screenNumber receives the display's screen; its root is found by stepping the setup's screen
    // list that many times.
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "startup_driver: cannot open the display (DISPLAY=%s)\n",
            std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const std::optional<uint8_t> damageEvent = initDamage(c);
    if (!damageEvent) {
        std::fprintf(stderr, "startup_driver: the X server has no DAMAGE extension\n");
        return 1;
    }
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");

    std::map<std::string, std::vector<Run>> runs;
    std::printf("%-8s %4s %9s %11s %9s %9s %9s %9s %7s %9s\n", "program", "run", "map ms", "1st dmg ms",
        "frame ms", "hwm KiB", "rss KiB", "pss KiB", "damages", "size");
    // Round 0 is the warm-up; rounds 1 to runs are measured.
    for (int round = 0; round <= options.runs; ++round) {
        const bool warmUp = round == 0;
        // Alternate which program goes first, so neither always follows the other.
        std::vector<Program> order = options.programs;
        // With A and B given, round 0 runs B then A, round 1 runs A then B, and round 2 runs B
        // then A.
        if (round % 2 == 0)
            std::reverse(order.begin(), order.end());
        for (const Program& program : order) {
            // Frames and memory maps come from round 1 only, the first measured round, as
            // DIR/NAME.ppm and DIR/NAME.smaps.
            const std::string framePath
                = (!options.keep.empty() && round == 1) ? options.keep + "/" + program.name : std::string();
            const Run run = runOnce(c, root, *damageEvent, pidAtom, program, options, framePath);
            const std::string label = warmUp ? "warm" : std::to_string(round);
            // Failed runs are printed but left out of the medians, so a program's medians may
            // cover fewer values than runs.
            if (!run.ok) {
                std::printf(
                    "%-8s %4s failed: %s\n", program.name.c_str(), label.c_str(), run.failure.c_str());
                continue;
            }
            std::printf("%-8s %4s %9.1f %11.1f %9.1f %9ld %9ld %9ld %7d %4dx%d\n", program.name.c_str(),
                label.c_str(), run.mapMs, run.firstDamageMs, run.frameMs, run.hwmKiB, run.rssKiB, run.pssKiB,
                run.damageEvents, run.width, run.height);
            std::fflush(stdout);
            if (!warmUp)
                runs[program.name].push_back(run);
        }
    }

    std::printf("\nmedians over %d runs each\n", options.runs);
    std::printf("%-8s %9s %11s %9s %9s %9s %9s\n", "program", "map ms", "1st dmg ms", "frame ms", "hwm KiB",
        "rss KiB", "pss KiB");
    // frame, hwm and pss are kept per program after the loop for the ratio line; the other series
    // are needed only inside it.
    std::map<std::string, std::vector<double>> frame, hwm, pss;
    for (const Program& program : options.programs) {
        std::vector<double> map, damage, rss;
        for (const Run& run : runs[program.name]) {
            map.push_back(run.mapMs);
            damage.push_back(run.firstDamageMs);
            frame[program.name].push_back(run.frameMs);
            hwm[program.name].push_back(double(run.hwmKiB));
            rss.push_back(double(run.rssKiB));
            pss[program.name].push_back(double(run.pssKiB));
        }
        std::printf("%-8s %9.1f %11.1f %9.1f %9.0f %9.0f %9.0f\n", program.name.c_str(), median(map),
            median(damage), median(frame[program.name]), median(hwm[program.name]), median(rss),
            median(pss[program.name]));
    }
    // The ratio compares the first two programs as given on the command line, whatever order they
    // ran in.
    if (options.programs.size() >= 2) {
        const std::string& a = options.programs[0].name;
        const std::string& b = options.programs[1].name;
        std::printf("\nratio %s / %s: start-up (frame) %.3f   peak memory (VmHWM) %.3f   Pss %.3f\n",
            a.c_str(), b.c_str(), median(frame[a]) / median(frame[b]), median(hwm[a]) / median(hwm[b]),
            median(pss[a]) / median(pss[b]));
    }
    xcb_disconnect(c);
    return 0;
}
