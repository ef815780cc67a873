// UTF-8 helpers shared by the engine, the model rendering and the runner.
#pragma once

#include <string>
#include <string_view>

namespace text {

bool is_valid_utf8(std::string_view bytes);

// Every invalid sequence replaced by U+FFFD, as a reader of lossy output expects.
std::string decode_lossy(std::string_view bytes);

// Calls `visit(code_point)` for each code point of valid UTF-8 text.
template <class Visit>
void for_each_code_point(std::string_view utf8, Visit&& visit);

void append_utf8(std::string& out, char32_t code_point);

}  // namespace text

#include "text/utf8_impl.hpp"
