/*
 * Checks, repairs and encodes UTF-8. Validation and repair both step through the bytes by the
 * length of the valid sequence at each position; where that length is 0, is_valid_utf8() gives up,
 * while decode_lossy() writes one U+FFFD and skips the bad prefix.
 */
#include "text/utf8.hpp"

#include <cstdint>

namespace text {
namespace {

// Length of the valid sequence starting at `i`, or 0 when it is not valid UTF-8
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t valid_sequence_length(std::string_view bytes, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    // Includes the bounds check, so it must come before a direct byte(1): a sequence cut off by
    // the end of the input fails here.
    const auto is_continuation = [&](std::size_t k) {
        return i + k < bytes.size() && (byte(k) & 0xC0) == 0x80;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only encode values below 0x80, which fit in
    // one byte.
    if (lead >= 0xC2 && lead <= 0xDF) return is_continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!is_continuation(1) || !is_continuation(2)) return 0;
        if (lead == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
        if (lead == 0xED && byte(1) > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!is_continuation(1) || !is_continuation(2) || !is_continuation(3)) return 0;
        if (lead == 0xF0 && byte(1) < 0x90) return 0;  // overlong
        if (lead == 0xF4 && byte(1) > 0x8F) return 0;  // above U+10FFFF
        return 4;
    }
    // A stray continuation byte, or a lead that no valid sequence starts with.
    return 0;
}

// Bytes that an invalid sequence at `i` spans: the longest prefix of a possible sequence,
// so that one maximal bad prefix becomes one U+FFFD.
std::size_t invalid_prefix_length(std::string_view bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t expected = (lead >= 0xC2 && lead <= 0xDF)   ? 2
                           : (lead >= 0xE0 && lead <= 0xEF) ? 3
                           : (lead >= 0xF0 && lead <= 0xF4) ? 4
                                                            : 1;
    std::size_t length = 1;
    while (length < expected && i + length < bytes.size()) {
        const auto next = static_cast<unsigned char>(bytes[i + length]);
        // The second byte has the narrower limits that valid_sequence_length() applies, and the
        // two must agree. E0 80 stops at length 1, so 80 is judged anew; E2 82 41 gives 2 and
        // leaves the 41 to be read as A.
        unsigned char low = 0x80, high = 0xBF;
        if (length == 1) {
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        if (next < low || next > high) break;
        ++length;
    }
    // At least 1, which is what moves decode_lossy() forward.
    return length;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = valid_sequence_length(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string decode_lossy(std::string_view bytes) {
    std::string out;
    // Only a starting size: one bad byte can become three.
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = valid_sequence_length(bytes, i);
        if (length != 0) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out.append("\xEF\xBF\xBD");
            i += invalid_prefix_length(bytes, i);
        }
    }
    return out;
}

// Splits the code point into groups of six bits behind the lead byte: U+20AC becomes E2 82 AC. The
// value is not checked here, so the caller must rule out surrogates and values above U+10FFFF.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace text
