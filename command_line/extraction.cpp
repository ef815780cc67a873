/*
 * Turns argument texts into a Cli value or an error in three stages: build the grammar, let the
 * engine match the arguments against it, then read the resulting Matches into the model. The
 * reading goes through a table that pairs each subcommand name with a function; that function
 * takes the fields by id, and `live` descends one level further into LiveCommands. The ids and
 * number widths read here have to agree with those declared in the grammar. Errors travel back up
 * as values in the Extracted variants.
 */
#include "command_line/extraction.hpp"

#include <algorithm>
#include <array>

#include "arg_parser/coverage.hpp"
#include "command_line/field_reader.hpp"
#include "command_line/grammar.hpp"

namespace command_line {
namespace {

namespace c = commands;
using arg_parser::Matches;

// Fixes the union to Commands, so a table entry names just its variant. The qualified name on the
// right is needed: it finds the function template in command_line, while a plain `no_fields` would
// mean this variable.
template <class Variant>
constexpr auto no_fields = command_line::no_fields<Commands, Variant>;

// `live` has no fields of its own but a nested subcommand, so its reader hands the results to
// LiveCommands. An error from that level passes through unchanged; a success is wrapped twice, as
// Live and then as Commands.
Extracted<Commands> read_live(Matches& results) {
    Extracted<LiveCommands> command = LiveCommands::from_parse_results(results);
    if (auto* error = std::get_if<arg_parser::Error>(&command)) return std::move(*error);
    return Commands{c::Live{std::move(std::get<LiveCommands>(command))}};
}

// The 27 primary names in variant order, each with the reads of its fields in field order.
// Braced initialisers evaluate left to right, so the reads happen in the order written.
const std::array<NamedReader<Commands>, 27> top_level_readers{{
    {"setup",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::Setup{r.text("id"), r.text("mode")});
     }},
    {"poll",
     [](Matches& m) {
         FieldReader r(m);
         // `mode` and `timeout` are required reads because the grammar gives them defaults,
         // `listen` and 500. `pulse_interval` has no default, so its absence stays visible as an
         // empty optional.
         return r.finish<Commands>(c::Poll{r.text("id"), r.text("mode"), r.flag("setup"), r.flag("live"),
                                           r.flag("psyche"), r.u64("timeout"), r.optional_text("session_id"),
                                           r.optional_u64("pulse_interval")});
     }},
    {"send",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::Send{r.text("target"), r.optional_text("from"),
                                           r.optional_text("reply_to"), r.flag("deferred")});
     }},
    {"ring",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::Ring{r.text("target"), r.optional_text("from")});
     }},
    {"list",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::List{r.flag("online")});
     }},
    {"whoami", no_fields<c::Whoami>},
    {"stop",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::Stop{r.optional_text("id"), r.flag("all")});
     }},
    {"cleanup-session",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::CleanupSession{r.optional_text("session_id")});
     }},
    {"gsd-setup", no_fields<c::GsdSetup>},
    {"reboot",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::Reboot{r.optional_text("id")});
     }},
    {"signoff",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::Signoff{r.text("id"), r.optional_text("has_psyche")});
     }},
    {"stash",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::Stash{r.text("id"), r.optional_text("has_psyche")});
     }},
    {"reply",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::Reply{r.text("sender"), r.optional_text("my_id")});
     }},
    {"session-resume", no_fields<c::SessionResume>},
    {"plugin-session-start", no_fields<c::PluginSessionStart>},
    {"live", read_live},
    {"hook-subagent-start", no_fields<c::HookSubagentStart>},
    {"hook-subagent-stop", no_fields<c::HookSubagentStop>},
    {"list-working",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::ListWorking{r.optional_text("self_id")});
     }},
    {"_psyche-wrapper",
     [](Matches& m) {
         FieldReader r(m);
         // The reads must match the declared types: `gen` is U32 in the grammar, and reading it
         // with u64 would throw DefinitionMismatch.
         return r.finish<Commands>(
             c::PsycheWrapper{r.text("self_id"), r.u64("period"), r.u32("gen"), r.text("session_name")});
     }},
    {"_spine-wrapper",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::SpineWrapper{r.text("spine_id"), r.text("touch_id")});
     }},
    {"_touch-wrapper",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::TouchWrapper{r.text("spine_id"), r.text("touch_id")});
     }},
    {"hook-check", no_fields<c::HookCheck>},
    {"hook-idle", no_fields<c::HookIdle>},
    {"hook-prompt", no_fields<c::HookPrompt>},
    {"doctor",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(c::Doctor{r.flag("fix")});
     }},
    {"_echo-commune",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<Commands>(
             c::EchoCommune{r.text("session_uuid"), r.text("self_id"), r.text("psyche_id")});
     }},
}};

}  // namespace

arg_parser::Error missing_subcommand() {
    return {arg_parser::ErrorKind::MissingSubcommand, "a subcommand is required but one was not provided"};
}

arg_parser::Error unrecognized_subcommand(std::string_view name) {
    return {arg_parser::ErrorKind::UnknownSubcommand,
            "the subcommand '" + std::string(name) + "' wasn't recognized"};
}

// The message names the id as the grammar spells it: a missing `self_id` ends in `: self_id`, not
// in the value name SELF_ID.
arg_parser::Error missing_required_argument(std::string_view id) {
    return {arg_parser::ErrorKind::MissingRequiredArgument,
            "the following required argument was not provided: " + std::string(id)};
}

// Exact match against the table, which holds primary names only: `send` is known, its hidden alias
// `deliver` is not.
bool Commands::knows_name(std::string_view name) {
    return reader_named(top_level_readers, name) != nullptr;
}

// Strict counterpart of the Cli version: both a missing and an unknown subcommand are errors here.
Extracted<Commands> Commands::from_parse_results(Matches& results) {
    auto subcommand = results.take_subcommand();
    if (!subcommand) return missing_subcommand();
    return read_subcommand(top_level_readers, subcommand->first, subcommand->second);
}

Extracted<Cli> Cli::from_parse_results(Matches& results) {
    auto subcommand = results.take_subcommand();
    // No subcommand, or one the model does not know: a Cli without a command, not an error.
    if (!subcommand || !Commands::knows_name(subcommand->first)) return Cli{};
    // The name was checked above, so an error here comes from inside the subcommand: a missing
    // required field, or under `live` a missing or unknown nested name.
    Extracted<Commands> command = read_subcommand(top_level_readers, subcommand->first, subcommand->second);
    if (auto* error = std::get_if<arg_parser::Error>(&command)) return std::move(*error);
    return Cli{std::move(std::get<Commands>(command))};
}

Extracted<Cli> parse_command_line(std::span<const std::string> arguments) {
    return parse_command_line(arguments, nullptr);
}

Extracted<Cli> parse_command_line(std::span<const std::string> arguments, arg_parser::Coverage* coverage) {
    // Declared first so that it is destroyed last: the definition built below keeps its lists in
    // this buffer.
    ParseArena arena;
    const arg_parser::Command root = build_root_command(arena.get());
    arg_parser::ParseOutcome outcome = arg_parser::parse(root, arguments, coverage);
    // Errors found by the engine itself leave as they are; only extraction errors get the usage
    // added below.
    if (auto* error = std::get_if<arg_parser::Error>(&outcome)) return std::move(*error);
    Extracted<Cli> cli = Cli::from_parse_results(std::get<arg_parser::Matches>(outcome));
    // The first definition is still alive and holds about 16 of the arena's 20 KiB, so the second
    // one built here takes part of its memory from the heap. That happens on the error path only.
    if (auto* error = std::get_if<arg_parser::Error>(&cli)) {
        // A fresh definition, so the error carries the usage of the whole grammar.
        return std::move(*error).formatted_for(build_root_command(arena.get()));
    }
    return cli;
}

}  // namespace command_line
