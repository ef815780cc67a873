#include "runner/console/terminfo_library.hpp"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

// Last: these headers define a macro for every capability name.
#include <curses.h>
#include <term.h>

namespace runner::console::terminfo_library {
namespace {

void set_process_variable(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
    _putenv_s(name, value ? value->c_str() : "");
#else
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
#endif
}

// The library looks in TERMINFO before anywhere else, so pointing it at the directory where
// the description was found makes it read exactly that entry; the old value comes back after.
class TerminfoPointedAt {
public:
    explicit TerminfoPointedAt(const std::string& directory) {
        if (const char* old = std::getenv("TERMINFO")) saved_ = std::string(old);
        set_process_variable("TERMINFO", directory);
    }
    ~TerminfoPointedAt() { set_process_variable("TERMINFO", saved_); }
    TerminfoPointedAt(const TerminfoPointedAt&) = delete;
    TerminfoPointedAt& operator=(const TerminfoPointedAt&) = delete;

private:
    std::optional<std::string> saved_;
};

std::optional<std::string> string_capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
    return std::string(value);
}

// Nine parameters whatever the capability uses, so the library never reads past the list.
std::string expand(const std::string& capability, int first) {
    const char* expanded = tiparm(capability.c_str(), first, 0, 0, 0, 0, 0, 0, 0, 0);
    return expanded == nullptr ? std::string() : std::string(expanded);
}

std::optional<EscapeSequences> colours_of_current_terminal() {
    const auto setaf = string_capability("setaf");
    if (!setaf || !string_capability("setab")) return std::nullopt;
    const int colour_count = tigetnum("colors");
    EscapeSequences sequences;
    for (const Tone meaning : {Tone::Ok, Tone::Failed, Tone::Ignored, Tone::Bench}) {
        const int number = static_cast<int>(palette_number(meaning));
        if (number < colour_count) sequences.set[static_cast<std::size_t>(meaning)] = expand(*setaf, number);
    }
    for (const char* reset : {"sgr0", "sgr", "op"}) {
        if (const auto capability = string_capability(reset)) {
            sequences.reset = expand(*capability, 0);
            break;
        }
    }
    return sequences;
}

}  // namespace

std::optional<EscapeSequences> load_colours(const std::string& name, const std::string& directory) {
    std::optional<EscapeSequences> colours;
    {
        const TerminfoPointedAt pointed(directory);
        int status = 0;
        if (setupterm(name.c_str(), 1, &status) != OK) return std::nullopt;
    }
    colours = colours_of_current_terminal();
    del_curterm(cur_term);
    return colours;
}

}  // namespace runner::console::terminfo_library
