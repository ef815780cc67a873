// Runs a program with its standard streams set up in ways a shell allows: captured, closed, or a
// pipe whose reader is gone; with a chosen argv[0]; and tells how it ended, signal included.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/run_program.hpp"

namespace e2e {

enum class Stream { Captured, Closed, ReaderGone };

struct Launch {
    std::string program{};
    std::vector<std::string> args{};
    Environment environment{};
    std::optional<std::string> argv0{};  // the program's path when absent
    Stream out = Stream::Captured;
    Stream err = Stream::Captured;
    // When set, a process still running after this long is killed (it then ends by SIGKILL), so
    // that a test of something that used to hang fails instead of hanging.
    std::optional<std::chrono::milliseconds> time_limit{};
};

struct Ending {
    int status = -1;  // exit status, or -1 when a signal ended the process
    int signal = 0;   // that signal
    std::string out;
    std::string err;
};

namespace detail {

inline void set_up(posix_spawn_file_actions_t& actions, int fd, Stream stream, const std::string& path,
                   int& reader_gone) {
    switch (stream) {
        case Stream::Captured:
            posix_spawn_file_actions_addopen(&actions, fd, path.c_str(), O_WRONLY | O_TRUNC, 0);
            return;
        case Stream::Closed:
            posix_spawn_file_actions_addclose(&actions, fd);
            return;
        case Stream::ReaderGone: {
            int ends[2] = {-1, -1};
            if (::pipe(ends) != 0) return;
            ::close(ends[0]);
            posix_spawn_file_actions_adddup2(&actions, ends[1], fd);
            posix_spawn_file_actions_addclose(&actions, ends[1]);
            reader_gone = ends[1];
            return;
        }
    }
}

}  // namespace detail

inline Ending launch(const Launch& launch) {
    std::vector<std::string> arguments{launch.argv0.value_or(launch.program)};
    arguments.insert(arguments.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = environment_with(launch.environment);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const std::string out_path = temporary_path("out");
    const std::string err_path = temporary_path("err");
    int out_pipe = -1;
    int err_pipe = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    detail::set_up(actions, STDOUT_FILENO, launch.out, out_path, out_pipe);
    detail::set_up(actions, STDERR_FILENO, launch.err, err_path, err_pipe);
    // Signals as a shell leaves them, whatever this test program did with its own.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    Ending ending;
    pid_t pid = 0;
    if (posix_spawn(&pid, launch.program.c_str(), &actions, &attributes, argv.data(), envp.data()) == 0) {
        int wait_status = 0;
        if (launch.time_limit) {
            const auto deadline = std::chrono::steady_clock::now() + *launch.time_limit;
            while (::waitpid(pid, &wait_status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() >= deadline) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, &wait_status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } else {
            ::waitpid(pid, &wait_status, 0);
        }
        if (WIFEXITED(wait_status)) ending.status = WEXITSTATUS(wait_status);
        if (WIFSIGNALED(wait_status)) ending.signal = WTERMSIG(wait_status);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    for (const int fd : {out_pipe, err_pipe}) {
        if (fd >= 0) ::close(fd);
    }
    ending.out = read_file(out_path);
    ending.err = read_file(err_path);
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    return ending;
}

}  // namespace e2e
