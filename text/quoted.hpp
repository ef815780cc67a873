// The quoted form of a text: double quotes around it, with backslash and \u{...} escapes for
// characters a reader could not see or tell apart.
#pragma once

#include <string>
#include <string_view>

namespace text {

// `utf8` must be valid UTF-8 (decode_lossy first when unsure).
void append_quoted(std::string& out, std::string_view utf8);
std::string quoted(std::string_view utf8);

}  // namespace text
