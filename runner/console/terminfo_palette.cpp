/*
 * Finds a terminal's compiled description on disk and turns it into the sequences that an
 * EscapePalette writes. The environment gives the directories, these and the terminal's name give
 * the candidate files, and the first that can be read and parsed gives the description.
 * terminfo_colours then expands the capabilities once, so the sequences are ready before any text
 * is written. A step that fails gives an empty result, not an error. mintty_colours stands apart
 * and needs no file.
 */
#include "runner/console/terminfo_palette.hpp"

#include <cstdio>

#include "platform/terminfo_file.hpp"
#include "runner/terminfo/terminfo_expansion.hpp"
#include "text/utf8.hpp"

namespace runner::console {
namespace {

constexpr const char* default_terminfo_directory = "/usr/share/terminfo";

// Gives 0 for empty text; terminfo_candidate_files turns away an empty or malformed name before it
// calls this.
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

std::optional<std::string> expanded(std::string_view capability, std::int32_t first_parameter) {
    return expand_capability(capability, {first_parameter, 0, 0, 0, 0, 0, 0, 0, 0});
}

}  // namespace

std::vector<std::string> terminfo_search_directories(const TerminalEnv& env) {
    std::vector<std::string> directories;
    if (env.terminfo) directories.push_back(*env.terminfo);
    if (env.terminfo_dirs) {
        std::string_view rest = *env.terminfo_dirs;
        // The text after the last colon is an entry as well, so a doubled or trailing colon makes
        // an empty one: "/a::/b" gives /a, /usr/share/terminfo and /b.
        while (true) {
            const auto colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            directories.emplace_back(entry.empty() ? default_terminfo_directory : entry);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
        return directories;
    }
    if (env.home && !env.home->empty()) directories.push_back(*env.home + "/.terminfo");
    for (const char* system :
         {"/etc/terminfo", "/lib/terminfo", default_terminfo_directory, "/boot/system/data/terminfo"}) {
        directories.emplace_back(system);
    }
    return directories;
}

std::vector<std::string> terminfo_candidate_files(std::string_view name, const TerminalEnv& env) {
    // A path separator in the name would reach outside the database.
    if (name.empty() || name.find('/') != std::string_view::npos || !text::is_valid_utf8(name)) return {};
    const char32_t first = first_code_point(name);
    std::string letter;
    text::append_utf8(letter, first);
    std::vector<std::string> files;
    for (const std::string& directory : terminfo_search_directories(env)) {
        // The letter is the whole first character, not its first byte: a name that starts with é
        // is looked for under "é" and then "e9".
        for (const std::string& sub_directory : {letter, lower_hex(first)}) {
            files.push_back(directory + "/" + sub_directory + "/" + std::string(name));
        }
    }
    return files;
}

std::optional<TerminfoDescription> find_terminfo_description(std::string_view name, const TerminalEnv& env) {
    for (const std::string& file : terminfo_candidate_files(name, env)) {
        const auto bytes = platform::read_terminfo_file(file, max_terminfo_size);
        if (!bytes) continue;
        if (auto description = read_terminfo_description(*bytes)) return description;
    }
    return std::nullopt;
}

std::optional<EscapeSequences> terminfo_colours(const TerminfoDescription& description) {
    const auto setaf = description.string(StringCapability::Setaf);
    // setab is only tested for presence; its text is not used.
    if (!setaf || !description.string(StringCapability::Setab)) return std::nullopt;
    // Without a colour count each tone is skipped below and its sequence stays empty. With a count
    // of 4, red 1, green 2 and yellow 3 are set but cyan 6 is not.
    const std::int32_t colour_count = description.number(NumberCapability::Colors).value_or(0);
    EscapeSequences sequences;
    for (const Tone tone : {Tone::Ok, Tone::Failed, Tone::Ignored, Tone::Bench}) {
        const auto number = static_cast<std::int32_t>(palette_number(tone));
        if (number >= colour_count) continue;
        auto set = expanded(*setaf, number);
        if (!set) return std::nullopt;
        sequences.set[static_cast<std::size_t>(tone)] = std::move(*set);
    }
    for (const StringCapability reset :
         {StringCapability::Sgr0, StringCapability::Sgr, StringCapability::Op}) {
        const auto capability = description.string(reset);
        if (!capability) continue;
        auto sequence = expanded(*capability, 0);
        // A reset that is present but cannot be expanded ends the attempt, and the next in the
        // list is not tried. When none is present, the reset stays empty.
        if (!sequence) return std::nullopt;
        sequences.reset = std::move(*sequence);
        break;
    }
    return sequences;
}

EscapeSequences mintty_colours() {
    EscapeSequences sequences;
    for (const Tone tone : {Tone::Ok, Tone::Failed, Tone::Ignored, Tone::Bench}) {
        // Tone::Ok has number 2, which gives ESC "[32m".
        sequences.set[static_cast<std::size_t>(tone)] = "\x1b[3" + std::to_string(palette_number(tone)) + "m";
    }
    sequences.reset = "\x1b[0m";
    return sequences;
}

}  // namespace runner::console
