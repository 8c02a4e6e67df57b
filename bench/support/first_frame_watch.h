// A program's start to its first painted frame as the X server sees it: the program is started
// in a process of its own on a display nobody else draws on; every top-level window made there
// is watched through the server's DAMAGE extension, and the first drawing into one of them is the
// first frame. The process is then killed and reaped, which gives its processor time (every
// thread, user and system) up to that frame. The program needs nothing for it: no hook, no
// output.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

extern char **environ;

namespace kelu {

struct FirstFrame {
    bool ok = false;
    std::string error;
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

class FirstFrameWatch {
public:
    explicit FirstFrameWatch(const std::string &display) : _display(display) {
        _connection = xcb_connect(display.c_str(), nullptr);
        if (!_connection || xcb_connection_has_error(_connection)) return;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(_connection, damageExtension());
        if (!damage || !damage->present) return;
        _damageEvent = damage->first_event;  // DamageNotify is the extension's event 0
        // The extension answers nothing before its version was asked.
        struct {
            uint8_t major, minor;
            uint16_t length;
            uint32_t clientMajor, clientMinor;
        } query{0, 0, 0, 1, 1};
        void *reply = xcb_wait_for_reply(_connection, send(0, &query, sizeof query, false), nullptr);
        if (!reply) return;
        std::free(reply);
        _root = xcb_setup_roots_iterator(xcb_get_setup(_connection)).data->root;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(_connection, _root, XCB_CW_EVENT_MASK, &events);
        xcb_flush(_connection);
        _ready = true;
    }
    ~FirstFrameWatch() {
        if (_connection) xcb_disconnect(_connection);
    }
    FirstFrameWatch(const FirstFrameWatch &) = delete;
    FirstFrameWatch &operator=(const FirstFrameWatch &) = delete;

    bool ready() const { return _ready; }

    // Starts `program` with `arguments` on the display, the environment given added to this
    // process's own (replacing the same names), and its output discarded.
    FirstFrame run(const std::string &program, const std::vector<std::string> &arguments,
                   const std::map<std::string, std::string> &environment, double timeoutSeconds = 120) {
        FirstFrame frame;
        if (!_ready) {
            frame.error = "no X display with DAMAGE at " + _display;
            return frame;
        }
        std::vector<std::string> args{program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::map<std::string, std::string> env;
        for (char **entry = environ; *entry; ++entry) {
            const char *equals = std::strchr(*entry, '=');
            if (equals) env[std::string(*entry, std::size_t(equals - *entry))] = equals + 1;
        }
        for (const auto &[name, value] : environment) env[name] = value;
        env["DISPLAY"] = _display;
        std::vector<std::string> pairs;
        for (const auto &[name, value] : env) pairs.push_back(name + "=" + value);
        std::vector<char *> argv;
        std::vector<char *> envp;
        for (std::string &arg : args) argv.push_back(arg.data());
        for (std::string &pair : pairs) envp.push_back(pair.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);

        drainEvents();
        _watched.clear();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const auto started = std::chrono::steady_clock::now();
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            frame.error = "cannot start " + program + ": " + std::strerror(spawned);
            return frame;
        }
        const int fd = xcb_get_file_descriptor(_connection);
        bool painted = false;
        bool ended = false;
        while (!painted && !ended) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(_connection)) {
                const uint8_t type = event->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                    if (created->parent == _root) watch(created->window);
                } else if (type == _damageEvent && !painted && _watched.count(drawableOf(event))) {
                    painted = true;
                    frame.wallSeconds =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                }
                // Errors (a window without pixels cannot be watched, or went first) are expected.
                std::free(event);
            }
            if (painted) break;
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                ended = true;
                frame.error = program + " ended before its first frame";
                return frame;
            }
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() > timeoutSeconds) {
                frame.error = program + " painted nothing in time";
                break;
            }
            pollfd wait{fd, POLLIN, 0};
            ::poll(&wait, 1, 20);
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        frame.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        frame.ok = painted;
        return frame;
    }

private:
    static xcb_extension_t *damageExtension() {
        static xcb_extension_t damage{"DAMAGE", 0};
        return &damage;
    }
    static double seconds(const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

    unsigned send(uint8_t minor, void *request, size_t size, bool isVoid) {
        const xcb_protocol_request_t protocol{1, damageExtension(), minor, uint8_t(isVoid ? 1 : 0)};
        iovec parts[3];
        parts[2].iov_base = request;
        parts[2].iov_len = size;
        return xcb_send_request(_connection, isVoid ? 0 : XCB_REQUEST_CHECKED, parts + 2, &protocol);
    }

    // DamageNotify: type, level, sequence, then the drawable.
    static xcb_window_t drawableOf(const xcb_generic_event_t *event) {
        xcb_window_t drawable = 0;
        std::memcpy(&drawable, reinterpret_cast<const uint8_t *>(event) + 4, sizeof drawable);
        return drawable;
    }

    void watch(xcb_window_t window) {
        _watched.insert(window);
        // DamageCreate, reporting once when the window stops being empty.
        struct {
            uint8_t major, minor;
            uint16_t length;
            uint32_t damage, drawable;
            uint8_t level, pad[3];
        } create{0, 0, 0, xcb_generate_id(_connection), window, 3, {0, 0, 0}};
        send(1, &create, sizeof create, true);
        xcb_flush(_connection);
    }

    // What the last run's program left (its windows going) is read and dropped.
    void drainEvents() {
        std::free(xcb_get_input_focus_reply(_connection, xcb_get_input_focus(_connection), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(_connection)) std::free(event);
    }

    std::string _display;
    xcb_connection_t *_connection = nullptr;
    xcb_window_t _root = 0;
    uint8_t _damageEvent = 0;
    bool _ready = false;
    std::set<xcb_window_t> _watched;
};

}  // namespace kelu
