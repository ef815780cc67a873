// Arbitrary argument vectors through the whole path a check takes: grammar, parse, extraction,
// rendering. The input is split at NUL bytes into words after the program name "jay".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/extraction.hpp"
#include "command_line/rendering.hpp"
#include "text/utf8.hpp"

namespace {

std::vector<std::string> argument_vector(std::string_view input) {
    std::vector<std::string> words{"jay"};
    if (input.empty()) return words;
    std::size_t start = 0;
    for (std::size_t end; (end = input.find('\0', start)) != std::string_view::npos; start = end + 1) {
        words.emplace_back(input.substr(start, end - start));
    }
    words.emplace_back(input.substr(start));
    return words;
}

// A rendering is one line of valid UTF-8: a check message built from it must stay readable.
void require_one_readable_line(const std::string& text) {
    if (text.find('\n') != std::string::npos || !text::is_valid_utf8(text)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto words = argument_vector(std::string_view(reinterpret_cast<const char*>(data), size));
    const command_line::Extracted<command_line::Cli> outcome = command_line::parse_command_line(words);
    if (const auto* cli = std::get_if<command_line::Cli>(&outcome)) {
        if (cli->command) require_one_readable_line(command_line::rendered(*cli->command));
    } else {
        const auto& error = std::get<arg_parser::Error>(outcome);
        require_one_readable_line(error.render_diagnostic());
        (void)error.render_for_person();
    }
    return 0;
}
