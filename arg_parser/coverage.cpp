#include "arg_parser/coverage.hpp"

#include "arg_parser/command_tree.hpp"
#include "text/json_string.hpp"

namespace arg_parser {

namespace {

constexpr char separator = '\x1f';  // never part of a name the document shows apart

std::string element_key(ElementKind kind, std::string_view path, std::string_view name,
                        std::string_view detail) {
    std::string key;
    key.reserve(4 + path.size() + name.size() + detail.size());
    key += static_cast<char>('0' + static_cast<int>(kind));
    key += separator;
    key += path;
    key += separator;
    key += name;
    key += separator;
    key += detail;
    return key;
}

std::string spelling_detail(const Arg& arg, Spelling spelling) {
    switch (spelling) {
        case Spelling::Long:
            return "--" + std::string(arg.long_name());
        case Spelling::Short:
            return std::string{'-', arg.short_letter().value_or('?')};
        case Spelling::Positional:
            break;
    }
    return "positional";
}

const char* source_detail(ValueSource source) {
    return source == ValueSource::Given ? "given" : "default";
}

// Each command path's own elements, in the order of the one walk of the definition.
void add_command(const tree::Node& node, std::vector<CoverageElement>& out) {
    const Command& command = *node.command;
    const std::string& path = node.path_text;
    out.push_back({ElementKind::Command, path, {}, {}, command.is_hidden()});
    for (const Alias& alias : command.aliases()) {
        out.push_back({ElementKind::Alias, path, std::string(alias.name), {}, alias.hidden});
    }
    for (const Arg& arg : command.args()) {
        const std::string id(arg.id());
        if (arg.is_positional()) {
            out.push_back({ElementKind::Argument, path, id, spelling_detail(arg, Spelling::Positional)});
        } else {
            if (!arg.long_name().empty()) {
                out.push_back({ElementKind::Argument, path, id, spelling_detail(arg, Spelling::Long)});
            }
            if (arg.short_letter()) {
                out.push_back({ElementKind::Argument, path, id, spelling_detail(arg, Spelling::Short)});
            }
        }
        out.push_back({ElementKind::Value, path, id, source_detail(ValueSource::Given)});
        if (arg.default_value())
            out.push_back({ElementKind::Value, path, id, source_detail(ValueSource::Default)});
    }
}

void append_field(std::string& out, std::string_view name, std::string_view value) {
    out += ", ";
    text::append_json_string(out, name);
    out += ": ";
    text::append_json_string(out, value);
}

void append_names(std::string& out, const std::vector<std::string_view>& names) {
    out += '[';
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        text::append_json_string(out, names[i]);
    }
    out += ']';
}

const char* detail_field(ElementKind kind) {
    return kind == ElementKind::Argument ? "spelling" : "source";
}

const char* name_field(ElementKind kind) {
    switch (kind) {
        case ElementKind::Alias:
            return "alias";
        case ElementKind::Error:
            return "error";
        default:
            return "id";
    }
}

}  // namespace

const char* element_kind_name(ElementKind kind) {
    switch (kind) {
        case ElementKind::Command:
            return "command";
        case ElementKind::Alias:
            return "alias";
        case ElementKind::Argument:
            return "argument";
        case ElementKind::Value:
            return "value";
        case ElementKind::Error:
            return "error";
    }
    return "element";
}

std::string CoverageElement::key() const {
    return element_key(kind, path, name, detail);
}

std::vector<CoverageElement> coverage_elements(const Command& root) {
    std::vector<CoverageElement> elements;
    for (const tree::Node& node : tree::walk(root)) add_command(node, elements);
    for (const ErrorKind kind : all_error_kinds)
        elements.push_back({ElementKind::Error, {}, kind_name(kind), {}});
    return elements;
}

void Coverage::command(std::string_view path) {
    keys_.insert(element_key(ElementKind::Command, path, {}, {}));
}

void Coverage::alias(std::string_view path, std::string_view alias) {
    keys_.insert(element_key(ElementKind::Alias, path, alias, {}));
}

void Coverage::argument(std::string_view path, const Arg& arg, Spelling spelling) {
    keys_.insert(element_key(ElementKind::Argument, path, arg.id(), spelling_detail(arg, spelling)));
}

void Coverage::value(std::string_view path, const Arg& arg, ValueSource source) {
    keys_.insert(element_key(ElementKind::Value, path, arg.id(), source_detail(source)));
}

void Coverage::error(ErrorKind kind) {
    keys_.insert(element_key(ElementKind::Error, {}, kind_name(kind), {}));
}

std::string Coverage::subcommand_path(std::string_view parent, const Command& sub) {
    std::string path(parent);
    path += ' ';
    path += sub.name();
    return path;
}

std::vector<std::string> Coverage::outside(std::span<const CoverageElement> elements) const {
    std::set<std::string, std::less<>> known;
    for (const CoverageElement& element : elements) known.insert(element.key());
    std::vector<std::string> out;
    for (const std::string& key : keys_) {
        if (!known.contains(key)) out.push_back(key);
    }
    return out;
}

bool Coverage::reached(const CoverageElement& element) const {
    return keys_.contains(element.key());
}

void Coverage::merge(const Coverage& other) {
    keys_.insert(other.keys_.begin(), other.keys_.end());
}

std::string coverage_document(const Command& root, std::span<const NamedCoverage> recordings) {
    const std::vector<CoverageElement> elements = coverage_elements(root);
    std::string out = "{\"root\": ";
    text::append_json_string(out, root.name());
    out += ",\n \"checks\": ";
    std::vector<std::string_view> names;
    for (const NamedCoverage& recording : recordings) names.push_back(recording.name);
    append_names(out, names);
    out += ",\n \"paths\": [";
    bool first = true;
    for (const CoverageElement& element : elements) {
        if (element.kind != ElementKind::Command) continue;
        out += first ? "" : ", ";
        first = false;
        text::append_json_string(out, element.path);
    }
    out += "],\n \"elements\": [";
    std::size_t reached = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const CoverageElement& element = elements[i];
        out += i ? ",\n  " : "\n  ";
        out += "{\"kind\": ";
        text::append_json_string(out, element_kind_name(element.kind));
        if (element.kind != ElementKind::Error) append_field(out, "path", element.path);
        if (!element.name.empty()) append_field(out, name_field(element.kind), element.name);
        if (!element.detail.empty()) append_field(out, detail_field(element.kind), element.detail);
        if (element.kind == ElementKind::Command || element.kind == ElementKind::Alias) {
            out += element.hidden ? ", \"hidden\": true" : ", \"hidden\": false";
        }
        names.clear();
        for (const NamedCoverage& recording : recordings) {
            if (recording.coverage && recording.coverage->reached(element)) names.push_back(recording.name);
        }
        if (!names.empty()) ++reached;
        out += ", \"checks\": ";
        append_names(out, names);
        out += '}';
    }
    out += "\n ],\n \"reached\": " + std::to_string(reached) +
           ",\n \"unreached\": " + std::to_string(elements.size() - reached) + "}\n";
    return out;
}

}  // namespace arg_parser
