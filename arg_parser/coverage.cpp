/*
 * Works out which parts of a command definition were reached, by comparing strings.
 * coverage_elements walks the definition and lists what can be reached, while the recording
 * methods of Coverage put what a parse did reach into keys_. Both sides build their keys through
 * element_key, and an element counts as reached when its key is in that set. coverage_document
 * joins the two as JSON. A change to how a path, name or detail is formed on one side has to be
 * matched on the other, or reached elements turn up as unreached.
 */
#include "arg_parser/coverage.hpp"

#include "arg_parser/command_tree.hpp"
#include "text/json.hpp"

namespace arg_parser {

namespace {

constexpr char separator = '\x1f';  // never part of a name the document shows apart

// An empty field still keeps its separator, so fields cannot shift into each other's place. An
// Argument under `tasks make` with id `jobs` and detail `--jobs` becomes `2`, `tasks make`, `jobs`
// and `--jobs`, joined by separators.
std::string element_key(ElementKind kind, std::string_view path, std::string_view name,
                        std::string_view detail) {
    std::string key;
    key.reserve(4 + path.size() + name.size() + detail.size());
    // One character is enough only while the enumerators stay within 0 to 9; they now run from 0
    // to 4.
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
            // Braces give a string of these two characters; parentheses would pick the count
            // constructor and repeat the letter 45 times, the ASCII code of '-'.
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
            // An option may lack a long name, since Arg::short_name alone clears the positional
            // flag. One with both `--jobs` and `-j` yields two Argument elements, reached
            // separately.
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

const char* detail_field(ElementKind kind) {
    return kind == ElementKind::Argument ? "spelling" : "source";
}

// Command falls under the default too, but its name is empty and coverage_document then writes no
// name field.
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

// The hidden flag stays out of the key, because the recording methods have no such field to match
// it with.
std::string CoverageElement::key() const {
    return element_key(kind, path, name, detail);
}

std::vector<CoverageElement> coverage_elements(const Command& root) {
    std::vector<CoverageElement> elements;
    for (const tree::Node& node : tree::walk(root)) add_command(node, elements);
    // Errors belong to no command, so each kind is listed once with an empty path, the same one
    // Coverage::error records.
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

// The id is the name and the spelling only the detail, so `--jobs` and `-j` share a name but not a
// key.
void Coverage::argument(std::string_view path, const Arg& arg, Spelling spelling) {
    keys_.insert(element_key(ElementKind::Argument, path, arg.id(), spelling_detail(arg, spelling)));
}

void Coverage::value(std::string_view path, const Arg& arg, ValueSource source) {
    keys_.insert(element_key(ElementKind::Value, path, arg.id(), source_detail(source)));
}

void Coverage::error(ErrorKind kind) {
    keys_.insert(element_key(ElementKind::Error, {}, kind_name(kind), {}));
}

// Appends the primary name even when an alias was typed: `tasks` with subcommand `make`, called as
// `m`, still gives `tasks make`.
std::string Coverage::subcommand_path(std::string_view parent, const Command& sub) {
    std::string path(parent);
    path += ' ';
    path += sub.name();
    return path;
}

std::vector<std::string> Coverage::outside(std::span<const CoverageElement> elements) const {
    // Built once per call, so each recorded key costs a lookup instead of a pass over the
    // elements. The result is sorted, as keys_ is.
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

namespace {

// A key a recording holds that no element has would otherwise vanish from the document and stay
// unreached for ever; the member is there only when such a key is.
void write_outside(text::JsonWriter& json, std::span<const CoverageElement> elements,
                   std::span<const NamedCoverage> recordings) {
    bool opened = false;
    for (const NamedCoverage& recording : recordings) {
        if (!recording.coverage) continue;
        // Taken by value so the separators can be swapped for a readable `|` without touching the
        // recording.
        for (std::string key : recording.coverage->outside(elements)) {
            for (char& c : key) c = c == separator ? '|' : c;
            // The flag spans all recordings, so they share one array, opened at the first stray
            // key and closed only if it was opened.
            if (!opened) json.key("outside").begin_array(text::JsonWriter::Layout::LinePerMember);
            opened = true;
            json.begin_object().key("check").string(recording.name).key("key").string(key).end_object();
        }
    }
    if (opened) json.end_array();
}

}  // namespace

std::string coverage_document(const Command& root, std::span<const NamedCoverage> recordings) {
    using Layout = text::JsonWriter::Layout;
    const std::vector<CoverageElement> elements = coverage_elements(root);
    text::JsonWriter json;
    json.begin_object(Layout::LinePerMember).key("root").string(root.name());
    json.key("checks").begin_array();
    // Names even a recording whose coverage is null; it then appears in no element's list.
    for (const NamedCoverage& recording : recordings) json.string(recording.name);
    json.end_array().key("paths").begin_array();
    for (const CoverageElement& element : elements) {
        if (element.kind == ElementKind::Command) json.string(element.path);
    }
    json.end_array().key("elements").begin_array(Layout::LinePerMember);
    std::size_t reached = 0;
    for (const CoverageElement& element : elements) {
        json.begin_object().key("kind").string(element_kind_name(element.kind));
        if (element.kind != ElementKind::Error) json.key("path").string(element.path);
        if (!element.name.empty()) json.key(name_field(element.kind)).string(element.name);
        if (!element.detail.empty()) json.key(detail_field(element.kind)).string(element.detail);
        if (element.kind == ElementKind::Command || element.kind == ElementKind::Alias) {
            json.key("hidden").boolean(element.hidden);
        }
        json.key("checks").begin_array();
        bool any = false;
        for (const NamedCoverage& recording : recordings) {
            if (recording.coverage && recording.coverage->reached(element)) {
                json.string(recording.name);
                any = true;
            }
        }
        // Counts an element once however many recordings reached it: of 12 elements with 9 reached
        // by at least one, the document reports 9 and 3.
        reached += any ? 1 : 0;
        json.end_array().end_object();
    }
    json.end_array();
    json.key("reached").number(static_cast<std::uint64_t>(reached));
    json.key("unreached").number(static_cast<std::uint64_t>(elements.size() - reached));
    // Has to come before end_object, since it adds a member to the root object while that is still
    // open.
    write_outside(json, elements, recordings);
    return json.end_object().take() + "\n";
}

}  // namespace arg_parser
