// Terminal descriptions that a careless reader would crash, hang or complain on: each run must
// be a normal run, without colour and with nothing on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "tests/e2e/run_program.hpp"

namespace {

namespace fs = std::filesystem;

// Sources for the terminfo compiler; it accepts %s and %l in setaf although a colour number is
// no text.
const char* const sources =
    "tinyterm|a terminal of the end-to-end tests,\n"
    "\tcolors#8, setaf=\\E[3%p1%dm, setab=\\E[4%p1%dm, sgr0=\\E[0m,\n"
    "tinyterm-text|setaf reading its number as a text,\n"
    "\tcolors#8, setaf=\\E[3%p1%sm, setab=\\E[4%p1%dm, sgr0=\\E[0m,\n"
    "tinyterm-length|setaf taking the length of its number,\n"
    "\tcolors#8, setaf=\\E[3%p1%l%dm, setab=\\E[4%p1%dm, sgr0=\\E[0m,\n";

std::size_t field(const std::string& bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes[offset]) |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes[offset + 1])) << 8;
}

class DamagedDescription : public testing::Test {
protected:
    void SetUp() override {
        root_ = e2e::temporary_path("damaged");
        fs::remove(root_);
        fs::create_directories(fs::path(root_) / "empty");
        e2e::write_file(root_ + "/sources", sources);
        const std::string compile = "tic -o '" + root_ + "/db' '" + root_ + "/sources' 2>/dev/null";
        if (std::system(compile.c_str()) != 0) GTEST_SKIP() << "the terminfo compiler tic is not installed";
        good_ = e2e::read_file(root_ + "/db/t/tinyterm");
    }
    void TearDown() override { fs::remove_all(root_); }

    void put(const std::string& name, const std::string& bytes) const {
        e2e::write_file(root_ + "/db/t/" + name, bytes);
    }

    // The byte that holds the high half of setaf's string offset, damaged to point far past
    // the string table.
    std::string with_damaged_setaf() const {
        std::string bytes = good_;
        const std::size_t names_end = 12 + field(bytes, 2) + field(bytes, 4);
        const std::size_t offsets = names_end + names_end % 2 + 2 * field(bytes, 6);
        bytes[offsets + 2 * 359 + 1] = '\x7f';
        return bytes;
    }

    e2e::ProgramRun run_with(const std::string& term) const {
        return e2e::run_program(CLI_PARSE_BIN, {"--color", "always", "--exact", "parse_send"},
                                {{"TERM", term},
                                 {"TERMINFO", root_ + "/db"},
                                 {"TERMINFO_DIRS", root_ + "/empty"},
                                 {"MSYSCON", ""}});
    }

    std::string root_;
    std::string good_;
};

TEST_F(DamagedDescription, EachIsANormalRunWithoutColour) {
    ASSERT_NE(run_with("tinyterm").out.find("\x1b[32mok\x1b[0m"), std::string::npos)
        << "the undamaged description colours";
    put("tinyterm-damaged", with_damaged_setaf());
    put("tinyterm-truncated", good_.substr(0, good_.size() / 2));
    ::mkfifo((root_ + "/db/t/tinyterm-fifo").c_str(), 0600);
    fs::create_directory(root_ + "/db/t/tinyterm-directory");
    for (const char* term : {"tinyterm-text", "tinyterm-length", "tinyterm-damaged", "tinyterm-truncated",
                             "tinyterm-fifo", "tinyterm-directory"}) {
        SCOPED_TRACE(term);
        const auto run = run_with(term);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out.find("test parse_send ... ok\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    }
}

}  // namespace
