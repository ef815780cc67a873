// Checks of a greeter's command line, built on the installed runner and argument parser: the
// runner reads this program's own command line, so `greeter_checks --list`, filters, formats and
// exit statuses work as they do for cli_parse.
#include <array>
#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <variant>
#include <vector>

#include "arg_parser/arg_parser.hpp"
#include "runner/execution/assertions.hpp"
#include "runner/runner.hpp"

namespace {

// The default argument is evaluated where `here()` is called, so the line and column are those of
// the calling assertion, not of this function.
runner::FailureLocation here(std::source_location where = std::source_location::current()) {
    return {"greeter_checks.cpp", static_cast<std::uint32_t>(where.line()),
            static_cast<std::uint32_t>(where.column())};
}

arg_parser::Command build_greeter_command() {
    using arg_parser::Arg, arg_parser::Command;
    return Command("greeter").subcommand_required().subcommand(
        Command("greet").about("Say hello").arg(Arg::positional("name").required()));
}

// Takes the words a user would type after the program name and puts that name in front, as in
// `argv`: {"greet", "Ann"} becomes {"greeter", "greet", "Ann"}. The command is built afresh for
// each call.
arg_parser::ParseOutcome parse(std::vector<std::string> words) {
    words.insert(words.begin(), "greeter");
    return arg_parser::parse(build_greeter_command(), words);
}

runner::BodyOutcome greet_takes_a_name() {
    auto outcome = parse({"greet", "Ann"});
    auto* matches = std::get_if<arg_parser::Matches>(&outcome);
    // `matches` is null when the outcome holds something other than `Matches`, so this assertion
    // must stay ahead of the dereference below.
    runner::assert_pattern(matches != nullptr, "the command line parses", here());
    auto greet = matches->take_subcommand();
    // `greet` is tested before `->` reads it, and the lines after rely on it holding a value.
    runner::assert_pattern(greet && greet->first == "greet", "greet is matched", here());
    const std::string name = greet->second.take_text("name").value_or("");
    runner::assert_equal(
        name, std::string("Ann"), [](const std::string& text) { return text; }, here());
    return {};
}

runner::BodyOutcome unknown_subcommand_is_refused() {
    const auto outcome = parse({"wave"});
    const auto* error = std::get_if<arg_parser::Error>(&outcome);
    // The null test comes first, so `kind()` is not called when the outcome holds no `Error`.
    runner::assert_pattern(error != nullptr && error->kind() == arg_parser::ErrorKind::UnknownSubcommand,
                           "matches!(outcome, Err(UnknownSubcommand))", here());
    return {};
}

// Fills in a descriptor for a check that is neither ignored nor expected to fail. The span covers
// the name as if it began at column 1: `greet_takes_a_name` has 18 characters, so `end_col` is 19.
// `line` is that of the registry entry, where `__LINE__` is expanded, not that of the function
// body.
constexpr runner::CheckDescriptor check(std::string_view name, runner::CheckFn body, std::uint64_t line) {
    return {.name = name,
            .ignore = false,
            .ignore_message = std::nullopt,
            .source_path = "greeter_checks.cpp",
            .start_line = line,
            .start_col = 1,
            .end_line = line,
            .end_col = 1 + name.size(),
            .should_fail = {},
            .compile_fail = false,
            .compile_only = false,
            .kind = runner::CheckKind::Integration,
            .body = {runner::BodyKind::Check, body, nullptr}};
}

// In ascending order of name, as the runner expects a registry.
constexpr std::array registry{
    check("greet_takes_a_name", greet_takes_a_name, __LINE__),
    check("unknown_subcommand_is_refused", unknown_subcommand_is_refused, __LINE__),
};

}  // namespace

int main(int argc, char** argv) {
    runner::run_registry(registry, argc, argv);
    return 0;
}
