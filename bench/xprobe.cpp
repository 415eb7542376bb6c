// bench_xprobe: times window maps on an X server for the benchmarks, from the X events
// themselves: from the exec of a program to its first window, and from a key sent through the
// XTEST extension to the window that key brings up.
//
//   bench_xprobe launch [--any] [--timeout MS] -- PROGRAM [ARGS...]
//       Starts PROGRAM (its standard output joins our standard error) and waits for the first map
//       of a top-level window whose _NET_WM_PID is the program's; with --any, of any ordinary
//       top-level window, for programs that do not set _NET_WM_PID. Prints "pid N", "window 0xW"
//       and "map_ms T" (milliseconds from just before the fork to the map), then stays the
//       program's parent until it ends and exits with its status. SIGTERM, SIGINT and SIGHUP are
//       passed on to the program.
//   bench_xprobe key --pid N [--focus] [--expect window|popup|none] [--timeout MS] COMBO
//       With --focus, first gives the keyboard focus to the topmost viewable window of N (not
//       timed), as a click on it would. Then sends COMBO ("alt+o", "Return", "alt+q") and waits
//       for the next map of a window of N: an ordinary window ("window", the default), an
//       override-redirect one such as a menu ("popup"), or nothing ("none"). Prints "key_ms T",
//       from the key press to the map.
// Exit status 0 on success, 2 on a usage error, 3 when the awaited map did not come in time.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(int status, const std::string& message) {
    std::fprintf(stderr, "bench_xprobe: %s\n", message.c_str());
    std::exit(status);
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* r) {
    return Reply<T>(r, &std::free);
}

struct Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;

    Connection() {
        int screenNumber = 0;
        c = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(c)) fail(1, "cannot open the display named by DISPLAY");
        // The programs we start must not inherit the connection.
        fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
        root = it.data->root;
    }
    ~Connection() { xcb_disconnect(c); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_atom_t atom(const char* name) {
        auto r = reply(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    // Map, unmap and create events of every top-level window, from now on.
    void watchTopLevels() {
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask));
        if (error) {
            std::free(error);
            fail(1, "cannot watch the root window");
        }
    }

    std::optional<std::uint32_t> pidOf(xcb_window_t window) {
        static const xcb_atom_t netWmPid = atom("_NET_WM_PID");
        auto r = reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4)
            return std::nullopt;
        return *static_cast<std::uint32_t*>(xcb_get_property_value(r.get()));
    }
};

enum class Expect { Window, Popup, None };

struct MapWait {
    std::optional<std::uint32_t> pid;  // empty: any window
    Expect expect = Expect::Window;
};

struct Mapped {
    xcb_window_t window;
    Clock::time_point when;
};

// Waits for the map of a top-level window matching `wait`, until `deadline`. Stops early when
// `child` (if not 0) ends; its wait status then goes to `*childStatus`, which stays empty else.
std::optional<Mapped> waitForMap(Connection& x, const MapWait& wait, Clock::time_point deadline,
                                 pid_t child = 0, std::optional<int>* childStatus = nullptr) {
    const int fd = xcb_get_file_descriptor(x.c);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x.c)) {
            const Clock::time_point when = Clock::now();
            const bool isMap = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::optional<Mapped> found;
            if (isMap) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                const bool popup = map->override_redirect != 0;
                const bool kindMatches = wait.expect == Expect::Popup ? popup : !popup;
                if (map->event == x.root && kindMatches &&
                    (!wait.pid || x.pidOf(map->window) == wait.pid))
                    found = Mapped{map->window, when};
            }
            std::free(event);
            if (found) return found;
        }
        if (xcb_connection_has_error(x.c)) fail(1, "the X connection broke");
        if (child != 0) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                if (childStatus) *childStatus = status;
                return std::nullopt;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        // Woken by the first byte from the server; the short slice only serves the child check.
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, static_cast<int>(left < 20 ? left : 20));
    }
}

pid_t g_child = 0;

void passOn(int signal) {
    if (g_child > 0) kill(g_child, signal);
}

int exitStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

int launch(int timeoutMs, bool anyWindow, char** argv) {
    Connection x;
    x.watchTopLevels();

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) fail(1, std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[0], argv);
        std::fprintf(stderr, "bench_xprobe: cannot start %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    g_child = child;
    struct sigaction action {};
    action.sa_handler = passOn;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);

    MapWait wait;
    if (!anyWindow) wait.pid = static_cast<std::uint32_t>(child);
    std::optional<int> ended;
    const std::optional<Mapped> mapped =
        waitForMap(x, wait, start + std::chrono::milliseconds(timeoutMs), child, &ended);
    int status = 0;
    if (!mapped) {
        if (ended)
            fail(3, std::string(argv[0]) + " ended (status " + std::to_string(exitStatus(*ended)) +
                        ") before showing a window");
        kill(child, SIGTERM);
        waitpid(child, &status, 0);
        fail(3, std::string(argv[0]) + " showed no window in time");
    }
    std::printf("pid %d\nwindow 0x%x\nmap_ms %.3f\n", static_cast<int>(child), mapped->window,
                std::chrono::duration<double, std::milli>(mapped->when - start).count());
    std::fflush(stdout);
    // Nothing more to say: the reader sees the end of our output.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDOUT_FILENO);

    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) fail(1, std::string("waitpid: ") + std::strerror(errno));
    }
    return exitStatus(status);
}

struct KeyCodes {
    std::vector<xcb_keycode_t> modifiers;
    xcb_keycode_t key = 0;
};

std::optional<std::uint32_t> keysymOf(std::string_view name) {
    struct Named {
        std::string_view name;
        std::uint32_t keysym;
    };
    static constexpr Named names[] = {
        {"alt", 0xffe9},    {"ctrl", 0xffe3}, {"shift", 0xffe1}, {"Return", 0xff0d},
        {"Escape", 0xff1b}, {"Tab", 0xff09},  {"space", 0x0020},
    };
    for (const Named& n : names)
        if (n.name == name) return n.keysym;
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c);
        if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c);
    }
    return std::nullopt;
}

KeyCodes keyCodes(Connection& x, std::string_view combo) {
    const xcb_setup_t* setup = xcb_get_setup(x.c);
    const xcb_keycode_t minCode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto map = reply(xcb_get_keyboard_mapping_reply(
        x.c, xcb_get_keyboard_mapping(x.c, minCode, static_cast<std::uint8_t>(count)), nullptr));
    if (!map) fail(1, "cannot read the keyboard mapping");
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int perCode = map->keysyms_per_keycode;
    const auto codeOf = [&](std::uint32_t keysym) -> xcb_keycode_t {
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < perCode && j < 2; ++j)
                if (syms[i * perCode + j] == keysym) return static_cast<xcb_keycode_t>(minCode + i);
        return 0;
    };

    KeyCodes codes;
    std::size_t from = 0;
    for (;;) {
        const std::size_t plus = combo.find('+', from);
        const std::string_view part = combo.substr(
            from, plus == std::string_view::npos ? std::string_view::npos : plus - from);
        const std::optional<std::uint32_t> keysym = keysymOf(part);
        if (!keysym) fail(2, "unknown key: " + std::string(part));
        const xcb_keycode_t code = codeOf(*keysym);
        if (code == 0) fail(1, "no key code for: " + std::string(part));
        if (plus == std::string_view::npos) {
            codes.key = code;
            break;
        }
        codes.modifiers.push_back(code);
        from = plus + 1;
    }
    return codes;
}

// XTEST's FakeInput request, which libxcb-xtest would send; written here so the helper needs
// only libxcb.
void fakeKey(Connection& x, bool press, xcb_keycode_t code) {
    static xcb_extension_t xtest = {"XTEST", 0};
    struct FakeInput {
        std::uint8_t majorOpcode;
        std::uint8_t minorOpcode;
        std::uint16_t length;
        std::uint8_t type;
        std::uint8_t detail;
        std::uint8_t pad0[2];
        std::uint32_t time;
        xcb_window_t root;
        std::uint8_t pad1[8];
        std::int16_t rootX;
        std::int16_t rootY;
        std::uint8_t pad2[7];
        std::uint8_t deviceId;
    };
    static_assert(sizeof(FakeInput) == 36);
    static const xcb_protocol_request_t request = {2, &xtest, 2 /* FakeInput */, 1 /* void */};
    FakeInput out{};
    out.type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    out.detail = code;
    out.time = XCB_CURRENT_TIME;
    iovec parts[4];
    parts[2].iov_base = &out;
    parts[2].iov_len = sizeof out;
    parts[3].iov_base = nullptr;
    parts[3].iov_len = -parts[2].iov_len & 3;
    xcb_send_request(x.c, 0, parts + 2, &request);
}

void requireXtest(Connection& x) {
    static xcb_extension_t xtest = {"XTEST", 0};
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(x.c, &xtest);
    if (!data || !data->present) fail(1, "the X server has no XTEST extension");
}

// The topmost viewable ordinary top-level window of `pid`.
std::optional<xcb_window_t> windowOf(Connection& x, std::uint32_t pid) {
    auto tree = reply(xcb_query_tree_reply(x.c, xcb_query_tree(x.c, x.root), nullptr));
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = xcb_query_tree_children_length(tree.get()) - 1; i >= 0; --i) {
        auto attributes = reply(xcb_get_window_attributes_reply(
            x.c, xcb_get_window_attributes(x.c, children[i]), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->override_redirect)
            continue;
        if (x.pidOf(children[i]) == pid) return children[i];
    }
    return std::nullopt;
}

int key(std::uint32_t pid, bool focus, Expect expect, int timeoutMs, std::string_view combo) {
    Connection x;
    requireXtest(x);
    const KeyCodes codes = keyCodes(x, combo);
    x.watchTopLevels();
    if (focus) {
        const std::optional<xcb_window_t> window = windowOf(x, pid);
        if (!window) fail(3, "process " + std::to_string(pid) + " shows no window");
        xcb_set_input_focus(x.c, XCB_INPUT_FOCUS_POINTER_ROOT, *window, XCB_CURRENT_TIME);
        // A round trip, so the focus is set before the key comes.
        std::free(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));
    }

    const Clock::time_point start = Clock::now();
    for (xcb_keycode_t modifier : codes.modifiers) fakeKey(x, true, modifier);
    fakeKey(x, true, codes.key);
    fakeKey(x, false, codes.key);
    for (auto it = codes.modifiers.rbegin(); it != codes.modifiers.rend(); ++it)
        fakeKey(x, false, *it);
    xcb_flush(x.c);
    if (expect == Expect::None) {
        std::free(xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr));
        return 0;
    }
    const std::optional<Mapped> mapped =
        waitForMap(x, MapWait{pid, expect}, start + std::chrono::milliseconds(timeoutMs));
    if (!mapped)
        fail(3,
             "no window of process " + std::to_string(pid) + " came after " + std::string(combo));
    std::printf("key_ms %.3f\n",
                std::chrono::duration<double, std::milli>(mapped->when - start).count());
    return 0;
}

[[noreturn]] void usage() {
    std::fputs(
        "usage: bench_xprobe launch [--any] [--timeout MS] -- PROGRAM [ARGS...]\n"
        "       bench_xprobe key --pid N [--focus] [--expect window|popup|none] [--timeout MS] "
        "COMBO\n",
        stderr);
    std::exit(2);
}

int number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!text[0] || *end || value < 0 || value > 1'000'000'000) usage();
    return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) usage();
    const std::string_view mode = argv[1];
    int timeoutMs = 10000;
    if (mode == "launch") {
        bool anyWindow = false;
        int i = 2;
        for (; i < argc; ++i) {
            const std::string_view arg = argv[i];
            if (arg == "--any")
                anyWindow = true;
            else if (arg == "--timeout" && i + 1 < argc)
                timeoutMs = number(argv[++i]);
            else if (arg == "--")
                break;
            else
                usage();
        }
        if (i + 1 >= argc) usage();
        return launch(timeoutMs, anyWindow, argv + i + 1);
    }
    if (mode == "key") {
        std::optional<std::uint32_t> pid;
        bool focus = false;
        Expect expect = Expect::Window;
        const char* combo = nullptr;
        for (int i = 2; i < argc; ++i) {
            const std::string_view arg = argv[i];
            if (arg == "--pid" && i + 1 < argc)
                pid = static_cast<std::uint32_t>(number(argv[++i]));
            else if (arg == "--focus")
                focus = true;
            else if (arg == "--timeout" && i + 1 < argc)
                timeoutMs = number(argv[++i]);
            else if (arg == "--expect" && i + 1 < argc) {
                const std::string_view kind = argv[++i];
                if (kind == "window")
                    expect = Expect::Window;
                else if (kind == "popup")
                    expect = Expect::Popup;
                else if (kind == "none")
                    expect = Expect::None;
                else
                    usage();
            } else if (!combo && !arg.empty() && arg[0] != '-')
                combo = argv[i];
            else
                usage();
        }
        if (!pid || !combo) usage();
        return key(*pid, focus, expect, timeoutMs, combo);
    }
    usage();
}
