/*
 * Converts between UTF-8 and UTF-16, treating surrogates apart from other text. Towards UTF-16,
 * the input is split at each three-byte surrogate form: the run before it is decoded lossily, then
 * the surrogate is added as a single unit. Towards UTF-8, a high unit followed by a low one is
 * joined into one code point, and other units are encoded singly.
 */
#include "platform/wide_text.hpp"

#include "text/utf8.hpp"

namespace platform {
namespace {

// ED A0..BF 80..BF: a surrogate code unit in the three-byte form.
bool surrogate_form_at(std::string_view utf8, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[i + k]); };
    return i + 2 < utf8.size() && byte(0) == 0xED && byte(1) >= 0xA0 && byte(1) <= 0xBF && byte(2) >= 0x80 &&
           byte(2) <= 0xBF;
}

void append_utf16(std::u16string& out, std::string_view utf8) {
    text::for_each_code_point(text::decode_lossy(utf8), [&](char32_t c) {
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // U+1F600 leaves 0xF600: its upper bits, 0x3D, give D83D and its low ten, 0x200, give
            // DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    });
}

}  // namespace

std::u16string utf16_from_utf8(std::string_view utf8) {
    std::u16string out;
    std::size_t start = 0;  // the run not yet converted
    for (std::size_t i = 0; i < utf8.size();) {
        if (!surrogate_form_at(utf8, i)) {
            // Stepping by bytes cannot match inside a valid character, because ED is never a
            // continuation byte.
            ++i;
            continue;
        }
        append_utf16(out, utf8.substr(start, i - start));
        // For ED A0 80, 0x20 shifted left by 6 is 0x800, giving D800.
        out.push_back(static_cast<char16_t>(0xD000 | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                                            (static_cast<unsigned char>(utf8[i + 2]) & 0x3F)));
        i += 3;
        start = i;
    }
    append_utf16(out, utf8.substr(start));
    return out;
}

std::string utf8_from_utf16(std::u16string_view utf16) {
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] < 0xE000) {
            text::append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else {
            // A lone surrogate is written as the code unit it is: see the header.
            text::append_utf8(out, unit);
        }
    }
    return out;
}

}  // namespace platform
