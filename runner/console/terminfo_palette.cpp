#include "runner/console/terminfo_palette.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "runner/console/terminfo_library.hpp"
#include "text/utf8.hpp"

namespace runner::console {
namespace {

namespace fs = std::filesystem;

constexpr const char* default_terminfo_directory = "/usr/share/terminfo";

bool path_exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

char32_t first_code_point(std::string_view utf8) {
    char32_t first = 0;
    bool seen = false;
    text::for_each_code_point(utf8, [&](char32_t code_point) {
        if (!seen) first = code_point;
        seen = true;
    });
    return first;
}

std::string lower_hex(char32_t code_point) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(code_point));
    return digits;
}

// The library reads only the letter layout (first byte of the name). A description found
// under another sub-directory is handed to it through a private directory of that layout,
// holding a link to the found file, removed once read.
class LetterLayoutLink {
public:
    LetterLayoutLink(std::string_view name, const std::string& file) {
#ifdef _WIN32
        (void)name;
        (void)file;
#else
        std::error_code error;
        const fs::path target = fs::absolute(file, error);
        if (error) return;
        std::string pattern = (fs::temp_directory_path(error) / "cli_parse-terminfo-XXXXXX").string();
        if (error || ::mkdtemp(pattern.data()) == nullptr) return;
        directory_ = pattern;
        const fs::path letter = fs::path(directory_) / std::string(1, name.front());
        if (!fs::create_directory(letter, error) || error) return;
        fs::create_symlink(target, letter / std::string(name), error);
        ready_ = !error;
#endif
    }
    ~LetterLayoutLink() {
        if (directory_.empty()) return;
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }
    LetterLayoutLink(const LetterLayoutLink&) = delete;
    LetterLayoutLink& operator=(const LetterLayoutLink&) = delete;

    bool ready() const { return ready_; }
    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
    bool ready_ = false;
};

}  // namespace

std::vector<std::string> terminfo_search_directories(const TerminalEnv& env) {
    std::vector<std::string> directories;
    if (env.terminfo) directories.push_back(*env.terminfo);
    if (env.terminfo_dirs) {
        std::string_view rest = *env.terminfo_dirs;
        while (true) {
            const auto colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            directories.emplace_back(entry.empty() ? default_terminfo_directory : entry);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
        return directories;
    }
    if (env.home && !env.home->empty()) directories.push_back((fs::path(*env.home) / ".terminfo").string());
    for (const char* system : {"/etc/terminfo", "/lib/terminfo", default_terminfo_directory,
                               "/boot/system/data/terminfo"}) {
        directories.emplace_back(system);
    }
    return directories;
}

std::optional<TerminfoEntry> find_terminfo_entry(std::string_view name, const TerminalEnv& env) {
    // A name with a path separator would reach outside the database; the library refuses it too.
    if (name.empty() || name.find('/') != std::string_view::npos || !text::is_valid_utf8(name)) {
        return std::nullopt;
    }
    const char32_t first = first_code_point(name);
    std::string letter;
    text::append_utf8(letter, first);
    for (const std::string& directory : terminfo_search_directories(env)) {
        if (!path_exists(directory)) continue;
        for (const std::string& sub_directory : {letter, lower_hex(first)}) {
            const fs::path file = fs::path(directory) / sub_directory / std::string(name);
            if (path_exists(file)) return TerminfoEntry{directory, sub_directory, file.string()};
        }
    }
    return std::nullopt;
}

std::optional<EscapeSequences> terminfo_colours(std::string_view name, const TerminfoEntry& entry) {
    if (entry.sub_directory == std::string(1, name.front())) {
        return terminfo_library::load_colours(std::string(name), entry.directory);
    }
    const LetterLayoutLink link(name, entry.file);
    if (!link.ready()) return std::nullopt;
    return terminfo_library::load_colours(std::string(name), link.directory());
}

EscapeSequences mintty_colours() {
    EscapeSequences sequences;
    for (const Tone tone : {Tone::Ok, Tone::Failed, Tone::Ignored, Tone::Bench}) {
        sequences.set[static_cast<std::size_t>(tone)] = "\x1b[3" + std::to_string(palette_number(tone)) + "m";
    }
    sequences.reset = "\x1b[0m";
    return sequences;
}

}  // namespace runner::console
