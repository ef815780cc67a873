#include "text/quoted.hpp"

#include <cstdio>

#include "text/unprintable.hpp"
#include "text/utf8.hpp"

namespace text {
namespace {

void append_hex_escape(std::string& out, char32_t c) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(c));
    out += "\\u{";
    out += digits;
    out += '}';
}

}  // namespace

void append_quoted(std::string& out, std::string_view utf8) {
    out.push_back('"');
    for_each_code_point(utf8, [&](char32_t c) {
        switch (c) {
            case U'\0':
                out += "\\0";
                return;
            case U'\t':
                out += "\\t";
                return;
            case U'\n':
                out += "\\n";
                return;
            case U'\r':
                out += "\\r";
                return;
            case U'\\':
                out += "\\\\";
                return;
            case U'"':
                out += "\\\"";
                return;
            default:
                break;
        }
        // Quote and backslash have returned above, so this range needs no escape and skips the
        // lookup.
        if (c >= 0x20 && c <= 0x7E) {
            out.push_back(static_cast<char>(c));
        } else if (is_unprintable(c)) {
            append_hex_escape(out, c);
        } else {
            append_utf8(out, c);
        }
    });
    out.push_back('"');
}

std::string quoted(std::string_view utf8) {
    std::string out;
    append_quoted(out, utf8);
    return out;
}

}  // namespace text
