// jay-parse run as a process: which stream gets what, and the exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ProcessRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string read_and_remove(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::remove(path.c_str());
    return text.str();
}

std::string temporary_file() {
    std::string path = testing::TempDir() + "jay_parse_XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd >= 0) ::close(fd);
    return path;
}

// Each word is passed as one argument, unsplit, as a shell would after quoting.
ProcessRun jay_parse(const std::vector<std::string>& words) {
    std::vector<std::string> arguments{JAY_PARSE_BIN};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const std::string out_path = temporary_file();
    const std::string err_path = temporary_file();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_TRUNC, 0);
    ProcessRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, JAY_PARSE_BIN, &actions, nullptr, argv.data(), environ) == 0) {
        int wait_status = 0;
        ::waitpid(pid, &wait_status, 0);
        run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = read_and_remove(out_path);
    run.err = read_and_remove(err_path);
    return run;
}

TEST(JayParse, PrintsTheRenderingOfAParsedCommand) {
    struct Row {
        std::vector<std::string> words;
        std::string out;
    };
    const Row rows[] = {
        {{"setup", "testid"}, "Setup { id: \"testid\", mode: \"listen\" }\n"},
        {{"ask", "target", "from"}, "Ring { target: \"target\", from: Some(\"from\") }\n"},
        {{"send", "a b"}, "Send { target: \"a b\", from: None, reply_to: None, deferred: false }\n"},
        {{"live", "amend-signoff", "quill", "extra", "--work"},
         "Live { command: AmendSignoff { self_id: \"quill\", message: [\"extra\", \"--work\"] } }\n"},
    };
    for (const auto& [words, out] : rows) {
        SCOPED_TRACE(testing::PrintToString(words));
        const ProcessRun run = jay_parse(words);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(JayParse, HelpGoesToStandardOutputWithSuccess) {
    for (const auto& words : {std::vector<std::string>{}, {"--help"}, {"help"}, {"live"}, {"signoff", "-h"}}) {
        SCOPED_TRACE(testing::PrintToString(words));
        const ProcessRun run = jay_parse(words);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(JayParse, RefusalsGoToStandardErrorWithStatusTwo) {
    for (const auto& words : {std::vector<std::string>{"foobar"}, {"setup"}, {"poll", "myid", "--timeout", "ten"},
                              {"doctor", "--fix=yes"}, {"live", "frobnicate"}, {"send", "\xff"}}) {
        SCOPED_TRACE(testing::PrintToString(words));
        const ProcessRun run = jay_parse(words);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.back(), '\n');
    }
}

TEST(JayParse, AnUnwritableOutputIsNotASuccess) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    const std::string command = std::string("'") + JAY_PARSE_BIN + "' whoami > /dev/full 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
