// Which elements of a definition parses reached: each command path (by its name and by each
// alias), each argument by the spelling used, each value source and each error kind. A parse
// records only when handed a Coverage, so a parse without one does nothing more than before.
#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arg_parser/arg_parser.hpp"

namespace arg_parser {

enum class ElementKind {
    Command,   // a command path, reached by its name (the root by being parsed at all)
    Alias,     // a command path reached by one of its aliases
    Argument,  // an argument by one spelling: "--long", "-s" or "positional"
    Value,     // where an argument's value came from: "given" or "default"
    Error,     // a kind of parse error, wherever it was raised
};

// "command", "alias", "argument", "value" or "error".
const char* element_kind_name(ElementKind kind);

// One element of a definition. `path` is the command's names from the root ("tasks group
// make"); `name` is the alias, the argument id or the error kind's name; `detail` the spelling
// or the value source. Error elements have no path.
struct CoverageElement {
    ElementKind kind = ElementKind::Command;
    std::string path;
    std::string name;
    std::string detail;
    bool hidden = false;  // a hidden command or alias

    std::string key() const;
};

// Every element of `root`, depth first in definition order, then every error kind.
std::vector<CoverageElement> coverage_elements(const Command& root);

// How an argument was reached.
enum class Spelling { Long, Short, Positional };
// Where a value came from.
enum class ValueSource { Given, Default };

// What one or more parses reached. Written only by the parse it is handed to: one recording per
// thread, merged afterwards by whoever owns them all. The parse names the definition's objects
// it matched; the keys are made here alone, the same way coverage_elements makes them.
class Coverage {
public:
    // `path` is the command's names from the root, as subcommand_path makes them.
    void command(std::string_view path);
    void alias(std::string_view path, std::string_view alias);
    void argument(std::string_view path, const Arg& arg, Spelling spelling);
    void value(std::string_view path, const Arg& arg, ValueSource source);
    void error(ErrorKind kind);
    static std::string subcommand_path(std::string_view parent, const Command& sub);

    bool reached(const CoverageElement& element) const;
    void merge(const Coverage& other);
    bool empty() const { return keys_.empty(); }
    // The keys recorded that are no element of `elements`: none, when the keys are made right.
    std::vector<std::string> outside(std::span<const CoverageElement> elements) const;

private:
    std::set<std::string, std::less<>> keys_;
};

// As parse(root, argv), recording into `coverage` what the parse reached; none: no recording.
[[nodiscard]] ParseOutcome parse(const Command& root, std::span<const std::string> argv, Coverage* coverage);

// A named recording: one check, one test, one run of a program.
struct NamedCoverage {
    std::string_view name;
    const Coverage* coverage = nullptr;
};

// The JSON document of every element of `root` with the names of the recordings that reached it,
// elements in coverage_elements order:
//   {"root": "tasks", "checks": [names], "paths": [every command path],
//    "elements": [{"kind": ..., "path": ..., ..., "checks": [names]}, ...],
//    "reached": count, "unreached": count,
//    "outside": [{"check": name, "key": ...}] only when a recording holds a key no element has}
std::string coverage_document(const Command& root, std::span<const NamedCoverage> recordings);

}  // namespace arg_parser
