// UTF-8 helpers shared by the engine, the model rendering and the runner.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

bool is_valid_utf8(std::string_view bytes);

// Bytes of the sequence that `lead` starts, as its high bits announce: 1 for ASCII, 2 to 4 for a
// lead byte (0xF0 and above: 4), 0 for a continuation byte. Whether the sequence is valid is
// is_valid_utf8's to say.
constexpr std::size_t utf8_sequence_length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Every invalid sequence replaced by U+FFFD, as a reader of lossy output expects.
std::string decode_lossy(std::string_view bytes);

// Calls `visit(code_point)` for each code point of valid UTF-8 text.
template <class Visit>
void for_each_code_point(std::string_view utf8, Visit&& visit);

void append_utf8(std::string& out, char32_t code_point);

}  // namespace text

#include "text/utf8_impl.hpp"
