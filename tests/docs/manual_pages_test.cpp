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

// The pages as the build writes them for installing: the footer names the package, `jay`.
TEST(ManualPages, TheBuiltPagesNameJayInTheFooter) {
    const std::string page = std::string(BUILT_DOCS_DIR) + "/man1/jay.1";
    const std::vector<std::string> lines = e2e::lines_of(e2e::read_file(page));
    ASSERT_FALSE(lines.empty()) << page;
    EXPECT_TRUE(lines[0].starts_with(".TH JAY 1 \"") && lines[0].ends_with("\" \"jay\" \"User Commands\""))
        << lines[0];
}

// Every page says how the command ends, and the root's subcommand entries read as sentences.
TEST(ManualPages, PagesHaveAnExitStatusSectionAndSubcommandEntriesAreSentences) {
    const std::string dir = docs::written_documents() + "/man1";
    for (const std::string& page : pages_in(dir)) {
        const e2e::ProgramRun rendered = e2e::run_program(MANDOC_BIN, {"-T", "ascii", dir + "/" + page});
        ASSERT_EQ(rendered.status, 0) << rendered.err;
        const std::string text = blanks_folded(plain(rendered.out));
        EXPECT_NE(text.find("EXIT STATUS 0 Success, or help was shown. 2 The command line was refused; a "
                            "message on standard error says why."),
                  std::string::npos)
            << page << "\n"
            << text;
    }
    const e2e::ProgramRun root = e2e::run_program(MANDOC_BIN, {"-T", "ascii", dir + "/jay.1"});
    const std::string text = blanks_folded(plain(root.out));
    std::size_t entries = 0;
    for (std::size_t at = text.find(" See jay-"); at != std::string::npos;
         at = text.find(" See jay-", at + 1)) {
        EXPECT_EQ(text[at - 1], '.') << text.substr(at > 60 ? at - 60 : 0, 80);
        ++entries;
    }
    EXPECT_EQ(entries, 15u);
    EXPECT_NE(text.find("Send a message to a target perch (fire-and-forget). See jay-send(1)."),
              std::string::npos)
        << text;
}

// What the pages are given lands in them as text: no line break starts a request of its own,
// no ".so" reads another file, no escape is interpreted.
TEST(ManualPages, GivenValuesNeverBecomeRoffRequests) {
    const std::string dir = docs::fresh_directory() + "/man1";
    const e2e::ProgramRun run =
        e2e::run_program(JAY_DOCS_BIN, {"man", dir, "--date", "2026\n.so /etc/passwd\n'br\r\x01", "--source",
                                        "x\n.TH EVIL 7\n\\fBbold\\fR \"q\""});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& page : pages_in(dir)) {
        for (const std::string& line : e2e::lines_of(e2e::read_file(dir + "/" + page))) {
            EXPECT_FALSE(line.starts_with(".so") || line.starts_with("'br") || line.starts_with(".TH EVIL"))
                << page << ": " << line;
        }
        // Errors only: mandoc warns, rightly, that such a date is no date.
        const e2e::ProgramRun lint =
            e2e::run_program(MANDOC_BIN, {"-T", "lint", "-W", "error", dir + "/" + page});
        EXPECT_EQ(lint.out + lint.err, "") << page;
    }
    const e2e::ProgramRun rendered = e2e::run_program(MANDOC_BIN, {"-T", "ascii", dir + "/jay.1"});
    const std::string text = blanks_folded(plain(rendered.out));
    EXPECT_NE(text.find("2026 .so /etc/passwd 'br"), std::string::npos) << text;
    EXPECT_NE(text.find("x .TH EVIL 7 \\fBbold\\fR \"q\""), std::string::npos) << text;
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
