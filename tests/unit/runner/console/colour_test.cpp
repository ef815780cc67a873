#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "runner/console/colour_choice.hpp"
#include "runner/console/console_palette.hpp"
#include "runner/console/terminfo_palette.hpp"

namespace runner::console {
namespace {

namespace fs = std::filesystem;

TEST(ShouldColour, AutoColoursOnlyATerminalWithCaptureOn) {
    struct Row {
        ColourChoice choice;
        bool no_capture;
        bool terminal;
        bool colour;
    };
    const Row rows[] = {
        {ColourChoice::Always, true, false, true},   {ColourChoice::Never, false, true, false},
        {ColourChoice::Auto, false, true, true},     {ColourChoice::Auto, true, true, false},
        {ColourChoice::Auto, false, false, false},
    };
    for (const auto& [choice, no_capture, terminal, colour] : rows) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(choice) << no_capture << terminal);
        EXPECT_EQ(should_colour(choice, no_capture, terminal), colour);
    }
}

TEST(TerminalEnv, TextVariablesThatAreNotUtf8CountAsUnset) {
    const std::map<std::string, std::string, std::less<>> values = {
        {"TERM", "xterm\xff"}, {"TERMINFO", "/t\xff"}, {"MSYSCON", "mintty.exe"}};
    const TerminalEnv env = terminal_env([&](std::string_view name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    });
    EXPECT_EQ(env.term, std::nullopt);
    EXPECT_EQ(env.terminfo, "/t\xff");
    EXPECT_EQ(env.terminfo_dirs, std::nullopt);
    EXPECT_EQ(env.msyscon, "mintty.exe");
}

TEST(TerminfoSearch, DirectoriesInOrder) {
    using Dirs = std::vector<std::string>;
    const std::pair<TerminalEnv, Dirs> rows[] = {
        {TerminalEnv{.terminfo = "/ti", .terminfo_dirs = "/a::/b", .home = "/home/u"},
         Dirs{"/ti", "/a", "/usr/share/terminfo", "/b"}},
        {TerminalEnv{.terminfo_dirs = ""}, Dirs{"/usr/share/terminfo"}},
        {TerminalEnv{.terminfo = "/ti", .home = "/home/u"},
         Dirs{"/ti", "/home/u/.terminfo", "/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
              "/boot/system/data/terminfo"}},
        {TerminalEnv{}, Dirs{"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo", "/boot/system/data/terminfo"}},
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

// A description in the compiled terminfo format (the legacy 16-bit layout), holding the colour
// count and the string capabilities given by their standard index.
std::string compiled_description(const std::string& names, int colours, const std::map<int, std::string>& strings) {
    std::string bytes;
    const auto put16 = [&](int value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    };
    constexpr int number_count = 14;  // up to colors, index 13
    constexpr int string_count = 361;  // up to setab, index 360
    std::string table;
    std::vector<int> offsets(string_count, -1);
    for (const auto& [index, value] : strings) {
        offsets[static_cast<std::size_t>(index)] = static_cast<int>(table.size());
        table += value + '\0';
    }
    for (const int value : {0432, static_cast<int>(names.size()) + 1, 0, number_count, string_count,
                            static_cast<int>(table.size())}) {
        put16(value);
    }
    bytes += names + '\0';
    if (bytes.size() % 2 != 0) bytes += '\0';
    for (int index = 0; index < number_count; ++index) put16(index == 13 ? colours : -1);
    for (const int offset : offsets) put16(offset);
    return bytes + table;
}

constexpr int sgr0 = 39, sgr = 131, op = 297, setaf = 359, setab = 360;

std::string tiny(int colours, std::map<int, std::string> strings) {
    return compiled_description("tinyterm|a terminal of the colour tests", colours, strings);
}

const std::map<int, std::string> tiny_colours = {
    {setaf, "\x1b[3%p1%dm"}, {setab, "\x1b[4%p1%dm"}, {sgr0, "\x1b[0m"}};

// What each tone looks like through the palette made for `env`.
std::string painted(const TerminalEnv& env, Tone tone = Tone::Ok) {
    std::ostringstream out;
    make_palette(true, env)->write(out, tone, "ok");
    return out.str();
}

TEST(TerminfoSearch, FirstDirectoryHoldingTheNameWinsInEitherLayout) {
    TempTree tree;
    tree.put("a", "t", "tinyterm", "a");
    tree.put("b", "74", "tinyterm", "b-hex");
    tree.put("b", "t", "tinyterm", "b-letter");
    tree.put("home/.terminfo", "t", "tinyterm", "home");
    const std::string a = tree.path("a"), b = tree.path("b"), empty = tree.path("empty");
    const std::string home = tree.path("home");

    const auto found = [](const TerminalEnv& env) {
        const auto entry = find_terminfo_entry("tinyterm", env);
        return entry ? entry->directory + "|" + entry->sub_directory : std::string("none");
    };
    EXPECT_EQ(found({.terminfo = empty, .terminfo_dirs = b + ":" + a}), b + "|t");
    EXPECT_EQ(found({.terminfo = a, .terminfo_dirs = b}), a + "|t");
    EXPECT_EQ(found({.terminfo_dirs = empty, .home = home}), "none");  // HOME only without TERMINFO_DIRS
    EXPECT_EQ(found({.terminfo = empty, .home = home}), home + "/.terminfo|t");
    fs::remove(fs::path(b) / "t" / "tinyterm");
    EXPECT_EQ(found({.terminfo_dirs = b + ":" + a}), b + "|74");
}

TEST(TerminfoSearch, NamesThatCannotBeAFileInTheDatabaseAreNotLookedUp) {
    TempTree tree;
    tree.put("db", "t", "tinyterm", "x");
    const TerminalEnv env{.terminfo = tree.path("db")};
    for (const std::string_view name : {"", "../db/t/tinyterm", "t/tinyterm"}) {
        EXPECT_EQ(find_terminfo_entry(name, env), std::nullopt) << name;
    }
}

TEST(TerminfoPalette, ColoursWithSetafBelowTheColourCountAndResetsWithTheFirstPresentReset) {
    struct Row {
        std::string description;
        Tone tone;
        std::string painted;
    };
    const Row rows[] = {
        {tiny(8, tiny_colours), Tone::Ok, "\x1b[32mok\x1b[0m"},
        {tiny(8, tiny_colours), Tone::Failed, "\x1b[31mok\x1b[0m"},
        {tiny(8, tiny_colours), Tone::Ignored, "\x1b[33mok\x1b[0m"},
        {tiny(8, tiny_colours), Tone::Bench, "\x1b[36mok\x1b[0m"},
        {tiny(4, tiny_colours), Tone::Bench, "ok\x1b[0m"},  // cyan is 6, beyond four colours
        {tiny(-1, tiny_colours), Tone::Ok, "ok\x1b[0m"},
        {tiny(8, {{setaf, "\x1b[3%p1%dm"}, {setab, "x"}, {sgr, "\x1b[0%?%p1%t;7%;m"}, {op, "\x1b[39m"}}), Tone::Ok,
         "\x1b[32mok\x1b[0m"},
        {tiny(8, {{setaf, "\x1b[3%p1%dm"}, {setab, "x"}, {op, "\x1b[39m"}}), Tone::Ok, "\x1b[32mok\x1b[39m"},
        {tiny(8, {{setaf, "\x1b[3%p1%dm"}, {setab, "x"}}), Tone::Ok, "\x1b[32mok"},
        {tiny(8, {{setaf, "\x1b[3%p1%dm"}, {sgr0, "\x1b[0m"}}), Tone::Ok, "ok"},  // no setab: no colour
        {tiny(8, {{setab, "\x1b[4%p1%dm"}, {sgr0, "\x1b[0m"}}), Tone::Ok, "ok"},
    };
    for (const auto& [description, tone, expected] : rows) {
        SCOPED_TRACE(::testing::PrintToString(expected));
        for (const std::string sub : {"t", "74"}) {
            TempTree tree;
            tree.put("db", sub, "tinyterm", description);
            EXPECT_EQ(painted({.term = "tinyterm", .terminfo = tree.path("db"), .msyscon = "mintty.exe"}, tone),
                      expected);
        }
    }
}

TEST(TerminfoPalette, ReadsACopiedSystemDescriptionFromAHexadecimalSubDirectory) {
    std::optional<fs::path> system_copy;
    for (const char* directory : {"/usr/share/terminfo", "/lib/terminfo"}) {
        const fs::path candidate = fs::path(directory) / "x" / "xterm-256color";
        if (fs::exists(candidate)) system_copy = candidate;
    }
    if (!system_copy) GTEST_SKIP() << "no xterm-256color description on this machine";
    TempTree tree;
    const std::string db = tree.path("db");
    fs::create_directories(fs::path(db) / "78");
    fs::copy_file(*system_copy, fs::path(db) / "78" / "xterm-256color");
    const char* before = std::getenv("TERMINFO");
    const std::optional<std::string> terminfo_before = before ? std::optional<std::string>(before) : std::nullopt;

    EXPECT_EQ(painted({.term = "xterm-256color", .terminfo = db, .terminfo_dirs = tree.path("empty")}, Tone::Failed),
              "\x1b[31mok\x1b(B\x1b[m");
    const char* after = std::getenv("TERMINFO");
    EXPECT_EQ(after ? std::optional<std::string>(after) : std::nullopt, terminfo_before);
}

TEST(MakePalette, MinttyOnlyWhenTheNamedTerminalHasNoDescription) {
    TempTree tree;
    const std::string empty = tree.path("empty");
    const std::string mintty_green = "\x1b[32mok\x1b[0m";
    EXPECT_EQ(painted({.term = "no-such-terminal", .terminfo_dirs = empty, .msyscon = "mintty.exe"}), mintty_green);
    EXPECT_EQ(painted({.term = "no-such-terminal", .terminfo_dirs = empty, .msyscon = "cmd.exe"}), "ok");
    EXPECT_EQ(painted({.terminfo_dirs = empty, .msyscon = "mintty.exe"}), "ok");  // TERM unset
    std::ostringstream out;
    make_palette(false, {.term = "no-such-terminal", .msyscon = "mintty.exe"})->write(out, Tone::Ok, "ok");
    EXPECT_EQ(out.str(), "ok");
}

TEST(ConsoleAttributes, ForegroundReplacedBackgroundKept) {
    struct Row {
        unsigned number;
        ConsoleAttributes start;
        ConsoleAttributes expected;
    };
    const Row rows[] = {
        {1, 0x07, 0x04},   {2, 0x07, 0x02},   {3, 0x07, 0x06},   {6, 0x07, 0x03},
        {9, 0x07, 0x0C},   {11, 0x07, 0x0E},  {14, 0x07, 0x0B},  {1, 0x1F, 0x14},   {6, 0x8AF0, 0x8AF3},
        {2, unreadable_console_attributes, 0x02},
    };
    for (const auto& [number, start, expected] : rows) {
        SCOPED_TRACE(::testing::Message() << number << " over " << std::hex << start);
        EXPECT_EQ(console_colour_attributes(number, start), expected);
        EXPECT_EQ(console_reset_attributes(start), start);
    }
}

}  // namespace
}  // namespace runner::console
