// A text without the characters that surround it.
#pragma once

#include <string_view>

namespace text {

// Space, tab, line feed, carriage return, form feed and vertical tab.
inline constexpr std::string_view ascii_white_space = " \t\n\r\f\v";

// `text` without its leading and trailing characters from `characters`.
std::string_view trim(std::string_view text, std::string_view characters = ascii_white_space);

}  // namespace text
