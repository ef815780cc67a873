// Texts as JSON strings, for every document the project writes in JSON.
#pragma once

#include <string>
#include <string_view>

namespace text {

// `bytes` between double quotes, escaped; invalid UTF-8 is first replaced by U+FFFD so the
// document stays readable JSON whatever a check printed.
void append_json_string(std::string& out, std::string_view bytes);
std::string json_string(std::string_view bytes);

}  // namespace text
