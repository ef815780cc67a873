/*
 * Turns a JSON coverage document into an aligned text table in three stages: the JSON is parsed,
 * its elements are checked and copied into rows, and the rows are ordered, measured and laid out.
 * Document text is escaped while the rows are built, so the widths are measured on what will be
 * printed. The first fault found ends the work with a message, and since the table is gathered in
 * one string, nothing reaches `out` for a refused document.
 */
#include "tools/coverage_table.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "text/json.hpp"
#include "text/unprintable.hpp"
#include "text/utf8.hpp"

namespace tools {

namespace {

using text::JsonValue;

struct Malformed {
    std::string reason;
};

// `prefix` and `value` in lowercase hexadecimal, at least two digits, in braces when asked.
void append_hex(std::string& out, std::string_view prefix, std::uint32_t value, bool braces) {
    constexpr std::string_view hex = "0123456789abcdef";
    std::string digits;
    // The loop body runs before the test, so 0 still yields a digit. Digits come out lowest first
    // and go in front: 0x1B gives "b", then "1b".
    do {
        digits.insert(digits.begin(), hex[value & 0x0F]);
        value >>= 4;
    } while (value != 0);
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    out += prefix;
    out += braces ? "{" + digits + "}" : digits;
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0.
std::size_t sequence_length(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes.front());
    const std::size_t length = text::utf8_sequence_length(lead);
    // A sequence cut off by the end of the text counts as malformed.
    if (length == 0 || length > bytes.size()) return 0;
    // Just the announced bytes are checked, so damage further on does not spoil a good character
    // here.
    return text::is_valid_utf8(bytes.substr(0, length)) ? length : 0;
}

// A document's text as it may reach a terminal: one line, no control character or escape
// sequence, every byte that is not UTF-8 shown as \xNN and every character a reader could not
// see as \u{...}.
std::string visible(std::string_view bytes) {
    std::string out;
    while (!bytes.empty()) {
        const std::size_t length = sequence_length(bytes);
        if (length == 0) {
            append_hex(out, "\\x", static_cast<unsigned char>(bytes.front()), false);
            // One byte is given up at a time, so a good character right after a bad byte is still
            // recognised: the bytes FF 41 become "\xffA".
            bytes.remove_prefix(1);
            continue;
        }
        const std::string_view character = bytes.substr(0, length);
        bytes.remove_prefix(length);
        // One well-formed sequence goes in, so the visitor runs once and may append `character`
        // whole instead of encoding `c` again.
        text::for_each_code_point(character, [&](char32_t c) {
            if (c == U'\n') {
                out += "\\n";
            } else if (c == U'\t') {
                out += "\\t";
            } else if (c == U'\r') {
                out += "\\r";
            } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || text::is_unprintable(c)) {
                append_hex(out, "\\u", static_cast<std::uint32_t>(c), true);
            } else {
                out += character;
            }
        });
    }
    return out;
}

// The texts are already escaped. An empty `checks` is what marks an element as unreached.
struct Row {
    std::string kind;
    std::string path;
    std::string element;
    std::vector<std::string> checks;
};

// A text member as it may be shown.
std::optional<std::string> text_member(const JsonValue& object, std::string_view name) {
    const JsonValue* value = object.member(name);
    // Absent and of another type look alike to the caller; `rows_of` has to ask `member` as well
    // to tell them apart for "path".
    if (!value || value->type != JsonValue::Type::String) return std::nullopt;
    return visible(value->text);
}

// What names the element within its command: the alias, the argument and its spelling, the
// value and its source, the error kind.
std::string element_text(const JsonValue& element) {
    std::string text;
    // The order here is the order in the cell, and a missing field leaves no gap: "id" `color`
    // with "source" `env` gives "color env".
    for (const char* field : {"alias", "id", "error", "spelling", "source"}) {
        if (auto value = text_member(element, field)) text += (text.empty() ? "" : " ") + *value;
    }
    const JsonValue* hidden = element.member("hidden");
    if (hidden && hidden->type == JsonValue::Type::Bool && hidden->text == "true") {
        text += text.empty() ? "(hidden)" : " (hidden)";
    }
    return text;
}

std::variant<std::vector<Row>, Malformed> rows_of(const JsonValue& document) {
    if (document.type != JsonValue::Type::Object) return Malformed{"the document is not a JSON object"};
    const JsonValue* elements = document.member("elements");
    if (!elements || elements->type != JsonValue::Type::Array)
        return Malformed{"the document has no \"elements\" list"};
    std::vector<Row> rows;
    for (std::size_t i = 0; i < elements->items.size(); ++i) {
        const JsonValue& element = elements->items[i];
        const std::string where = "element " + std::to_string(i + 1);
        if (element.type != JsonValue::Type::Object) return Malformed{where + " is not an object"};
        Row row;
        const auto kind = text_member(element, "kind");
        if (!kind) return Malformed{where + " has no \"kind\" text"};
        row.kind = *kind;
        // The path may be absent and is then shown empty, but one of another type is refused
        // rather than passed off as absent.
        if (element.member("path") && !text_member(element, "path")) {
            return Malformed{where + " has a \"path\" that is not a text"};
        }
        row.path = text_member(element, "path").value_or("");
        row.element = element_text(element);
        const JsonValue* checks = element.member("checks");
        // An empty list is accepted and means that no check reached the element; a missing list
        // must not be mistaken for that.
        if (!checks || checks->type != JsonValue::Type::Array)
            return Malformed{where + " has no \"checks\" list"};
        for (const JsonValue& check : checks->items) {
            if (check.type != JsonValue::Type::String)
                return Malformed{where + " names a check that is not a text"};
            row.checks.push_back(visible(check.text));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string padded(const std::string& text, std::size_t width) {
    // Text already as wide as the column is returned unchanged; the test keeps the unsigned
    // subtraction from wrapping round.
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

}  // namespace

int print_coverage_table(std::string_view document, std::ostream& out, std::ostream& err) {
    auto parsed = text::read_json(document);
    if (auto* bad = std::get_if<text::JsonError>(&parsed)) {
        err << "error: the coverage document is not JSON: " << visible(bad->reason) << "\n";
        return 1;
    }
    auto read = rows_of(std::get<JsonValue>(parsed));
    if (auto* bad = std::get_if<Malformed>(&read)) {
        err << "error: not a grammar coverage document: " << visible(bad->reason) << "\n";
        return 1;
    }
    std::vector<Row>& rows = std::get<std::vector<Row>>(read);
    // Unreached rows move to the front; the stable form keeps the document's order inside both
    // groups.
    std::stable_partition(rows.begin(), rows.end(), [](const Row& row) { return row.checks.empty(); });
    const auto unreached = static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.checks.empty(); }));

    // The starting widths are the lengths of "KIND", "PATH" and "ELEMENT", so a column is never
    // narrower than its heading.
    std::size_t kind_width = 4;
    std::size_t path_width = 4;
    std::size_t element_width = 7;
    for (const Row& row : rows) {
        kind_width = std::max(kind_width, row.kind.size());
        path_width = std::max(path_width, row.path.size());
        element_width = std::max(element_width, row.element.size());
    }
    std::string text =
        std::to_string(rows.size()) + " elements, " + std::to_string(unreached) + " reached by no check\n\n";
    // Headings and rows share this layout, so the widths must be final before its first call.
    auto line = [&](const std::string& kind, const std::string& path, const std::string& element,
                    const std::string& checks) {
        std::string row = padded(kind, kind_width) + "  " + padded(path, path_width) + "  " +
                          padded(element, element_width) + "  " + checks;
        while (!row.empty() && row.back() == ' ') row.pop_back();
        text += row + "\n";
    };
    line("KIND", "PATH", "ELEMENT", "CHECKS");
    for (const Row& row : rows) {
        std::string checks = row.checks.empty() ? "-" : std::to_string(row.checks.size()) + ":";
        for (const std::string& check : row.checks) checks += " " + check;
        line(row.kind, row.path, row.element, checks);
    }
    // A failed write does not change the returned 0; the caller has to test the stream, as the
    // coverage mode of jay-docs does.
    out << text;
    out.flush();
    return 0;
}

}  // namespace tools
