// A load on the hub run by a process of its own, forked before the hub exists, so that what a
// benchmark measures is the hub's process alone and the load has processors of its own. The child
// waits for the hub's port on a pipe, runs the load and writes one line of figures back. What it
// counts while it runs sits in memory both processes share (`Shared`, lock-free atomics only), so
// the parent reads it at any moment. stop() closes the pipe: the child sees its end and finishes.
#pragma once

#include "run_until.h"

#include <functional>
#include <new>
#include <string>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelu {

// For a load that shares nothing while it runs.
struct NothingShared {};

template <typename Shared = NothingShared>
class ForkedLoad {
public:
    // Runs in the child: the hub's port, a descriptor that becomes readable (at its end) once the
    // parent stops the load, and the shared figures; gives the report's line.
    using Run = std::function<std::string(int port, int stopFd, Shared &shared)>;

    explicit ForkedLoad(Run run) {
        void *memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        require(memory != MAP_FAILED, "the memory shared with the load's process");
        _shared = new (memory) Shared();
        int toChild[2];
        int fromChild[2];
        require(::pipe(toChild) == 0 && ::pipe(fromChild) == 0, "the pipes to the load's process");
        _pid = ::fork();
        require(_pid >= 0, "the fork of the load's process");
        if (_pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            runChild(run, toChild[0], fromChild[1]);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        _toChild = toChild[1];
        _fromChild = fromChild[0];
        ::fcntl(_fromChild, F_SETFL, O_NONBLOCK);
    }
    ForkedLoad(const ForkedLoad &) = delete;
    ForkedLoad &operator=(const ForkedLoad &) = delete;
    ~ForkedLoad() {
        stop();
        ::close(_fromChild);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _shared->~Shared();
        ::munmap(_shared, sizeof(Shared));
    }

    void start(int port) {
        const std::string line = std::to_string(port) + "\n";
        require(::write(_toChild, line.data(), line.size()) == ssize_t(line.size()), "the port's write");
    }
    void stop() {
        if (_toChild < 0) return;
        ::close(_toChild);
        _toChild = -1;
    }
    Shared &shared() { return *_shared; }

    // Takes what the child wrote so far, without waiting: whether its line is complete.
    bool reported() {
        char buffer[256];
        ssize_t n = 0;
        while ((n = ::read(_fromChild, buffer, sizeof buffer)) > 0) _line.append(buffer, std::size_t(n));
        if (n == 0) _ended = true;
        return _line.find('\n') != std::string::npos;
    }
    // The child ended (with its report or without).
    bool ended() const { return _ended; }
    // Once reported(): the report's line.
    std::string report() const { return _line.substr(0, _line.find('\n')); }
    // Stops the load and waits for its report (the child only ends its connections by then).
    bool stopAndReport() {
        stop();
        pollfd wait{_fromChild, POLLIN, 0};
        while (!reported() && !ended() && ::poll(&wait, 1, 60000) > 0) {
        }
        return reported();
    }

private:
    [[noreturn]] void runChild(const Run &run, int fromParent, int toParent) {
        std::string text;
        char c = 0;
        while (::read(fromParent, &c, 1) == 1 && c != '\n') text += c;
        if (text.empty()) ::_exit(1);
        const std::string line = run(std::stoi(text), fromParent, *_shared) + "\n";
        if (::write(toParent, line.data(), line.size()) != ssize_t(line.size())) ::_exit(1);
        ::_exit(0);
    }

    Shared *_shared = nullptr;
    pid_t _pid = -1;
    int _toChild = -1;
    int _fromChild = -1;
    std::string _line;
    bool _ended = false;
};

}  // namespace kelu
