// Which characters a quoted text shows as \u{...} rather than as themselves.
#pragma once

namespace text {

// True for Grapheme_Extend and for the general categories Cc, Cf, Cs, Co, Cn, Zl, Zp, and Zs
// other than U+0020; also for any value beyond U+10FFFF, which is no character at all.
bool is_unprintable(char32_t code_point);

}  // namespace text
