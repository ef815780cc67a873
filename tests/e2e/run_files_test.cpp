// The files a run writes besides the console, and the ends of a run that a check brings about:
// no run file blocks the runner or is opened twice, no output overwrites or deletes another, the
// JUnit document appears whole or not at all, only our own marker is ever removed, and every
// crash or early exit names the check behind it.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/launch.hpp"

namespace {

using e2e::Ending;
namespace fs = std::filesystem;

constexpr std::chrono::seconds time_limit{20};

// A folder of its own for each row.
class Scratch {
public:
    explicit Scratch(const std::string& name)
        : root_(fs::path(testing::TempDir()) / ("run_files_" + name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string path(const std::string& name) const { return (root_ / name).string(); }
    std::string fifo(const std::string& name) const {
        const std::string where = path(name);
        EXPECT_EQ(::mkfifo(where.c_str(), 0600), 0);
        return where;
    }
    std::string file(const std::string& name, const std::string& contents) const {
        const std::string where = path(name);
        e2e::write_file(where, contents);
        return where;
    }
    // Names of everything left in the folder.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    fs::path root_;
};

// Reads a FIFO as `cat f > r.xml &` does: one open that waits for a writer, then everything up
// to the first end of data.
class FifoReader {
public:
    explicit FifoReader(std::string path) : path_(std::move(path)) {
        thread_ = std::thread([this] {
            tid_.store(::gettid());
            const int fd = ::open(path_.c_str(), O_RDONLY);
            if (fd < 0) return;
            char buffer[4096];
            for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text_.append(buffer, got);
            ::close(fd);
        });
        wait_until_waiting();
    }
    // What was read; a reader still waiting for a writer is released first.
    std::string finish() {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
        thread_.join();
        return text_;
    }

private:
    // The reader must be in its open before the program starts, as `cat` in the background is.
    void wait_until_waiting() const {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < give_up) {
            const pid_t tid = tid_.load();
            if (tid != 0) {
                const std::string stat = e2e::read_file("/proc/self/task/" + std::to_string(tid) + "/stat");
                const std::size_t state = stat.rfind(") ");
                if (state != std::string::npos && stat.compare(state + 2, 1, "S") == 0) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string path_;
    std::atomic<pid_t> tid_{0};
    std::string text_;
    std::thread thread_;
};

Ending run(const std::string& program, std::vector<std::string> args, e2e::Environment environment,
           std::optional<std::string> folder = std::nullopt) {
    return e2e::launch({.program = program,
                        .args = std::move(args),
                        .environment = std::move(environment),
                        .folder = std::move(folder),
                        .time_limit = time_limit});
}

Ending run_hazard(std::vector<std::string> args, e2e::Environment environment = {}) {
    environment["RUNNER_FIXTURE_HAZARDS"] = "1";
    return run(RUNNER_FIXTURE_BIN, std::move(args), std::move(environment));
}

const e2e::Environment one_shard{{"TEST_TOTAL_SHARDS", "1"}, {"TEST_SHARD_INDEX", "0"}};

std::string io_error(const std::string& path, const std::string& text) {
    return "error: io error when listing tests: " + path + ": " + text + "\n";
}

std::string same_file(const std::string& first, const std::string& second) {
    return "error: " + first + " and " + second +
           " are the same file; each output of a run needs a file of its own\n";
}

// Refused before any check: nothing on standard output, status 101, and this on standard error.
void expect_refused(const Ending& ending, const std::string& err) {
    EXPECT_EQ(ending.signal, 0) << "ended by a signal; killed after a hang?";
    EXPECT_EQ(ending.status, 101);
    EXPECT_EQ(ending.out, "");
    EXPECT_EQ(ending.err, err);
}

const std::string long_name = "long_name_aborts_" + std::string(560 - 17, 'x');

struct Row {
    std::string name;
    std::function<void(const Scratch&)> check;
};

// A JUnit document the run wrote for one check that passed.
void expect_document(const std::string& text) {
    EXPECT_TRUE(text.starts_with("<?xml")) << text;
    EXPECT_TRUE(text.ends_with("</testsuites>\n")) << text;
}

const Row rows[] = {
    // 1. The document reaches a FIFO's reader whole, through one open, and the run ends.
    {"xml_through_a_fifo_with_a_reader",
     [](const Scratch& dir) {
         const std::string fifo = dir.fifo("report");
         FifoReader reader(fifo);
         const Ending ending = run(CLI_PARSE_BIN, {"--exact", "parse_setup"}, {{"XML_OUTPUT_FILE", fifo}});
         const std::string document = reader.finish();
         EXPECT_EQ(ending.signal, 0) << "killed after a hang";
         EXPECT_EQ(ending.status, 0) << ending.err;
         EXPECT_TRUE(document.starts_with("<?xml")) << document;
         EXPECT_NE(document.find("name=\"parse_setup\""), std::string::npos) << document;
         EXPECT_TRUE(document.ends_with("</testsuites>\n")) << document;
     }},
    {"xml_fifo_without_a_reader",
     [](const Scratch& dir) {
         const std::string fifo = dir.fifo("report");
         expect_refused(run(CLI_PARSE_BIN, {}, {{"XML_OUTPUT_FILE", fifo}}),
                        io_error(fifo, "No such device or address"));
     }},
    // 2. A marker or status FIFO without a reader is an error at once, not a hang.
    {"marker_fifo_without_a_reader",
     [](const Scratch& dir) {
         const std::string fifo = dir.fifo("marker");
         expect_refused(run(CLI_PARSE_BIN, {}, {{"TEST_PREMATURE_EXIT_FILE", fifo}}),
                        io_error(fifo, "not a regular file"));
     }},
    {"shard_status_fifo_without_a_reader",
     [](const Scratch& dir) {
         const std::string fifo = dir.fifo("status");
         e2e::Environment environment = one_shard;
         environment["TEST_SHARD_STATUS_FILE"] = fifo;
         expect_refused(run(CLI_PARSE_BIN, {}, environment), io_error(fifo, "No such device or address"));
     }},
    // 3. Two outputs on one file are refused before either is touched.
    {"xml_and_marker_on_one_path",
     [](const Scratch& dir) {
         const std::string path = dir.path("shared");
         expect_refused(
             run(CLI_PARSE_BIN, {}, {{"XML_OUTPUT_FILE", path}, {"TEST_PREMATURE_EXIT_FILE", path}}),
             same_file("XML_OUTPUT_FILE `" + path + "`", "TEST_PREMATURE_EXIT_FILE `" + path + "`"));
         EXPECT_FALSE(fs::exists(path));
     }},
    {"log_file_and_xml_on_one_file",
     [](const Scratch& dir) {
         const std::string path = dir.file("shared", "kept\n");
         expect_refused(run(CLI_PARSE_BIN, {"--logfile", path}, {{"XML_OUTPUT_FILE", path}}),
                        same_file("the log file `" + path + "`", "XML_OUTPUT_FILE `" + path + "`"));
         EXPECT_EQ(e2e::read_file(path), "kept\n");
     }},
    {"log_file_and_marker_on_one_file",
     [](const Scratch& dir) {
         const std::string path = dir.file("shared", "kept\n");
         expect_refused(run(CLI_PARSE_BIN, {"--logfile", path}, {{"TEST_PREMATURE_EXIT_FILE", path}}),
                        same_file("the log file `" + path + "`", "TEST_PREMATURE_EXIT_FILE `" + path + "`"));
         EXPECT_EQ(e2e::read_file(path), "kept\n");
     }},
    {"shard_status_file_as_the_marker",
     [](const Scratch& dir) {
         const std::string path = dir.file("status", "");
         e2e::Environment environment = one_shard;
         environment["TEST_SHARD_STATUS_FILE"] = path;
         environment["TEST_PREMATURE_EXIT_FILE"] = dir.path("./status");
         expect_refused(run(CLI_PARSE_BIN, {}, environment),
                        same_file("TEST_SHARD_STATUS_FILE `" + path + "`",
                                  "TEST_PREMATURE_EXIT_FILE `" + dir.path("./status") + "`"));
         EXPECT_TRUE(fs::exists(path));
     }},
    // A character device keeps nothing one output could overwrite or delete for another.
    {"outputs_may_share_the_null_device",
     [](const Scratch&) {
         const Ending ending = run(CLI_PARSE_BIN, {"--exact", "parse_setup", "--logfile", "/dev/null"},
                                   {{"XML_OUTPUT_FILE", "/dev/null"}});
         EXPECT_EQ(ending.status, 0) << ending.err;
         EXPECT_NE(ending.out.find("test result: ok. 1 passed"), std::string::npos) << ending.out;
     }},
    // Only a regular file can be the marker; a device behind a link is refused and the link stays.
    {"marker_that_is_a_device",
     [](const Scratch& dir) {
         const std::string link = dir.path("marker");
         fs::create_symlink("/dev/null", link);
         expect_refused(run(CLI_PARSE_BIN, {}, {{"TEST_PREMATURE_EXIT_FILE", link}}),
                        io_error(link, "not a regular file"));
         EXPECT_TRUE(fs::is_symlink(link));
     }},
    {"marker_replaced_meanwhile_stays",
     [](const Scratch& dir) {
         const std::string marker = dir.path("marker");
         const Ending ending =
             run_hazard({"--exact", "marker_replaced"}, {{"TEST_PREMATURE_EXIT_FILE", marker}});
         EXPECT_EQ(ending.status, 0) << ending.out;
         EXPECT_EQ(e2e::read_file(marker), "someone else's\n");
     }},
    // 4. A crash on a thread a check started names the check, and shows the check's output.
    {"helper_thread_abort_names_the_check",
     [](const Scratch&) {
         const Ending ending = run_hazard({"--exact", "helper_abort"});
         EXPECT_EQ(ending.signal, SIGABRT);
         EXPECT_EQ(ending.out, "\nrunning 1 test\nfrom the helper\n");
         EXPECT_EQ(ending.err,
                   "error: test 'helper_abort' ended the process with signal SIGABRT (aborted)\n");
     }},
    {"helper_thread_stack_overflow_is_reported",
     [](const Scratch&) {
         const Ending ending = run_hazard({"--exact", "helper_stack_overflow"});
         EXPECT_EQ(ending.signal, SIGSEGV);
         EXPECT_EQ(ending.out, "\nrunning 1 test\nwritten by the helper before the overflow\n");
         EXPECT_TRUE(ending.err.starts_with(
             "error: test 'helper_stack_overflow' ran out of stack on a thread it started: its stack of "))
             << ending.err;
         EXPECT_TRUE(ending.err.ends_with(
             " bytes is too small; it ended the process with signal SIGSEGV (invalid memory reference)\n"))
             << ending.err;
     }},
    {"helper_thread_is_never_called_main",
     [](const Scratch&) {
         const Ending ending = run_hazard({"--exact", "helper_not_handed_on_aborts"});
         EXPECT_EQ(ending.signal, SIGABRT);
         EXPECT_EQ(ending.err, "error: thread '<unnamed>' ended the process with signal SIGABRT (aborted)\n");
     }},
    // 5. The fatal line is whole, however long the check's name.
    {"fatal_line_for_a_long_name_is_whole",
     [](const Scratch&) {
         const Ending ending = run_hazard({"--exact", long_name});
         EXPECT_EQ(ending.signal, SIGABRT);
         EXPECT_EQ(ending.err,
                   "error: test '" + long_name + "' ended the process with signal SIGABRT (aborted)\n");
     }},
    // A frame bigger than the whole stack faults in its own guard page, next to other workers.
    {"big_frame_is_a_stack_overflow",
     [](const Scratch&) {
         const Ending ending = run_hazard({"--test-threads", "4", "stack_big_frame", "stack_neighbour"});
         EXPECT_EQ(ending.signal, SIGSEGV);
         EXPECT_TRUE(ending.err.starts_with(
             "error: test 'stack_big_frame' ran out of stack: its stack of 2097152 bytes is too small"))
             << ending.err;
     }},
    // A check that calls exit fails the run, whatever status it asked for; the marker stays.
    {"exit_in_a_check_fails_the_run",
     [](const Scratch& dir) {
         const std::string marker = dir.path("marker");
         const Ending ending =
             run_hazard({"--exact", "exit_mid_run"}, {{"TEST_PREMATURE_EXIT_FILE", marker}});
         EXPECT_EQ(ending.signal, 0);
         EXPECT_EQ(ending.status, 101);
         EXPECT_EQ(ending.out, "\nrunning 1 test\nwritten before the exit\n");
         EXPECT_EQ(
             ending.err,
             "error: test 'exit_mid_run' ended the process by calling exit before the run finished; the "
             "run failed\n");
         EXPECT_TRUE(fs::exists(marker));
     }},
    // The document must not write over the console report it shares a file with.
    {"xml_to_standard_output",
     [](const Scratch&) {
         expect_refused(run(CLI_PARSE_BIN, {}, {{"XML_OUTPUT_FILE", "/dev/stdout"}}),
                        same_file("standard output", "XML_OUTPUT_FILE `/dev/stdout`"));
     }},
    // A run that dies leaves the path as it found it: no empty document, no old one spoiled.
    {"dying_run_leaves_no_document",
     [](const Scratch& dir) {
         const std::string fresh = dir.path("fresh.xml");
         const std::string old = dir.file("old.xml", "<old/>\n");
         for (const std::string& path : {fresh, old}) {
             const Ending ending = run_hazard({"--exact", "fatal_abort"}, {{"XML_OUTPUT_FILE", path}});
             EXPECT_EQ(ending.signal, SIGABRT);
         }
         EXPECT_FALSE(fs::exists(fresh));
         EXPECT_EQ(e2e::read_file(old), "<old/>\n");
     }},
    // The program's own document is one of the run's outputs: it may not replace another.
    {"coverage_document_on_another_output",
     [](const Scratch& dir) {
         const std::string path = dir.path("shared");
         const std::string coverage = "CHECK_GRAMMAR_COVERAGE `" + path + "`";
         expect_refused(run(CLI_PARSE_BIN, {}, {{"XML_OUTPUT_FILE", path}, {"CHECK_GRAMMAR_COVERAGE", path}}),
                        same_file("XML_OUTPUT_FILE `" + path + "`", coverage));
         expect_refused(
             run(CLI_PARSE_BIN, {}, {{"TEST_PREMATURE_EXIT_FILE", path}, {"CHECK_GRAMMAR_COVERAGE", path}}),
             same_file("TEST_PREMATURE_EXIT_FILE `" + path + "`", coverage));
         EXPECT_FALSE(fs::exists(path));
         const std::string log = dir.file("log", "kept\n");
         expect_refused(run(CLI_PARSE_BIN, {"--logfile", log}, {{"CHECK_GRAMMAR_COVERAGE", log}}),
                        same_file("the log file `" + log + "`", "CHECK_GRAMMAR_COVERAGE `" + log + "`"));
         EXPECT_EQ(e2e::read_file(log), "kept\n");
     }},
    // Names of a file not there yet are compared where the system would put the file.
    {"two_spellings_of_a_file_not_there_yet",
     [](const Scratch& dir) {
         fs::create_symlink("log.txt", dir.path("dangling"));
         expect_refused(run(CLI_PARSE_BIN, {"--logfile", dir.path("dangling")},
                            {{"XML_OUTPUT_FILE", dir.path("log.txt")}}),
                        same_file("the log file `" + dir.path("dangling") + "`",
                                  "XML_OUTPUT_FILE `" + dir.path("log.txt") + "`"));
         fs::create_directories(dir.path("a/b"));
         fs::create_symlink("a/b", dir.path("link"));
         const std::string up = dir.path("link/../x");
         expect_refused(run(CLI_PARSE_BIN, {"--logfile", up}, {{"XML_OUTPUT_FILE", dir.path("a/x")}}),
                        same_file("the log file `" + up + "`", "XML_OUTPUT_FILE `" + dir.path("a/x") + "`"));
         EXPECT_FALSE(fs::exists(dir.path("log.txt")));
         EXPECT_FALSE(fs::exists(dir.path("a/x")));
     }},
    // The document goes into the file the path names, which stays what it was.
    {"xml_keeps_what_the_file_is",
     [](const Scratch& dir) {
         const std::string target = dir.file("target.xml", "<old/>\n");
         fs::create_symlink("target.xml", dir.path("link.xml"));
         const std::string linked = dir.file("linked.xml", "<old/>\n");
         fs::create_hard_link(linked, dir.path("second.xml"));
         const std::string private_file = dir.file("private.xml", "<old/>\n");
         fs::permissions(private_file, fs::perms::owner_read | fs::perms::owner_write);
         for (const std::string& path : {dir.path("link.xml"), linked, private_file}) {
             const Ending ending =
                 run(CLI_PARSE_BIN, {"--exact", "parse_setup"}, {{"XML_OUTPUT_FILE", path}});
             EXPECT_EQ(ending.status, 0) << ending.err;
         }
         EXPECT_TRUE(fs::is_symlink(dir.path("link.xml")));
         expect_document(e2e::read_file(target));
         expect_document(e2e::read_file(dir.path("second.xml")));
         EXPECT_EQ(fs::status(private_file).permissions() & fs::perms::all,
                   fs::perms::owner_read | fs::perms::owner_write);
         expect_document(e2e::read_file(private_file));
     }},
    // Run files are taken from the folder the run starts in, whatever a check does to it.
    {"check_that_changes_folder",
     [](const Scratch& dir) {
         const Ending ending = run(RUNNER_FIXTURE_BIN, {"--exact", "changes_folder", "--logfile", "r.log"},
                                   {{"RUNNER_FIXTURE_HAZARDS", "1"},
                                    {"XML_OUTPUT_FILE", "r.xml"},
                                    {"TEST_PREMATURE_EXIT_FILE", "marker"}},
                                   dir.path(""));
         EXPECT_EQ(ending.status, 0) << ending.err;
         EXPECT_EQ(ending.err, "");
         expect_document(e2e::read_file(dir.path("r.xml")));
         EXPECT_TRUE(e2e::read_file(dir.path("r.log")).starts_with("ok changes_folder"));
         std::vector<std::string> left = dir.entries();
         std::sort(left.begin(), left.end());
         EXPECT_EQ(left, (std::vector<std::string>{"r.log", "r.xml"}));
     }},
    // quick_exit is exit by another way: the run fails, and the check is named.
    {"quick_exit_after_a_failure_fails_the_run",
     [](const Scratch&) {
         const Ending ending = run_hazard({"--test-threads", "1", "quick_exit_"});
         EXPECT_EQ(ending.signal, 0);
         EXPECT_EQ(ending.status, 101);
         EXPECT_TRUE(
             ending.err.ends_with("error: test 'quick_exit_b_exits' ended the process by calling "
                                  "quick_exit before the run finished; the run failed\n"))
             << ending.err;
     }},
    // Nothing inside the process sees _exit: the marker that stays is what tells a farm.
    {"underscore_exit_leaves_the_marker",
     [](const Scratch& dir) {
         const std::string marker = dir.path("marker");
         const Ending ending =
             run_hazard({"--exact", "underscore_exit_mid_run"}, {{"TEST_PREMATURE_EXIT_FILE", marker}});
         EXPECT_EQ(ending.signal, 0);
         EXPECT_TRUE(fs::exists(marker));
     }},
    // A check's forked child has its own ending, and the run says nothing for it.
    {"forked_child_ends_on_its_own",
     [](const Scratch&) {
         // A forked child has only the forking thread: the leak checker would take what the
         // parent's other threads hold for leaks and change the child's exit status.
         const Ending ending =
             run_hazard({"--exact", "forks_children"}, {{"ASAN_OPTIONS", "detect_leaks=0"}});
         EXPECT_EQ(ending.status, 0) << ending.out << ending.err;
         EXPECT_EQ(ending.err, "");
         EXPECT_EQ(ending.out.find("the parent's captured output"), std::string::npos) << ending.out;
         EXPECT_EQ(ending.out.find("ended the process"), std::string::npos) << ending.out;
     }},
    // Whole lines another check printed without a capture are not lost when one ends the process.
    {"uncaptured_lines_of_other_checks_survive_a_crash",
     [](const Scratch&) {
         const Ending ending = run_hazard(
             {"--no-capture", "--test-threads", "2", "lines_then_wait", "abort_after_lines_elsewhere"});
         EXPECT_EQ(ending.signal, SIGABRT);
         EXPECT_NE(ending.out.find("waiting line 0\nwaiting line 1\nwaiting line 2\n"), std::string::npos)
             << ending.out;
     }},
    // Lines of two threads stay whole through a pipe that is read slowly.
    {"uncaptured_lines_whole_in_a_slow_pipe",
     [](const Scratch&) {
         const Ending ending = e2e::launch({.program = RUNNER_FIXTURE_BIN,
                                            .args = {"--no-capture", "--exact", "long_lines_from_threads"},
                                            .environment = {{"RUNNER_FIXTURE_HAZARDS", "1"}},
                                            .out = e2e::Stream::Throttled,
                                            .time_limit = time_limit});
         EXPECT_EQ(ending.status, 0) << ending.err;
         std::size_t whole = 0;
         std::size_t broken = 0;
         for (const std::string& line : e2e::lines_of(ending.out)) {
             if (line == std::string(99, 'h') || line == std::string(99, 'w')) {
                 ++whole;
             } else if (!line.empty() && line.find_first_not_of("hw") == std::string::npos) {
                 ++broken;
             }
         }
         EXPECT_EQ(whole, 40000u);
         EXPECT_EQ(broken, 0u);
     }},
    // A document's temporary file goes with the run a fatal signal ends.
    {"fatal_signal_removes_the_temporary_document",
     [](const Scratch& dir) {
         const Ending ending =
             run_hazard({"--exact", "fatal_abort"}, {{"XML_OUTPUT_FILE", dir.path("r.xml")}});
         EXPECT_EQ(ending.signal, SIGABRT);
         EXPECT_EQ(dir.entries(), std::vector<std::string>{});
     }},
    // A name as long as a name may be still leaves room for the temporary file's.
    {"xml_with_the_longest_name",
     [](const Scratch& dir) {
         const std::string path = dir.path(std::string(252, 'r'));
         const Ending ending = run(CLI_PARSE_BIN, {"--exact", "parse_setup"}, {{"XML_OUTPUT_FILE", path}});
         EXPECT_EQ(ending.status, 0) << ending.err;
         expect_document(e2e::read_file(path));
         EXPECT_EQ(dir.entries().size(), 1u);
     }},
    // Of several files that cannot be opened, the one opened first is named: the shard status
    // file, the marker, the JUnit file, then the log file.
    {"first_file_opened_is_the_one_named",
     [](const Scratch& dir) {
         const std::string missing = "No such file or directory";
         const std::vector<std::string> log{"--logfile", dir.path("none/r.log")};
         e2e::Environment environment = one_shard;
         environment["TEST_SHARD_STATUS_FILE"] = dir.path("none/status");
         environment["TEST_PREMATURE_EXIT_FILE"] = dir.path("none/marker");
         environment["XML_OUTPUT_FILE"] = dir.path("none/r.xml");
         expect_refused(run(CLI_PARSE_BIN, log, environment), io_error(dir.path("none/status"), missing));
         environment.erase("TEST_SHARD_STATUS_FILE");
         expect_refused(run(CLI_PARSE_BIN, log, environment), io_error(dir.path("none/marker"), missing));
         environment.erase("TEST_PREMATURE_EXIT_FILE");
         const Ending ending = run(CLI_PARSE_BIN, log, environment);
         EXPECT_EQ(ending.status, 101);
         EXPECT_EQ(ending.err, io_error(dir.path("none/r.xml"), missing));
     }},
};

// A row is shown by its name.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class RunFiles : public testing::TestWithParam<Row> {};

TEST_P(RunFiles, NothingLostNoHangNothingDeletedEveryCrashNamed) {
    const Row& row = GetParam();
    const Scratch dir(row.name);
    row.check(dir);
}

INSTANTIATE_TEST_SUITE_P(Rows, RunFiles, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
