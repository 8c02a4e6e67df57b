// Runs a piece of a benchmark in a process of its own, forked for it, and hands its bytes back:
// a case run after another in the same process would find the heap, the threads' arenas and the
// libraries' caches as the earlier case left them, and each case is to start from the same state.
// The benchmark's process must not have started threads or the application object by then (the
// child makes its own); the child writes its result to a pipe and ends without running the
// process's exit handlers.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

namespace kelu {

// The bytes `work` gave in the child, or none when the child did not end well.
inline std::optional<std::string> runInFreshProcess(const std::function<std::string()> &work) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        ::close(pipeEnds[0]);
        const std::string bytes = work();
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(pipeEnds[1], bytes.data() + done, bytes.size() - done);
            if (n <= 0) ::_exit(1);
            done += std::size_t(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n > 0) bytes.append(buffer, std::size_t(n));
        else if (n == 0 || errno != EINTR) break;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return bytes;
}

}  // namespace kelu
