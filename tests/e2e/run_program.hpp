// Runs a program as a process with a controlled environment and collects what it wrote.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace e2e {

struct ProgramRun {
    int status = -1;  // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

using Environment = std::map<std::string, std::string>;

inline std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::string temporary_path(std::string_view stem) {
    std::string path = testing::TempDir() + std::string(stem) + "_XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd >= 0) ::close(fd);
    return path;
}

inline void write_file(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The variables a test farm sets for the programs it runs; the runner reads them too.
inline bool is_test_farm_variable(std::string_view name) {
    for (const std::string_view farm :
         {"TEST_TOTAL_SHARDS", "TEST_SHARD_INDEX", "TEST_SHARD_STATUS_FILE", "XML_OUTPUT_FILE",
          "TEST_PREMATURE_EXIT_FILE", "TESTBRIDGE_TEST_ONLY"}) {
        if (name == farm) return true;
    }
    return false;
}

// The runner's own variables are dropped from the inherited environment, so a developer's
// settings (or a farm running these tests) cannot change what a test sees; `settings` replace
// inherited values of the same name (a lookup takes the first entry, so both would leave the
// inherited one in force).
inline std::vector<std::string> environment_with(const Environment& settings) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        const bool replaced = settings.contains(std::string(name));
        if (!replaced && !text.starts_with("CHECK_") && !text.starts_with("NO_COLOR=") &&
            !is_test_farm_variable(name)) {
            entries.emplace_back(text);
        }
    }
    for (const auto& [name, value] : settings) entries.push_back(name + "=" + value);
    return entries;
}

// `program` is a path, or a name looked up in PATH. Standard input is empty.
inline ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                              const Environment& settings = {}) {
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = environment_with(settings);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const std::string out_path = temporary_path("out");
    const std::string err_path = temporary_path("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_TRUNC, 0);
    ProgramRun run;
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int wait_status = 0;
        ::waitpid(pid, &wait_status, 0);
        run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = read_file(out_path);
    run.err = read_file(err_path);
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    return run;
}

inline std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace e2e
