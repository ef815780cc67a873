// Our reader and expansion against the terminfo library, over every description installed on
// the machine: the library stays out of the programs, but it is the reference for what a
// compiled description means.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "runner/console/terminfo_palette.hpp"
#include "runner/terminfo/terminfo_description.hpp"
#include "runner/terminfo/terminfo_expansion.hpp"

// Last: these headers define a macro for every capability name.
#include <curses.h>
#include <term.h>

// The library keeps the terminal it built for a description it then refuses (hardcopy, generic)
// and never frees it; that is the oracle's leak, not ours, so the leak checker leaves it out.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libtinfo.so\n";
}

namespace {

namespace fs = std::filesystem;
using runner::console::CapabilityParameters;
using runner::console::expand_capability;
using runner::console::read_terminfo_description;
using runner::console::StringCapability;
using runner::console::TerminfoDescription;

struct Installed {
    std::string directory;
    std::string name;
    std::string bytes;
};

std::vector<Installed> installed_descriptions() {
    std::vector<Installed> found;
    for (const char* directory : {"/usr/share/terminfo", "/lib/terminfo", "/etc/terminfo"}) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end;
             it.increment(error)) {
            // Descriptions lie one level down, under a letter or a two-digit hexadecimal code.
            if (it.depth() != 1 || !it->is_regular_file()) continue;
            std::ifstream file(it->path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            found.push_back({directory, it->path().filename().string(), bytes.str()});
        }
    }
    return found;
}

// The library's view of one description, loaded with TERMINFO naming its directory so that it
// reads the same file. This test process is single-threaded while it changes the variable.
class LibraryDescription {
public:
    explicit LibraryDescription(const Installed& installed) {
        ::setenv("TERMINFO", installed.directory.c_str(), 1);
        loaded_ = setupterm(installed.name.c_str(), STDOUT_FILENO, &status_) == OK;
    }
    ~LibraryDescription() {
        if (loaded_) del_curterm(cur_term);
        ::unsetenv("TERMINFO");
    }
    LibraryDescription(const LibraryDescription&) = delete;
    LibraryDescription& operator=(const LibraryDescription&) = delete;

    bool loaded() const { return loaded_; }
    // Why a description was refused: the library's status says hardcopy (1) or generic (0).
    std::string_view refusal() const { return status_ == 1 ? "a hardcopy terminal" : "a generic terminal"; }

    static std::optional<std::string> string(const char* name) {
        const char* value = tigetstr(name);
        if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
        return std::string(value);
    }

    static std::optional<std::string> expanded(const std::string& capability, const CapabilityParameters& p) {
        const char* value = tiparm(capability.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    }

private:
    bool loaded_ = false;
    int status_ = 0;
};

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : "|") + name;
    return text;
}

void expect_same_capabilities(const TerminfoDescription& ours) {
    EXPECT_EQ(joined(ours.names).substr(0, 255), std::string(ttytype).substr(0, 255));
    for (std::size_t i = 0; i < BOOLCOUNT; ++i) {
        const bool set = i < ours.booleans.size() && ours.booleans[i];
        EXPECT_EQ(set, tigetflag(boolnames[i]) == 1) << boolnames[i];
    }
    for (std::size_t i = 0; i < NUMCOUNT; ++i) {
        // The library fills in the screen's size itself; the file's value is not what it shows.
        if (std::string_view(numnames[i]) == "cols" || std::string_view(numnames[i]) == "lines") continue;
        const int library = tigetnum(numnames[i]);
        const auto value = i < ours.numbers.size() ? ours.numbers[i] : std::nullopt;
        EXPECT_EQ(value, library < 0 ? std::nullopt : std::optional<std::int32_t>(library)) << numnames[i];
    }
    for (std::size_t i = 0; i < STRCOUNT; ++i) {
        const auto value = i < ours.strings.size() ? ours.strings[i] : std::nullopt;
        EXPECT_EQ(value, LibraryDescription::string(strnames[i])) << strnames[i];
    }
}

// Reads a static variable (%gA to %gZ) before setting it: the library carries those from one
// expansion to the next, ours starts every expansion afresh, so the two cannot be compared.
bool reads_carried_variable(std::string_view capability) {
    for (std::size_t at = capability.find("%g"); at != std::string_view::npos;
         at = capability.find("%g", at + 2)) {
        if (at + 2 >= capability.size() || capability[at + 2] < 'A' || capability[at + 2] > 'Z') continue;
        const std::string set = std::string("%P") + capability[at + 2];
        if (capability.substr(0, at).find(set) == std::string_view::npos) return true;
    }
    return false;
}

// The library's result is a C string: where ours holds a NUL byte (a "%c" of 0, on purpose, see
// below), the library's ends there, as descriptions of the full database show. `refused`, when
// given, is set instead of a failure where ours refuses what the library expands (a faulty
// description, such as "%!" on an empty stack): the caller then requires no colour of ours.
void expect_same_expansion(const std::string& capability, const CapabilityParameters& parameters,
                           bool* refused = nullptr) {
    if (reads_carried_variable(capability)) return;
    std::optional<std::string> ours = expand_capability(capability, parameters);
    if (const std::size_t nul = ours ? ours->find('\0') : std::string::npos; nul != std::string::npos) {
        ours->resize(nul);
    }
    const std::optional<std::string> library = LibraryDescription::expanded(capability, parameters);
    if (refused != nullptr && !ours && library) {
        *refused = true;
        return;
    }
    EXPECT_EQ(ours, library) << testing::PrintToString(capability) << " with " << parameters[0] << " "
                             << parameters[1] << " ...";
}

// Every colour number for setaf and setab, every combination of the nine on/off attributes for
// sgr, and the plain resets.
void expect_same_expansions(const TerminfoDescription& ours, bool* refused) {
    for (const StringCapability colour : {StringCapability::Setaf, StringCapability::Setab}) {
        const auto capability = ours.string(colour);
        for (std::int32_t number = 0; capability && number < 256; ++number) {
            expect_same_expansion(std::string(*capability), {number}, refused);
        }
    }
    if (const auto sgr = ours.string(StringCapability::Sgr)) {
        for (int bits = 0; bits < 512; ++bits) {
            CapabilityParameters attributes{};
            for (int i = 0; i < 9; ++i) attributes[static_cast<std::size_t>(i)] = (bits >> i) & 1;
            expect_same_expansion(std::string(*sgr), attributes, refused);
        }
    }
    for (const StringCapability reset : {StringCapability::Sgr0, StringCapability::Op}) {
        if (const auto capability = ours.string(reset)) {
            expect_same_expansion(std::string(*capability), {}, refused);
        }
    }
}

// The library refuses some descriptions (a hardcopy terminal such as qume, in the full
// database): there ours must offer no colour, and every other one reads as the library has it.
TEST(TerminfoOracle, EveryInstalledDescriptionReadsAndExpandsAsTheLibraryHasIt) {
    const std::vector<Installed> descriptions = installed_descriptions();
    if (descriptions.empty()) GTEST_SKIP() << "no compiled descriptions installed";
    std::size_t refused = 0;
    for (const Installed& installed : descriptions) {
        SCOPED_TRACE(installed.directory + " " + installed.name);
        const LibraryDescription library(installed);
        const auto ours = read_terminfo_description(installed.bytes);
        if (!library.loaded()) {
            ++refused;
            // The library cannot drive a hardcopy or generic terminal and says nothing of its
            // colour: ours may offer colour only where the description declares some (an
            // editor's terminal with colour codes), and the reason is shown.
            const bool coloured = ours && runner::console::terminfo_colours(*ours);
            EXPECT_FALSE(coloured && ours->number(runner::console::NumberCapability::Colors).value_or(0) <= 0)
                << "colour where neither the library nor the description has any";
            if (coloured)
                std::cout << installed.name << ": colour, refused by the library as " << library.refusal()
                          << "\n";
            continue;
        }
        ASSERT_TRUE(ours.has_value());
        expect_same_capabilities(*ours);
        bool refused_expansion = false;
        expect_same_expansions(*ours, &refused_expansion);
        EXPECT_FALSE(refused_expansion && runner::console::terminfo_colours(*ours))
            << "colour from a description with a sequence ours cannot expand";
    }
    std::cout << descriptions.size() - refused << " descriptions compared, " << refused
              << " refused by the library\n";
}

// The installed descriptions use few of the codes; this one, compiled by the terminfo compiler
// in the extended-number format, uses all the others, each with a grid of parameter values.
// Left out where the two differ on purpose: "%:+d", where the terminfo manual lists '+' as a
// flag and the library reads the '+' operator, and "%c" of 0, which the library writes as 0x80
// because its result is a C string, and we as the NUL byte.
const char* const every_code_source =
    "oracle-codes|a description exercising the codes,\n"
    "\tcolors#0x10000,\n"
    "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m,\n"
    "\tsetab=%p1%02d|%p1%3d|%p1%:-3d|%p1%.3d|%p1% d|%p1%:#5x|%p1%x|%p1%X|%p1%o|%p1%#x|%p1%#o,\n"
    "\tsgr=%p1%p2%+%d %p1%p2%-%d %p1%p2%*%d %p1%p2%/%d %p1%p2%m%d %p1%p2%&%d %p1%p2%|%d %p1%p2%^%d "
    "%p1%~%d %p1%!%d,\n"
    "\tsgr0=%i%p1%d;%p2%d;%?%p1%t%?%p2%tA%eB%;%eC%;,\n"
    "\top=%'A'%c%p1%PA%gA%d%p2%Pb%gb%d%p1%p2%=%d%p1%p2%<%d%p1%p2%>%d%p1%p2%A%d%p1%p2%O%d%{66}%c,\n";

TEST(TerminfoOracle, EveryCodeExpandsAsTheLibraryHasIt) {
    const fs::path root = fs::path(testing::TempDir()) / ("terminfo_oracle_" + std::to_string(::getpid()));
    fs::create_directories(root);
    const struct Removal {
        fs::path path;
        ~Removal() { fs::remove_all(path); }
    } removal{root};
    std::ofstream(root / "codes.src") << every_code_source;
    const std::string compile =
        "tic -o '" + root.string() + "' '" + (root / "codes.src").string() + "' 2>/dev/null";
    if (std::system(compile.c_str()) != 0) GTEST_SKIP() << "the terminfo compiler tic is not installed";
    const Installed installed{root.string(), "oracle-codes", ""};
    std::ifstream file(root / "o" / "oracle-codes", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();

    const LibraryDescription library(installed);
    ASSERT_TRUE(library.loaded());
    const auto ours = read_terminfo_description(bytes.str());
    ASSERT_TRUE(ours.has_value());
    EXPECT_EQ(ours->number(runner::console::NumberCapability::Colors), 0x10000);
    expect_same_capabilities(*ours);
    const std::int32_t values[] = {-70000, -7, -1, 0, 1, 2, 7, 65, 255, 70000};
    for (const StringCapability tested :
         {StringCapability::Setaf, StringCapability::Setab, StringCapability::Sgr, StringCapability::Sgr0,
          StringCapability::Op}) {
        const auto capability = ours->string(tested);
        ASSERT_TRUE(capability.has_value());
        for (const std::int32_t first : values) {
            for (const std::int32_t second : values)
                expect_same_expansion(std::string(*capability), {first, second});
        }
    }
}

}  // namespace
