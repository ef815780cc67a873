// UTF-8 to and from the UTF-16 of the Windows calls. Pure functions, tested on every system.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A lone surrogate keeps its three-byte form (ED A0 80 for D800), which no UTF-8 check of ours
// accepts: an argument or variable holding one is judged exactly as invalid UTF-8 is on other
// systems, instead of arriving as a valid U+FFFD.
std::string utf8_from_utf16(std::u16string_view utf16);

// The inverse for names handed to the system: the three-byte form of a surrogate becomes that
// code unit again, so that a name read from the system opens the same file; any other invalid
// sequence becomes U+FFFD, never a refusal.
std::u16string utf16_from_utf8(std::string_view utf8);

}  // namespace platform
