// A virtual X display of a benchmark's own: Xvfb started on a free display number (the server
// chooses it and writes it back), ended with the object.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <string>
#include <vector>

extern char **environ;

namespace kelu {

class PrivateXServer {
public:
    PrivateXServer() {
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        const std::string fd = std::to_string(pipe[1]);
        std::vector<std::string> args{"Xvfb",   "-displayfd", fd, "-screen", "0", "1280x800x24",
                                      "-nolisten", "tcp",      "-noreset"};
        std::vector<char *> argv;
        for (std::string &arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const bool spawned = posix_spawnp(&_pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        if (!spawned) {
            _pid = -1;
            ::close(pipe[0]);
            return;
        }
        // The server writes the number once it accepts clients.
        std::string number;
        char c = 0;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipe[0]);
        if (!number.empty()) _display = ":" + number;
    }
    ~PrivateXServer() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
    }
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    // ":N", or empty when the server did not start.
    const std::string &display() const { return _display; }

private:
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace kelu
