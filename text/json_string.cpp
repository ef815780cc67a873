/*
 * Turns bytes into a quoted JSON string. Input that is not valid UTF-8 goes through decode_lossy()
 * first, then each byte is escaped or copied on its own, which works because the bytes of a
 * multi-byte character lie at 0x80 or above and so match no escape.
 */
#include "text/json_string.hpp"

#include "text/utf8.hpp"

namespace text {
namespace {

void append_escaped_byte(std::string& out, char byte) {
    switch (byte) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            break;
    }
    // Unsigned, so that bytes from 0x80 up do not compare as below 0x20 where char is signed.
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x20 || value == 0x7F) {
        constexpr std::string_view hex = "0123456789abcdef";
        out += "\\u00";
        out += hex[value >> 4];
        out += hex[value & 0x0F];
        return;
    }
    out += byte;  // every byte of a non-ASCII character is copied unchanged
}

}  // namespace

void append_json_string(std::string& out, std::string_view bytes) {
    // Holds the repaired text that bytes then views, so it must live until the loop ends.
    std::string decoded;
    if (!text::is_valid_utf8(bytes)) {
        decoded = text::decode_lossy(bytes);
        bytes = decoded;
    }
    out += '"';
    for (const char byte : bytes) append_escaped_byte(out, byte);
    out += '"';
}

std::string json_string(std::string_view bytes) {
    std::string out;
    append_json_string(out, bytes);
    return out;
}

}  // namespace text
