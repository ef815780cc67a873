// A small grammar of the engine's own tests, built fresh for every parse, and a compact
// description of what a parse yields.
#pragma once

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "arg_parser/arg_parser.hpp"
#include "text/quoted.hpp"

namespace arg_parser_test {

// Names, help strings, defaults and the order of declarations here are repeated word for word in
// the expected texts of the tests, so a change to the grammar has to be carried into the help,
// usage, message and describe() rows that show it.
inline arg_parser::Command build_tasks_command() {
    using arg_parser::Action, arg_parser::Arg, arg_parser::ArgGroup, arg_parser::Command,
        arg_parser::ValueType;
    return Command("tasks")
        .about("Keep a list of tasks")
        .help_when_empty()
        .group(ArgGroup("Tasks").multiple())
        .subcommand(Command("add")
                        .about("Add a task")
                        .alias("create")
                        .hidden_alias("new")
                        .group(ArgGroup("Add").member("title").member("owner").multiple())
                        .arg(Arg::positional("title").required())
                        .arg(Arg::positional("owner").default_value("me"))
                        .arg(Arg::option("priority", "priority")
                                 .short_name('p')
                                 .value_type(ValueType::U32)
                                 .help("Higher runs first"))
                        .arg(Arg::option("due", "due").value_type(ValueType::U64).default_value("500"))
                        .arg(Arg::option("tag", "tag").action(Action::Append))
                        .arg(Arg::flag("urgent", "urgent").short_name('u').help("Put it on top"))
                        .arg(Arg::flag("quiet", "quiet").short_name('q')))
        .subcommand(Command("note")
                        .about("Attach a note to a task")
                        .arg(Arg::positional("id").required())
                        .arg(Arg::positional("words")
                                 .action(Action::Append)
                                 .values_per_occurrence(1, arg_parser::unbounded)
                                 .trailing())
                        .arg(Arg::flag("pin", "pin")))
        .subcommand(
            Command("_purge").about("Hidden: forget every task").hidden().arg(Arg::flag("force", "force")))
        .subcommand(
            Command("group")
                .about("Work with groups")
                .help_when_empty()
                .subcommand_required()
                .arg(Arg::flag("verbose", "verbose"))
                .subcommand(Command("make").about("Make a group").arg(Arg::positional("name").required()))
                .subcommand(Command("list").about("List the groups")));
}

// argv includes the program name as its first word, so the words to be matched start at index 1.
inline arg_parser::ParseOutcome parse_tasks(const std::vector<std::string>& argv) {
    return arg_parser::parse(build_tasks_command(), argv);
}

// Text comes out quoted and a number carries its width, so a 7 stored as u32 reads "u32:7" and
// cannot pass for the u64 "u64:7" in a comparison.
inline std::string describe(const arg_parser::StoredValue& value) {
    // The overloads take the exact types, so a bool is printed as true or false and is not
    // converted to a number.
    struct {
        std::string operator()(const std::string& text) const { return text::quoted(text); }
        std::string operator()(std::uint64_t number) const { return "u64:" + std::to_string(number); }
        std::string operator()(std::uint32_t number) const { return "u32:" + std::to_string(number); }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    } visitor;
    return std::visit(visitor, value);
}

// "add(due=u64:500 title=\"x\" ...)": ids sorted, so a row does not depend on word order.
inline std::string describe(const arg_parser::Matches& matches) {
    std::vector<std::string_view> ids = matches.ids();
    // Only the local vector of views is reordered; the matches stay as they are.
    std::sort(ids.begin(), ids.end());
    std::string out;
    for (std::string_view id : ids) {
        out += (out.empty() ? "" : " ") + std::string(id) + "=";
        // The unchecked dereference relies on values_of finding a list for an id that ids() has
        // just returned.
        const auto& values = *matches.values_of(id);
        // Several values share one id and keep their stored order: "b" then "a" under tag gives
        // tag="b","a".
        for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + describe(values[i]);
    }
    // The subcommand follows the sorted ids and is described by recursion, so `tasks group
    // --verbose make g1` gives group(verbose=true make(name="g1")). The program name does not
    // appear, since the outermost call starts from an empty string.
    if (const auto name = matches.subcommand_name()) {
        out += (out.empty() ? "" : " ") + std::string(*name) + "(" + describe(*matches.subcommand_matches()) +
               ")";
    }
    return out;
}

inline std::string describe(const arg_parser::ParseOutcome& outcome) {
    // Testing for the error first means std::get below meets only matches and cannot throw. A
    // refused parse becomes text as well, so a test expecting matches shows the reason for the
    // refusal in its failure output.
    if (const auto* error = std::get_if<arg_parser::Error>(&outcome))
        return "error: " + error->render_diagnostic();
    return describe(std::get<arg_parser::Matches>(outcome));
}

}  // namespace arg_parser_test
