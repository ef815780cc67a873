// jay-docs with any output folder and any input file: nothing written outside the folder named,
// nothing written through a link, no wait on a FIFO, no unbounded read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/docs/shells.hpp"

namespace {

namespace fs = std::filesystem;

// jay-docs, stopped after ten seconds (status 124) should it wait.
e2e::ProgramRun jay_docs(std::vector<std::string> args) {
    args.insert(args.begin(), {"10", JAY_DOCS_BIN});
    return e2e::run_program("timeout", args);
}

TEST(JayDocs, AnEmptyOrUnusableOutputIsRefused) {
    const std::string dir = docs::fresh_directory();
    e2e::write_file(dir + "/file", "");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        // An empty name would put the files at the filesystem's root.
        {{"all", ""}, 2, "jay-docs: the output folder is an empty name; name a folder\n"},
        {{"man", ""}, 2, "jay-docs: the output folder is an empty name; name a folder\n"},
        {{"reference", "--output", ""}, 2, "jay-docs: the output file is an empty name; name a file\n"},
        {{"all", dir + "/file"},
         1,
         "jay-docs: cannot use " + dir + "/file as the output folder: Not a directory\n"},
        {{"man", dir + "/file/man1"},
         1,
         "jay-docs: cannot use " + dir + "/file/man1 as the output folder: Not a directory\n"},
    };
    for (const auto& [args, status, err] : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const e2e::ProgramRun run = jay_docs(args);
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(run.err, err);
        EXPECT_EQ(run.out, "");
    }
}

// A link placed where a file or a folder of the layout goes is never followed: a file's link is
// replaced by the file, a folder's refused before anything is written.
TEST(JayDocs, NeverWritesThroughALinkOrIntoAFifo) {
    const std::string dir = docs::fresh_directory();
    const std::string out = dir + "/out";
    fs::create_directories(out + "/bash");
    fs::create_directories(out + "/zsh");
    fs::create_directories(dir + "/elsewhere");
    e2e::write_file(dir + "/elsewhere/kept", "kept\n");
    fs::create_symlink(dir + "/elsewhere/kept", out + "/bash/jay");
    ASSERT_EQ(::mkfifo((out + "/zsh/_jay").c_str(), 0600), 0);

    const e2e::ProgramRun run = jay_docs({"all", out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(e2e::read_file(dir + "/elsewhere/kept"), "kept\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out + "/bash/jay")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out + "/zsh/_jay")));
    EXPECT_NE(e2e::read_file(out + "/zsh/_jay").find("#compdef jay"), std::string::npos);

    const std::string linked = dir + "/linked";
    fs::create_directories(linked);
    fs::create_directory_symlink(dir + "/elsewhere", linked + "/man1");
    const e2e::ProgramRun refused = jay_docs({"all", linked});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "jay-docs: refusing to write through the link " + linked + "/man1\n");
    EXPECT_FALSE(fs::exists(linked + "/bash/jay"));
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir + "/elsewhere"), fs::directory_iterator()),
              std::vector<fs::path>{dir + "/elsewhere/kept"});
}

TEST(JayDocs, ReadsOnlyARegularFileOfBoundedSize) {
    const std::string dir = docs::fresh_directory();
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
    e2e::write_file(dir + "/large", std::string(16 * 1024 * 1024 + 1, ' '));
    const struct {
        std::string file;
        std::string err;
    } cases[] = {
        {dir + "/fifo", "jay-docs: cannot read " + dir + "/fifo\n"},  // no writer: it would wait for ever
        {dir, "jay-docs: cannot read " + dir + "\n"},
        {dir + "/large", "jay-docs: cannot read " + dir + "/large: larger than 16 MiB\n"},
    };
    for (const auto& [file, err] : cases) {
        SCOPED_TRACE(file);
        const e2e::ProgramRun run = jay_docs({"coverage", file});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, err);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
