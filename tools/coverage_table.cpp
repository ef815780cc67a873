#include "tools/coverage_table.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "text/utf8.hpp"

namespace tools {

namespace {

// Just enough JSON for the document: every value is read, only texts, lists and objects kept.
struct Json {
    enum class Type { Null, Bool, Number, Text, List, Object };
    Type type = Type::Null;
    std::string text;  // a text's value; a number's or a literal's spelling
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    const Json* member(std::string_view name) const {
        for (const auto& [key, value] : members) {
            if (key == name) return &value;
        }
        return nullptr;
    }
};

struct Malformed {
    std::string reason;
};

// Deep enough for any document the check program writes; deeper input is refused rather than
// allowed to exhaust the stack.
constexpr int max_depth = 32;

class JsonReader {
public:
    explicit JsonReader(std::string_view input) : input_(input) {}

    std::variant<Json, Malformed> read_document() {
        Json value;
        if (!read_value(value, 0)) return Malformed{failure_};
        skip_space();
        if (at_ < input_.size())
            return Malformed{"unexpected text after the document at byte " + std::to_string(at_)};
        return value;
    }

private:
    bool fail(std::string what) {
        if (failure_.empty()) failure_ = std::move(what) + " at byte " + std::to_string(at_);
        return false;
    }

    void skip_space() {
        while (at_ < input_.size() &&
               (input_[at_] == ' ' || input_[at_] == '\n' || input_[at_] == '\r' || input_[at_] == '\t')) {
            ++at_;
        }
    }

    bool consume(char c) {
        skip_space();
        if (at_ < input_.size() && input_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool read_value(Json& value, int depth) {
        if (depth > max_depth) return fail("nesting deeper than " + std::to_string(max_depth));
        skip_space();
        if (at_ == input_.size()) return fail("unexpected end of the document");
        const char c = input_[at_];
        if (c == '{') return read_object(value, depth);
        if (c == '[') return read_list(value, depth);
        if (c == '"') {
            value.type = Json::Type::Text;
            return read_text(value.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return read_number(value);
        for (const auto& [word, type] : {std::pair<std::string_view, Json::Type>{"true", Json::Type::Bool},
                                         {"false", Json::Type::Bool},
                                         {"null", Json::Type::Null}}) {
            if (input_.substr(at_, word.size()) == word) {
                at_ += word.size();
                value.type = type;
                value.text = std::string(word);
                return true;
            }
        }
        return fail("expected a JSON value");
    }

    bool read_object(Json& value, int depth) {
        value.type = Json::Type::Object;
        ++at_;
        if (consume('}')) return true;
        do {
            skip_space();
            std::string key;
            if (at_ == input_.size() || input_[at_] != '"') return fail("expected a member name");
            if (!read_text(key)) return false;
            if (!consume(':')) return fail("expected ':'");
            Json member;
            if (!read_value(member, depth + 1)) return false;
            value.members.emplace_back(std::move(key), std::move(member));
        } while (consume(','));
        return consume('}') || fail("expected ',' or '}'");
    }

    bool read_list(Json& value, int depth) {
        value.type = Json::Type::List;
        ++at_;
        if (consume(']')) return true;
        do {
            Json item;
            if (!read_value(item, depth + 1)) return false;
            value.items.push_back(std::move(item));
        } while (consume(','));
        return consume(']') || fail("expected ',' or ']'");
    }

    bool read_number(Json& value) {
        value.type = Json::Type::Number;
        const std::size_t start = at_;
        if (input_[at_] == '-') ++at_;
        std::size_t digits = 0;
        while (at_ < input_.size() &&
               std::string_view("0123456789.eE+-").find(input_[at_]) != std::string_view::npos) {
            ++at_;
            ++digits;
        }
        if (digits == 0) return fail("expected a number");
        value.text = std::string(input_.substr(start, at_ - start));
        return true;
    }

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
            if (!low || *low < 0xDC00 || *low >= 0xE000) return fail("a lone surrogate");
            *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
        } else if (*code >= 0xDC00 && *code < 0xE000) {
            return fail("a lone surrogate");
        }
        text::append_utf8(out, static_cast<char32_t>(*code));
        return true;
    }

    bool read_text(std::string& out) {
        ++at_;
        while (at_ < input_.size()) {
            const char c = input_[at_++];
            if (c == '"') return true;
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

struct Row {
    std::string kind;
    std::string path;
    std::string element;
    std::vector<std::string> checks;
};

std::optional<std::string> text_member(const Json& object, std::string_view name) {
    const Json* value = object.member(name);
    if (!value || value->type != Json::Type::Text) return std::nullopt;
    return value->text;
}

// What names the element within its command: the alias, the argument and its spelling, the
// value and its source, the error kind.
std::string element_text(const Json& element) {
    std::string text;
    for (const char* field : {"alias", "id", "error", "spelling", "source"}) {
        if (auto value = text_member(element, field)) text += (text.empty() ? "" : " ") + *value;
    }
    const Json* hidden = element.member("hidden");
    if (hidden && hidden->type == Json::Type::Bool && hidden->text == "true") {
        text += text.empty() ? "(hidden)" : " (hidden)";
    }
    return text;
}

std::variant<std::vector<Row>, Malformed> rows_of(const Json& document) {
    if (document.type != Json::Type::Object) return Malformed{"the document is not a JSON object"};
    const Json* elements = document.member("elements");
    if (!elements || elements->type != Json::Type::List)
        return Malformed{"the document has no \"elements\" list"};
    std::vector<Row> rows;
    for (std::size_t i = 0; i < elements->items.size(); ++i) {
        const Json& element = elements->items[i];
        const std::string where = "element " + std::to_string(i + 1);
        if (element.type != Json::Type::Object) return Malformed{where + " is not an object"};
        Row row;
        const auto kind = text_member(element, "kind");
        if (!kind) return Malformed{where + " has no \"kind\" text"};
        row.kind = *kind;
        if (element.member("path") && !text_member(element, "path")) {
            return Malformed{where + " has a \"path\" that is not a text"};
        }
        row.path = text_member(element, "path").value_or("");
        row.element = element_text(element);
        const Json* checks = element.member("checks");
        if (!checks || checks->type != Json::Type::List) return Malformed{where + " has no \"checks\" list"};
        for (const Json& check : checks->items) {
            if (check.type != Json::Type::Text) return Malformed{where + " names a check that is not a text"};
            row.checks.push_back(check.text);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string padded(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

}  // namespace

int print_coverage_table(std::string_view document, std::ostream& out, std::ostream& err) {
    auto parsed = JsonReader(document).read_document();
    if (auto* bad = std::get_if<Malformed>(&parsed)) {
        err << "error: the coverage document is not JSON: " << bad->reason << "\n";
        return 1;
    }
    auto read = rows_of(std::get<Json>(parsed));
    if (auto* bad = std::get_if<Malformed>(&read)) {
        err << "error: not a grammar coverage document: " << bad->reason << "\n";
        return 1;
    }
    std::vector<Row>& rows = std::get<std::vector<Row>>(read);
    std::stable_partition(rows.begin(), rows.end(), [](const Row& row) { return row.checks.empty(); });
    const auto unreached = static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.checks.empty(); }));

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
    out << text;
    out.flush();
    return 0;
}

}  // namespace tools
