/*
 * Checks the decisions behind coloured console output: whether to colour, where to look for a
 * terminal description, which file is accepted and which bytes surround the text. Settings come
 * from a TerminalEnv built in each test, and files are laid out in a TempTree. painted() runs the
 * chain from search to output by making a palette and writing `ok` into memory. The last test
 * covers console attributes, where colours are bits instead of escape sequences.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/environment.hpp"
#include "runner/console/colour_choice.hpp"
#include "runner/console/console_palette.hpp"
#include "runner/console/terminfo_palette.hpp"
#include "tests/unit/runner/terminfo/compiled_description.hpp"

namespace runner::console {
namespace {

namespace fs = std::filesystem;

// Always and Never decide alone: each is tried with flags that would give Auto the opposite
// answer. The other Auto rows each change one flag from the row that colours.
TEST(ShouldColour, AutoColoursOnlyATerminalWithCaptureOnAndNoRequestForNone) {
    struct Row {
        ColourChoice choice;
        bool no_capture;
        bool terminal;
        bool no_colour;
        bool colour;
    };
    const Row rows[] = {
        {ColourChoice::Always, true, false, true, true},  {ColourChoice::Never, false, true, false, false},
        {ColourChoice::Auto, false, true, false, true},   {ColourChoice::Auto, true, true, false, false},
        {ColourChoice::Auto, false, false, false, false}, {ColourChoice::Auto, false, true, true, false},
    };
    for (const auto& [choice, no_capture, terminal, no_colour, colour] : rows) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(choice) << no_capture << terminal << no_colour);
        EXPECT_EQ(should_colour(choice, no_capture, terminal, no_colour), colour);
    }
}

TEST(TerminfoSearch, DirectoriesInOrder) {
    using Dirs = std::vector<std::string>;
    // The terminfo directory comes first. If terminfo_dirs is set, it replaces the home directory
    // and the built-in list, and an empty entry in it stands for /usr/share/terminfo: `/a::/b`
    // gives /a, /usr/share/terminfo, /b. Without it, .terminfo under home precedes the built-in
    // directories.
    const std::pair<TerminalEnv, Dirs> rows[] = {
        {TerminalEnv{.terminfo = "/ti", .terminfo_dirs = "/a::/b", .home = "/home/u"},
         Dirs{"/ti", "/a", "/usr/share/terminfo", "/b"}},
        {TerminalEnv{.terminfo_dirs = ""}, Dirs{"/usr/share/terminfo"}},
        {TerminalEnv{.terminfo = "/ti", .home = "/home/u"},
         Dirs{"/ti", "/home/u/.terminfo", "/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
              "/boot/system/data/terminfo"}},
        {TerminalEnv{},
         Dirs{"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo", "/boot/system/data/terminfo"}},
    };
    for (const auto& [env, dirs] : rows) EXPECT_EQ(terminfo_search_directories(env), dirs);
}

// A private directory tree, removed with everything in it at the end of the test.
class TempTree {
public:
    TempTree() {
        std::string pattern = (fs::temp_directory_path() / "colour_test-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    ~TempTree() { fs::remove_all(root_); }
    // Creates the directory as well as naming it, so path("empty") yields an existing directory
    // with nothing in it.
    std::string path(const std::string& relative) const {
        fs::create_directories(root_ / relative);
        return (root_ / relative).string();
    }
    void put(const std::string& directory, const std::string& sub, const std::string& name,
             const std::string& bytes) const {
        std::ofstream(fs::path(path(directory + "/" + sub)) / name, std::ios::binary) << bytes;
    }

private:
    fs::path root_;
};

using testing::colors, testing::op, testing::setab, testing::setaf, testing::sgr, testing::sgr0;

std::string tiny(int colours, std::map<int, std::string> strings) {
    return testing::CompiledDescription{.numbers = {{colors, colours}}, .strings = std::move(strings)}
        .bytes();
}

// `%p1` pushes the colour number and `%d` prints it, so setaf with 2 gives \x1b[32m.
const std::map<int, std::string> tiny_colours = {
    {setaf, "\x1b[3%p1%dm"}, {setab, "\x1b[4%p1%dm"}, {sgr0, "\x1b[0m"}};

// What each tone looks like through the palette made for `env`.
std::string painted(const TerminalEnv& env, Tone tone = Tone::Ok) {
    MemorySink out;
    EXPECT_FALSE(make_palette(true, env)->write(out, tone, "ok"));
    return out.text();
}

TEST(TerminfoSearch, CandidateFilesUnderTheLetterThenItsHexadecimalCode) {
    using Files = std::vector<std::string>;
    const TerminalEnv env{.terminfo = "/ti", .terminfo_dirs = "/a"};
    // The code of x is 0x78, so /ti/x is followed by /ti/78. Both forms are tried in one directory
    // before the next.
    EXPECT_EQ(terminfo_candidate_files("xterm", env),
              (Files{"/ti/x/xterm", "/ti/78/xterm", "/a/x/xterm", "/a/78/xterm"}));
    // The sub-directory comes from the whole first character, not its first byte: é is the two
    // bytes C3 A9 but the code point E9.
    EXPECT_EQ(terminfo_candidate_files("\xC3\xA9term", {.terminfo_dirs = "/a"}),
              (Files{"/a/\xC3\xA9/\xC3\xA9term", "/a/e9/\xC3\xA9term"}));
    // Names that could reach outside the database are not looked up.
    for (const std::string_view name : {"", "../db/t/tinyterm", "t/tinyterm", "bad\xff"}) {
        EXPECT_EQ(terminfo_candidate_files(name, env), Files{}) << name;
    }
}

TEST(TerminfoSearch, FirstWellFormedDescriptionWins) {
    TempTree tree;
    // The alias after the bar records where the file was put. found() reads it back as the last
    // name, which tells which of several files for the same terminal won.
    const auto described = [](const std::string& where) {
        return testing::CompiledDescription{.names = "tinyterm|from " + where}.bytes();
    };
    tree.put("a", "t", "tinyterm", described("a"));
    tree.put("b", "74", "tinyterm", described("b, hexadecimal"));
    tree.put("b", "t", "tinyterm", described("b, letter"));
    tree.put("home/.terminfo", "t", "tinyterm", described("home"));
    const std::string a = tree.path("a"), b = tree.path("b"), empty = tree.path("empty");
    const std::string home = tree.path("home");

    const auto found = [](const TerminalEnv& env) {
        const auto description = find_terminfo_description("tinyterm", env);
        return description ? description->names.back() : std::string("none");
    };
    EXPECT_EQ(found({.terminfo = empty, .terminfo_dirs = b + ":" + a}), "from b, letter");
    EXPECT_EQ(found({.terminfo = a, .terminfo_dirs = b}), "from a");
    EXPECT_EQ(found({.terminfo_dirs = empty, .home = home}), "none");  // HOME only without TERMINFO_DIRS
    EXPECT_EQ(found({.terminfo = empty, .home = home}), "from home");

    // What is not a well-formed description is passed over, never read as one.
    const fs::path letter_file = fs::path(b) / "t" / "tinyterm";
    // These functions run later, one per round, each on a cleared path. The FIFO matters because a
    // plain blocking open for reading would wait for a writer and hang the test.
    const std::vector<std::pair<std::string, std::function<void()>>> replacements = {
        {"damaged", [&] { std::ofstream(letter_file, std::ios::binary) << described("b").substr(0, 20); }},
        {"directory", [&] { fs::create_directory(letter_file); }},
        {"FIFO", [&] { ::mkfifo(letter_file.c_str(), 0600); }},
        {"too large",
         [&] { std::ofstream(letter_file, std::ios::binary) << described("b") << std::string(40000, ' '); }},
    };
    for (const auto& [replacement, make] : replacements) {
        fs::remove_all(letter_file);
        make();
        EXPECT_EQ(found({.terminfo_dirs = b + ":" + a}), "from b, hexadecimal") << replacement;
    }
    // The oversized letter file from the last round is still there, so without the hexadecimal one
    // b has nothing usable and the search goes on to a.
    fs::remove(fs::path(b) / "74" / "tinyterm");
    EXPECT_EQ(found({.terminfo_dirs = b + ":" + a}), "from a");
}

TEST(TerminfoPalette, ColoursWithSetafBelowTheColourCountAndResetsWithTheFirstPresentReset) {
    struct Row {
        std::string description;
        Tone tone;
        std::string painted;
    };
    // Green is 2, red 1, yellow 3 and cyan 6, and a colour is used when its number is below the
    // count: 6 works with 8 colours but not with 4, where the reset is still written. Without sgr0
    // the reset comes from sgr, whose condition on p1 is false here and leaves \x1b[0m, and
    // failing that from op.
    const Row rows[] = {
        {tiny(8, tiny_colours), Tone::Ok, "\x1b[32mok\x1b[0m"},
        {tiny(8, tiny_colours), Tone::Failed, "\x1b[31mok\x1b[0m"},
        {tiny(8, tiny_colours), Tone::Ignored, "\x1b[33mok\x1b[0m"},
        {tiny(8, tiny_colours), Tone::Bench, "\x1b[36mok\x1b[0m"},
        {tiny(4, tiny_colours), Tone::Bench, "ok\x1b[0m"},  // cyan is 6, beyond four colours
        {tiny(-1, tiny_colours), Tone::Ok, "ok\x1b[0m"},
        {tiny(8, {{setaf, "\x1b[3%p1%dm"}, {setab, "x"}, {sgr, "\x1b[0%?%p1%t;7%;m"}, {op, "\x1b[39m"}}),
         Tone::Ok, "\x1b[32mok\x1b[0m"},
        {tiny(8, {{setaf, "\x1b[3%p1%dm"}, {setab, "x"}, {op, "\x1b[39m"}}), Tone::Ok, "\x1b[32mok\x1b[39m"},
        {tiny(8, {{setaf, "\x1b[3%p1%dm"}, {setab, "x"}}), Tone::Ok, "\x1b[32mok"},
        {tiny(8, {{setaf, "\x1b[3%p1%dm"}, {sgr0, "\x1b[0m"}}), Tone::Ok, "ok"},  // no setab: no colour
        {tiny(8, {{setab, "\x1b[4%p1%dm"}, {sgr0, "\x1b[0m"}}), Tone::Ok, "ok"},
        // A sequence that cannot be expanded gives no colour at all, not half of it.
        {tiny(8, {{setaf, "\x1b[3%p1%sm"}, {setab, "x"}, {sgr0, "\x1b[0m"}}), Tone::Ok, "ok"},
        {tiny(8, {{setaf, "\x1b[3%p1%dm"}, {setab, "x"}, {sgr0, "\x1b[0m%l"}}), Tone::Ok, "ok"},
    };
    for (const auto& [description, tone, expected] : rows) {
        SCOPED_TRACE(::testing::PrintToString(expected));
        for (const std::string sub : {"t", "74"}) {
            // A fresh tree each round fills just one of the two places. Since msyscon is set too,
            // the rows expecting a bare `ok` also show that the mintty colours do not replace a
            // description that was found.
            TempTree tree;
            tree.put("db", sub, "tinyterm", description);
            EXPECT_EQ(
                painted({.term = "tinyterm", .terminfo = tree.path("db"), .msyscon = "mintty.exe"}, tone),
                expected);
        }
    }
}

TEST(TerminfoPalette, ReadsACopiedSystemDescriptionFromAHexadecimalSubDirectory) {
    std::optional<fs::path> system_copy;
    for (const char* directory : {"/usr/share/terminfo", "/lib/terminfo"}) {
        const fs::path candidate = fs::path(directory) / "x" / "xterm-256color";
        // There is no break, so if both directories have the file, the one in /lib/terminfo is
        // used.
        if (fs::exists(candidate)) system_copy = candidate;
    }
    if (!system_copy) GTEST_SKIP() << "no xterm-256color description on this machine";
    TempTree tree;
    const std::string db = tree.path("db");
    // Just 78, the code of x, is filled, and terminfo_dirs points at an empty directory, so the
    // colours must come from this copy.
    fs::create_directories(fs::path(db) / "78");
    fs::copy_file(*system_copy, fs::path(db) / "78" / "xterm-256color");
    const std::optional<std::string> terminfo_before = platform::environment_variable("TERMINFO");

    EXPECT_EQ(painted({.term = "xterm-256color", .terminfo = db, .terminfo_dirs = tree.path("empty")},
                      Tone::Failed),
              "\x1b[31mok\x1b(B\x1b[m");
    // The search is steered through TerminalEnv, so the process's own TERMINFO must be as it was
    // before.
    EXPECT_EQ(platform::environment_variable("TERMINFO"), terminfo_before);
}

TEST(MakePalette, MinttyOnlyWhenTheNamedTerminalHasNoDescription) {
    TempTree tree;
    const std::string empty = tree.path("empty");
    const std::string mintty_green = "\x1b[32mok\x1b[0m";
    // The fallback needs a named terminal without a description together with mintty; changing
    // msyscon or leaving out term gives plain text.
    EXPECT_EQ(painted({.term = "no-such-terminal", .terminfo_dirs = empty, .msyscon = "mintty.exe"}),
              mintty_green);
    EXPECT_EQ(painted({.term = "no-such-terminal", .terminfo_dirs = empty, .msyscon = "cmd.exe"}), "ok");
    EXPECT_EQ(painted({.terminfo_dirs = empty, .msyscon = "mintty.exe"}), "ok");  // TERM unset
    MemorySink out;
    EXPECT_FALSE(make_palette(false, {.term = "no-such-terminal", .msyscon = "mintty.exe"})
                     ->write(out, Tone::Ok, "ok"));
    EXPECT_EQ(out.text(), "ok");
}

TEST(ConsoleAttributes, ForegroundReplacedBackgroundKept) {
    struct Row {
        unsigned number;
        ConsoleAttributes start;
        ConsoleAttributes expected;
    };
    // Colour numbers have red in bit 0 and blue in bit 2, console attributes the reverse, so 1
    // becomes 4 and 3 becomes 6. Numbers from 8 add the bright bit: 9 gives 0x04 + 0x08 = 0x0C.
    // Bits above the foreground stay: over 0x1F, number 1 gives 0x14. An unreadable start
    // contributes no background, giving 0x02.
    const Row rows[] = {
        {1, 0x07, 0x04},     {2, 0x07, 0x02},
        {3, 0x07, 0x06},     {6, 0x07, 0x03},
        {9, 0x07, 0x0C},     {11, 0x07, 0x0E},
        {14, 0x07, 0x0B},    {1, 0x1F, 0x14},
        {6, 0x8AF0, 0x8AF3}, {2, unreadable_console_attributes, 0x02},
    };
    for (const auto& [number, start, expected] : rows) {
        SCOPED_TRACE(::testing::Message() << number << " over " << std::hex << start);
        EXPECT_EQ(console_colour_attributes(number, start), expected);
        // Resetting returns the starting value unchanged, the unreadable marker included.
        EXPECT_EQ(console_reset_attributes(start), start);
    }
}

}  // namespace
}  // namespace runner::console
