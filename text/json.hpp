// JSON for every document the project writes or reads: the runner's event stream, the grammar
// coverage document and the table made from it. One writer places the brackets, commas and
// quotes; one reader takes a document apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace text {

// `bytes` between double quotes, escaped; invalid UTF-8 is first replaced by U+FFFD so the
// document stays readable JSON whatever a check printed.
void append_json_string(std::string& out, std::string_view bytes);
std::string json_string(std::string_view bytes);

// The shortest decimal that reads back as the same double, with no exponent ("0.0015", "2").
// Not a number and the infinities, which JSON cannot spell, are written as null.
void append_json_number(std::string& out, double value);

// Writes one JSON value, built from the outside in. A container is laid out on one line,
// `{ "a": 1, "b": [ 2, 3 ] }`, or with each member on a line of its own, indented by two spaces
// per level; an empty one is `{}` or `[]` either way. Keys and texts are escaped, so a caller
// only says what goes in which order: inside an object every value follows its key().
class JsonWriter {
public:
    enum class Layout { OneLine, LinePerMember };

    JsonWriter& begin_object(Layout layout = Layout::OneLine);
    JsonWriter& end_object();
    JsonWriter& begin_array(Layout layout = Layout::OneLine);
    JsonWriter& end_array();
    JsonWriter& key(std::string_view name);

    JsonWriter& string(std::string_view value);
    JsonWriter& number(std::uint64_t value);
    JsonWriter& number(double value);  // as append_json_number writes it
    JsonWriter& boolean(bool value);
    JsonWriter& null();

    // The text so far; a whole document once every container is closed.
    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    struct Open {
        char close;
        Layout layout;
        bool empty = true;
    };
    void before_value();
    JsonWriter& begin(char open, char close, Layout layout);
    JsonWriter& end();

    std::string out_;
    std::vector<Open> open_;
    bool after_key_ = false;
};

struct JsonMember;

// A value read from a document. A number keeps its spelling (as the document wrote it), a
// literal its word; texts are decoded, their bytes kept as the document had them.
struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    std::string text;  // a string's value, a number's spelling, "true", "false" or "null"
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  // in the document's order

    // The first member of that name, or null.
    const JsonValue* member(std::string_view name) const;
    bool is(Type wanted) const { return type == wanted; }
};

struct JsonMember {
    std::string name;
    JsonValue value;
};

struct JsonError {
    std::string reason;  // e.g. "expected ',' or '}' at byte 14"
};

// Deep enough for any document the programs write; deeper input is refused rather than allowed
// to exhaust the stack.
inline constexpr int json_max_depth = 32;

// RFC 8259 JSON, strictly: one value with only white space around it. Bytes of a string that
// are not UTF-8 are kept as they are, for the caller to show or refuse.
std::variant<JsonValue, JsonError> read_json(std::string_view document);

}  // namespace text
