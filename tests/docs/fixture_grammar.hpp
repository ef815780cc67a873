// A grammar with every rule of the engine that `jay` does not use: a positional of two or three
// values before a trailing list, an option with a short letter only, a repeatable option, listed
// and hidden aliases, a hidden subcommand, and values that are paths.
#pragma once

#include <filesystem>
#include <string>

#include "arg_parser/arg_parser.hpp"
#include "arg_parser/documents.hpp"
#include "tests/docs/shells.hpp"

namespace docs {

inline arg_parser::Command fixture_grammar() {
    using arg_parser::Action;
    using arg_parser::Arg;
    using arg_parser::Command;
    using arg_parser::ValueType;
    Command tool("fx");
    tool.about("A tool with every rule");
    tool.arg(Arg::option("tag", "tag").short_name('t').action(Action::Append).help("Tag it"));
    tool.arg(Arg::option("level", "").short_name('l').value_type(ValueType::U32).help("How loud"));
    tool.arg(Arg::flag("verbose", "verbose").short_name('v').help("Say more"));
    tool.arg(Arg::option("out", "out").path().help("Where to write"));
    Command& build = tool.add_subcommand("build");
    build.about("Build a target").alias("b").hidden_alias("mk");
    build.arg(Arg::positional("target").required());
    build.arg(Arg::positional("pair").values_per_occurrence(2, 3));
    build.arg(Arg::positional("rest").trailing().values_per_occurrence(1, arg_parser::unbounded));
    build.arg(Arg::option("jobs", "jobs").value_type(ValueType::U64));
    Command& copy = tool.add_subcommand("copy");
    copy.about("Copy a file");
    copy.arg(Arg::positional("from").path().required());
    copy.arg(Arg::positional("to").path());
    copy.arg(Arg::option("mode", "mode").short_name('m'));
    tool.add_subcommand("secret").hidden().about("Not for people");
    return tool;
}

// A fresh directory with the fixture's scripts where complete() looks for them.
inline std::string fixture_documents(const arg_parser::Command& tool) {
    const std::string dir = fresh_directory();
    const std::string name(tool.name());
    std::filesystem::create_directories(dir + "/bash");
    std::filesystem::create_directories(dir + "/zsh");
    std::filesystem::create_directories(dir + "/fish");
    e2e::write_file(dir + "/bash/" + name, arg_parser::bash_completion(tool));
    e2e::write_file(dir + "/zsh/_" + name, arg_parser::zsh_completion(tool));
    e2e::write_file(dir + "/fish/" + name + ".fish", arg_parser::fish_completion(tool));
    return dir;
}

}  // namespace docs
