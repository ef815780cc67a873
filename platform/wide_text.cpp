#include "platform/wide_text.hpp"

#include "text/utf8.hpp"

namespace platform {

std::u16string utf16_from_utf8(std::string_view utf8) {
    std::u16string out;
    text::for_each_code_point(text::decode_lossy(utf8), [&](char32_t c) {
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    });
    return out;
}

std::string utf8_from_utf16(std::u16string_view utf16) {
    constexpr char32_t replacement = 0xFFFD;
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] < 0xE000) {
            text::append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            text::append_utf8(out, replacement);  // a lone surrogate
        } else {
            text::append_utf8(out, unit);
        }
    }
    return out;
}

}  // namespace platform
