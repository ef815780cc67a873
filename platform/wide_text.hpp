// UTF-8 to and from the UTF-16 of the Windows calls. Pure functions, tested on every system.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Invalid input becomes U+FFFD, never a refusal: names and arguments must always arrive.
std::u16string utf16_from_utf8(std::string_view utf8);
std::string utf8_from_utf16(std::u16string_view utf16);

}  // namespace platform
