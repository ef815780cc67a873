// The manual pages in the real manual tools, and the checked-in Markdown reference.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/docs/shells.hpp"

namespace {

std::vector<std::string> pages_in(const std::string& dir) {
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        pages.push_back(entry.path().filename());
    std::sort(pages.begin(), pages.end());
    return pages;
}

// Runs of blanks and line breaks as one blank: the page is filled to the terminal's width.
std::string blanks_folded(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

// Text rendered for a terminal, without the overstrikes of bold and underlined text.
std::string plain(const std::string& rendered) {
    std::string out;
    for (const char c : rendered) {
        if (c == '\b') {
            if (!out.empty()) out.pop_back();
        } else {
            out += c;
        }
    }
    return out;
}

TEST(ManualPages, OnePerListedCommandPath) {
    const std::vector<std::string> pages = pages_in(docs::written_documents() + "/man1");
    EXPECT_EQ(pages.size(), 30u);  // jay, its 15 listed subcommands and the 14 of `live`
    for (const char* page : {"jay.1", "jay-send.1", "jay-live.1", "jay-live-start.1", "jay-list-working.1"}) {
        EXPECT_NE(std::find(pages.begin(), pages.end(), page), pages.end()) << page;
    }
    for (const char* hidden : {"jay-reply.1", "jay-_psyche-wrapper.1", "jay-hook-check.1"}) {
        EXPECT_EQ(std::find(pages.begin(), pages.end(), hidden), pages.end()) << hidden;
    }
}

TEST(ManualPages, EveryPageLintsCleanInMandocAndGroff) {
    const std::string dir = docs::written_documents() + "/man1";
    for (const std::string& page : pages_in(dir)) {
        const e2e::ProgramRun lint =
            e2e::run_program(MANDOC_BIN, {"-T", "lint", "-W", "warning", dir + "/" + page});
        EXPECT_EQ(lint.status, 0) << page;
        EXPECT_EQ(lint.out + lint.err, "") << page;
        const e2e::ProgramRun groff = e2e::run_program(GROFF_BIN, {"-man", "-ww", "-z", dir + "/" + page});
        EXPECT_EQ(groff.status, 0) << page;
        EXPECT_EQ(groff.err, "") << page;
    }
}

// The page of `jay send` shows what `jay send --help` does: the usage line, and every option
// with its description.
TEST(ManualPages, SendPageShowsTheUsageLineAndEveryOptionOfItsHelp) {
    const std::string page = docs::written_documents() + "/man1/jay-send.1";
    const e2e::ProgramRun rendered = e2e::run_program(MANDOC_BIN, {"-T", "ascii", page});
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    const std::string text = blanks_folded(plain(rendered.out));

    const e2e::ProgramRun help = e2e::run_program(JAY_PARSE_BIN, {"send", "--help"});
    ASSERT_EQ(help.status, 0);
    std::size_t options = 0;
    bool in_options = false;
    for (const std::string& line : e2e::lines_of(help.out)) {
        if (line.starts_with("Usage: ")) {
            EXPECT_NE(text.find(line.substr(7)), std::string::npos) << line << "\nin\n" << text;
        }
        if (line == "Options:") in_options = true;
        if (!in_options || !line.starts_with("  ")) continue;
        // "  -h, --help  Show this help": the option, then its description after two blanks.
        const std::string row = line.substr(line.find_first_not_of(' '));
        const std::size_t gap = row.find("  ");
        const std::string option = row.substr(0, gap);
        const std::string description =
            gap == std::string::npos ? "" : row.substr(row.find_first_not_of(' ', gap));
        EXPECT_NE(text.find(option + " " + description), std::string::npos) << row << "\nin\n" << text;
        ++options;
    }
    EXPECT_EQ(options, 3u);  // --reply-to, --deferred, -h/--help
}

TEST(Reference, CheckedInCopyIsWhatTheToolWritesNow) {
    const e2e::ProgramRun run = e2e::run_program(JAY_DOCS_BIN, {"reference"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string checked_in = e2e::read_file(std::string(SOURCE_DIR) + "/docs/command-line.md");
    EXPECT_TRUE(run.out == checked_in)
        << "docs/command-line.md differs from the command line's definition; from the top of the "
           "tree, rewrite it with:\n  build/jay-docs reference --output docs/command-line.md\n";
}

}  // namespace
