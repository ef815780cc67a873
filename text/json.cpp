/*
 * Builds JSON text and parses it. JsonWriter keeps a stack of open containers; each value or key
 * first goes through before_value(), which places the comma, space or line break the innermost
 * container needs, and then appends its own text. Reader walks the input once with a single
 * cursor, by recursive descent, where a false return means that a reason has been recorded and the
 * whole read ends. The two share no state, and numbers that are read stay text.
 */
#include "text/json.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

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
    // Unsigned, because char may be signed and a byte from 0x80 up would then compare as below
    // 0x20.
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
    // Declared outside the branch because bytes may be a view of it until the loop below is done.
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

void append_json_number(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Fixed notation with no precision is the shortest round-trip form without an exponent.
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (error != std::errc{}) {
        out += "null";  // unreachable: every finite double fits the buffer
        return;
    }
    // to_chars writes no terminating zero, so the length comes from end.
    out.append(buffer.data(), end);
}

void JsonWriter::before_value() {
    // The key has already placed the separator, so its value adds nothing and only clears the
    // flag.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (open_.empty()) return;
    Open& open = open_.back();
    // The space after the opening bracket comes from here too, so a container that stays empty
    // gets none.
    if (open.layout == Layout::OneLine) {
        out_ += open.empty ? " " : ", ";
    } else {
        if (!open.empty) out_ += ',';
        out_ += '\n';
        // open_ counts this container as well: a member of the outermost one is indented by 2, one
        // a level deeper by 4.
        out_.append(2 * open_.size(), ' ');
    }
    open.empty = false;
}

JsonWriter& JsonWriter::begin(char open, char close, Layout layout) {
    // The separator belongs to the parent, so this must run before the push; afterwards the new
    // container would be taken for the innermost one.
    before_value();
    out_ += open;
    open_.push_back({close, layout});
    return *this;
}

// Both end_object() and end_array() come here: the bracket written is the one stored when the
// innermost container was opened.
JsonWriter& JsonWriter::end() {
    if (open_.empty()) return *this;  // nothing open: a caller's slip leaves the text as it is
    const Open open = open_.back();
    open_.pop_back();
    if (!open.empty) {
        if (open.layout == Layout::OneLine) {
            out_ += ' ';
        } else {
            out_ += '\n';
            // The container is already popped, so the bracket sits one level left of its members.
            out_.append(2 * open_.size(), ' ');
        }
    }
    out_ += open.close;
    return *this;
}

JsonWriter& JsonWriter::begin_object(Layout layout) {
    return begin('{', '}', layout);
}

JsonWriter& JsonWriter::end_object() {
    return end();
}

JsonWriter& JsonWriter::begin_array(Layout layout) {
    return begin('[', ']', layout);
}

JsonWriter& JsonWriter::end_array() {
    return end();
}

// The name takes the member's separator, and after_key_ keeps the value that follows on the same
// line.
JsonWriter& JsonWriter::key(std::string_view name) {
    before_value();
    append_json_string(out_, name);
    out_ += ": ";
    after_key_ = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view value) {
    before_value();
    append_json_string(out_, value);
    return *this;
}

JsonWriter& JsonWriter::number(std::uint64_t value) {
    before_value();
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::number(double value) {
    before_value();
    append_json_number(out_, value);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    before_value();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    before_value();
    out_ += "null";
    return *this;
}

// Scans in document order, so a repeated name yields its first value. The pointer refers into
// members and holds only until that vector changes or is destroyed.
const JsonValue* JsonValue::member(std::string_view name) const {
    for (const JsonMember& each : members) {
        if (each.name == name) return &each.value;
    }
    return nullptr;
}

namespace {

// Reads one document. at_ is the offset of the next unread byte and does not pass input_.size(),
// which the subtraction in hex4() relies on. input_ is a view, so the text must outlive the
// Reader; the tree it returns owns copies.
class Reader {
public:
    explicit Reader(std::string_view input) : input_(input) {}

    std::variant<JsonValue, JsonError> document() {
        JsonValue value;
        if (!read_value(value, 0)) return JsonError{failure_};
        // read_value() stops right after the value, so only white space may remain: "1 2" is
        // refused here.
        skip_space();
        if (at_ < input_.size()) {
            fail("unexpected text after the document");
            return JsonError{failure_};
        }
        return value;
    }

private:
    // Returns false so that callers can record a reason and leave in one statement. A reason
    // already set is kept, and the offset is where the cursor stands at the call.
    bool fail(std::string_view what) {
        if (failure_.empty()) failure_ = std::string(what) + " at byte " + std::to_string(at_);
        return false;
    }

    void skip_space() {
        while (at_ < input_.size() &&
               (input_[at_] == ' ' || input_[at_] == '\n' || input_[at_] == '\r' || input_[at_] == '\t')) {
            ++at_;
        }
    }

    // Skips white space even when c does not follow, so a false return may still have moved the
    // cursor.
    bool consume(char c) {
        skip_space();
        if (at_ < input_.size() && input_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool read_value(JsonValue& value, int depth) {
        // The outermost value has depth 0 and each container adds one, so a value inside 32
        // containers is read and one inside 33 is refused.
        if (depth > json_max_depth) return fail("nesting deeper than " + std::to_string(json_max_depth));
        skip_space();
        if (at_ == input_.size()) return fail("unexpected end of the document");
        const char c = input_[at_];
        if (c == '{') return read_object(value, depth);
        if (c == '[') return read_array(value, depth);
        if (c == '"') {
            value.type = JsonValue::Type::String;
            return read_string(value.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return read_number(value);
        for (const auto& [word, type] :
             {std::pair<std::string_view, JsonValue::Type>{"true", JsonValue::Type::Bool},
              {"false", JsonValue::Type::Bool},
              {"null", JsonValue::Type::Null}}) {
            // substr() stops at the end of the input, so a cut-off word does not match. "truex"
            // matches as true, and the leftover x is refused by whoever continues.
            if (input_.substr(at_, word.size()) == word) {
                at_ += word.size();
                value.type = type;
                value.text = std::string(word);
                return true;
            }
        }
        return fail("expected a JSON value");
    }

    bool read_object(JsonValue& value, int depth) {
        value.type = JsonValue::Type::Object;
        ++at_;
        // An empty object is accepted only here. After a comma the loop needs another name, so
        // {"a":1,} fails.
        if (consume('}')) return true;
        do {
            skip_space();
            std::string key;
            if (at_ == input_.size() || input_[at_] != '"') return fail("expected a member name");
            if (!read_string(key)) return false;
            if (!consume(':')) return fail("expected ':'");
            JsonValue member;
            if (!read_value(member, depth + 1)) return false;
            value.members.push_back({std::move(key), std::move(member)});
        } while (consume(','));
        return consume('}') || fail("expected ',' or '}'");
    }

    bool read_array(JsonValue& value, int depth) {
        value.type = JsonValue::Type::Array;
        ++at_;
        // As with objects, a comma must be followed by an item: [1,] fails in read_value() on the
        // bracket.
        if (consume(']')) return true;
        do {
            JsonValue item;
            if (!read_value(item, depth + 1)) return false;
            value.items.push_back(std::move(item));
        } while (consume(','));
        return consume(']') || fail("expected ',' or ']'");
    }

    bool digit() const { return at_ < input_.size() && input_[at_] >= '0' && input_[at_] <= '9'; }

    // At least one digit; false when there is none.
    bool digits() {
        if (!digit()) return false;
        while (digit()) ++at_;
        return true;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool read_number(JsonValue& value) {
        value.type = JsonValue::Type::Number;
        const std::size_t start = at_;
        if (input_[at_] == '-') ++at_;
        // A leading zero stands alone: in 012 the number ends after the 0, and the caller then
        // refuses the 1.
        if (at_ < input_.size() && input_[at_] == '0') {
            ++at_;
        } else if (!digits()) {
            return fail("expected a number");
        }
        if (at_ < input_.size() && input_[at_] == '.') {
            ++at_;
            if (!digits()) return fail("expected a digit after '.'");
        }
        if (at_ < input_.size() && (input_[at_] == 'e' || input_[at_] == 'E')) {
            ++at_;
            if (at_ < input_.size() && (input_[at_] == '+' || input_[at_] == '-')) ++at_;
            if (!digits()) return fail("expected a digit in the exponent");
        }
        value.text = std::string(input_.substr(start, at_ - start));
        return true;
    }

    // Shifts the code by four bits for each digit: 00e9 becomes 0xE, then 0xE9. A bad digit has
    // already been consumed when nullopt is returned.
    std::optional<std::uint32_t> hex4() {
        if (input_.size() - at_ < 4) return std::nullopt;
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = input_[at_++];
            code <<= 4;
            if (h >= '0' && h <= '9')
                code |= static_cast<std::uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                code |= static_cast<std::uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                code |= static_cast<std::uint32_t>(h - 'A' + 10);
            else
                return std::nullopt;
        }
        return code;
    }

    bool read_escape(std::string& out) {
        if (at_ == input_.size()) return fail("unfinished escape");
        const char c = input_[at_++];
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return fail("unknown escape");
        }
        std::optional<std::uint32_t> code = hex4();
        if (!code) return fail("expected four hexadecimal digits");
        if (*code >= 0xD800 && *code < 0xDC00) {
            std::optional<std::uint32_t> low;
            if (input_.substr(at_, 2) == "\\u") {
                at_ += 2;
                low = hex4();
            }
            // low is empty when no second escape follows or its digits are bad, so those cases end
            // here along with a second half out of range.
            if (!low || *low < 0xDC00 || *low >= 0xE000) return fail("a lone surrogate");
            *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
        } else if (*code >= 0xDC00 && *code < 0xE000) {
            return fail("a lone surrogate");
        }
        // Surrogates are gone by now, and a joined pair reaches U+10FFFF at most, so the code
        // encodes as valid UTF-8.
        append_utf8(out, static_cast<char32_t>(*code));
        return true;
    }

    // Entered with the cursor on the opening quote, which both callers have checked; decoded bytes
    // are appended to out.
    bool read_string(std::string& out) {
        ++at_;
        while (at_ < input_.size()) {
            const char c = input_[at_++];
            if (c == '"') return true;
            // Line breaks and tabs must be escaped inside a text. The cast keeps bytes from 0x80
            // up from looking negative.
            if (static_cast<unsigned char>(c) < 0x20) return fail("a control character in a text");
            if (c != '\\') {
                out += c;
            } else if (!read_escape(out)) {
                return false;
            }
        }
        return fail("unfinished text");
    }

    std::string_view input_;
    std::size_t at_ = 0;
    std::string failure_;
};

}  // namespace

std::variant<JsonValue, JsonError> read_json(std::string_view document) {
    return Reader(document).document();
}

}  // namespace text
