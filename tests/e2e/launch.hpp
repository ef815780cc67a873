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

// Throttled: a pipe whose reader takes a little at a time, so that the pipe stays near full.
enum class Stream { Captured, Closed, ReaderGone, Throttled };

struct Launch {
    std::string program{};
    std::vector<std::string> args{};
    Environment environment{};
    std::optional<std::string> argv0{};   // the program's path when absent
    std::optional<std::string> folder{};  // where the program starts; this process's folder when absent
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

// `reader_gone`: the pipe end this process keeps (the write end whose reader is gone, or the read
// end of a throttled pipe); `write_end`: the write end of a throttled pipe, closed here once the
// program is started.
inline void set_up(posix_spawn_file_actions_t& actions, int fd, Stream stream, const std::string& path,
                   int& reader_gone, int& write_end) {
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
        case Stream::Throttled: {
            int ends[2] = {-1, -1};
            if (::pipe(ends) != 0) return;
            posix_spawn_file_actions_adddup2(&actions, ends[1], fd);
            posix_spawn_file_actions_addclose(&actions, ends[1]);
            posix_spawn_file_actions_addclose(&actions, ends[0]);
            ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
            reader_gone = ends[0];
            write_end = ends[1];
            return;
        }
    }
}

// Reads `fd` to its end in small pieces with pauses, then closes it.
inline std::thread throttled_reader(int fd, std::string& text) {
    return std::thread([fd, &text] {
        char piece[512];
        for (ssize_t got; (got = ::read(fd, piece, sizeof piece)) > 0;) {
            text.append(piece, static_cast<std::size_t>(got));
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        ::close(fd);
    });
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
    int write_end = -1;
    detail::set_up(actions, STDOUT_FILENO, launch.out, out_path, out_pipe, write_end);
    detail::set_up(actions, STDERR_FILENO, launch.err, err_path, err_pipe, write_end);
    if (launch.folder) posix_spawn_file_actions_addchdir_np(&actions, launch.folder->c_str());
    // Signals as a shell leaves them, whatever this test program did with its own.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    Ending ending;
    std::string throttled_out;
    std::thread reader;
    if (launch.out == Stream::Throttled && out_pipe >= 0) {
        reader = detail::throttled_reader(out_pipe, throttled_out);
        out_pipe = -1;
    }
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, launch.program.c_str(), &actions, &attributes, argv.data(), envp.data());
    if (write_end >= 0) ::close(write_end);
    if (spawned == 0) {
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
    if (reader.joinable()) reader.join();
    ending.out = launch.out == Stream::Throttled ? throttled_out : read_file(out_path);
    ending.err = read_file(err_path);
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    return ending;
}

}  // namespace e2e
