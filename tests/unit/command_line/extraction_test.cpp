// The extraction called directly with hand-made parse results: the paths no argument vector
// can reach through the real grammar.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "command_line/grammar.hpp"
#include "command_line/model.hpp"
#include "command_line/rendering.hpp"

namespace command_line {
namespace {

using arg_parser::ErrorKind;
using arg_parser::Matches;

// Builds parse results by hand, turns them into command values with the `from_parse_results`
// functions, and compares the outcome as one line of text: either the rendered command or "error:
// " plus the message. Most tests nest a `Matches` under a subcommand name with `with_subcommand`
// and flatten the result with `outcome_of`, while `kind_of` checks the error category separately.
// The last test takes its input from the real grammar instead: for each subcommand it fills in
// every defined argument, derives the expected rendering from the same definitions, and so ties
// grammar, reads and rendering together.
Matches with_subcommand(std::string name, Matches sub = {}) {
    Matches results;
    results.set_subcommand(std::move(name), std::move(sub));
    return results;
}

template <class T>
std::string outcome_of(const Extracted<T>& outcome) {
    // The error case has to be handled first, because the `std::get` calls below throw if the
    // variant holds an error.
    if (const auto* error = std::get_if<arg_parser::Error>(&outcome)) return "error: " + error->message();
    if constexpr (std::is_same_v<T, Cli>) {
        const Cli& cli = std::get<Cli>(outcome);
        // `Cli` alone can succeed without a command, so that state gets its own text instead of a
        // dereference of an empty optional.
        return cli.command ? rendered(*cli.command) : "no command";
    } else {
        return rendered(std::get<T>(outcome));
    }
}

template <class T>
ErrorKind kind_of(const Extracted<T>& outcome) {
    // Works only on a failed outcome: if a command was extracted, `std::get` throws
    // `std::bad_variant_access` and the test fails there.
    return std::get<arg_parser::Error>(outcome).kind();
}

TEST(Extraction, ErrorsWhenTheSubcommandIsMissingOrUnknown) {
    Matches none;
    const auto top = Commands::from_parse_results(none);
    EXPECT_EQ(outcome_of(top), "error: a subcommand is required but one was not provided");
    EXPECT_EQ(kind_of(top), ErrorKind::MissingSubcommand);

    Matches foobar = with_subcommand("foobar");
    const auto unknown = Commands::from_parse_results(foobar);
    EXPECT_EQ(outcome_of(unknown), "error: the subcommand 'foobar' wasn't recognized");
    EXPECT_EQ(kind_of(unknown), ErrorKind::UnknownSubcommand);

    // The nested `live` level must report a missing or unknown name in the same words and with the
    // same kinds as the top level.
    Matches live_none;
    const auto live = LiveCommands::from_parse_results(live_none);
    EXPECT_EQ(outcome_of(live), "error: a subcommand is required but one was not provided");
    EXPECT_EQ(kind_of(live), ErrorKind::MissingSubcommand);

    Matches pulse = with_subcommand("pulse");
    const auto live_unknown = LiveCommands::from_parse_results(pulse);
    EXPECT_EQ(outcome_of(live_unknown), "error: the subcommand 'pulse' wasn't recognized");
    EXPECT_EQ(kind_of(live_unknown), ErrorKind::UnknownSubcommand);
}

// Reads run in field order and stop at the first gap, so the message names one argument even when
// several are absent.
TEST(Extraction, NamesTheFirstMissingRequiredFieldInFieldOrder) {
    struct Row {
        Matches results;
        std::string expected;
    };
    // The three `setup` rows fix the order together: with only `id` given, `mode` is reported;
    // with nothing given, `id` is reported, so `id` is read first; with only `mode` given, it is
    // `id` again. The `_psyche-wrapper` row leaves the gap in the middle: `self_id` and `period`
    // are read, then `gen` stops the reads although `session_name` is present.
    Row rows[] = {
        {with_subcommand("setup", Matches().add_value("id", "x")),
         "error: the following required argument was not provided: mode"},
        {with_subcommand("setup"), "error: the following required argument was not provided: id"},
        {with_subcommand("setup", Matches().add_value("mode", "wait")),
         "error: the following required argument was not provided: id"},
        // `mode` missing ends the reads, so the wrongly typed `timeout` after it is never read.
        {with_subcommand("poll", Matches().add_value("id", "x").add_value("timeout", "not a number")),
         "error: the following required argument was not provided: mode"},
        {with_subcommand("_psyche-wrapper", Matches()
                                                .add_value("self_id", "me")
                                                .add_value("period", std::uint64_t{30})
                                                .add_value("session_name", "s")),
         "error: the following required argument was not provided: gen"},
        {with_subcommand("live", with_subcommand("timed-pulse", Matches().add_value("self_id", "me"))),
         "error: the following required argument was not provided: time_spec"},
        {with_subcommand("live", with_subcommand("stop")),
         "error: the following required argument was not provided: all"},
        {with_subcommand("live"), "error: a subcommand is required but one was not provided"},
        // Optional fields and lists read absent as None and [].
        {with_subcommand("send", Matches().add_value("target", "t").add_value("deferred", false)),
         R"(Send { target: "t", from: None, reply_to: None, deferred: false })"},
        {with_subcommand("live", with_subcommand("amend-signoff", Matches().add_value("self_id", "q"))),
         R"(Live { command: AmendSignoff { self_id: "q", message: [] } })"},
    };
    // Binds by non-const reference, so extraction works on the row's own `Matches`; each row is
    // used once.
    for (auto& [results, expected] : rows) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(outcome_of(Commands::from_parse_results(results)), expected);
    }
}

TEST(Extraction, AWronglyTypedValueIsADefectNotAnError) {
    // `id` is stored as the number 7 although the command reads it as text. That is a disagreement
    // between the definition and the reading code, not something a user typed, so it is thrown and
    // not returned as an `Error`.
    Matches results =
        with_subcommand("setup", Matches().add_value("id", std::uint64_t{7}).add_value("mode", "m"));
    try {
        (void)Commands::from_parse_results(results);
        // Reached only if extraction returns normally; an exception of another type passes the
        // handler below and is reported by the test framework.
        FAIL() << "no failure raised";
    } catch (const arg_parser::DefinitionMismatch& failure) {
        // Only the start of the message is compared, which leaves the detail after the argument's
        // name free to change.
        EXPECT_TRUE(
            std::string_view(failure.what()).starts_with("Mismatch between definition and access of `id`. "))
            << failure.what();
    }
}

// `Commands` turns both of these cases into errors, whereas `Cli` treats the command as optional
// and succeeds with it empty.
TEST(Extraction, CliHasNoCommandForAMissingOrUnknownSubcommand) {
    Matches none;
    EXPECT_EQ(outcome_of(Cli::from_parse_results(none)), "no command");
    Matches foobar = with_subcommand("foobar");
    EXPECT_EQ(outcome_of(Cli::from_parse_results(foobar)), "no command");
    // A known name goes through the command's own reads, errors included.
    Matches setup = with_subcommand("setup", Matches().add_value("id", "x"));
    EXPECT_EQ(outcome_of(Cli::from_parse_results(setup)),
              "error: the following required argument was not provided: mode");
    // A command without fields renders as its bare variant name, with no braces.
    Matches whoami = with_subcommand("whoami");
    EXPECT_EQ(outcome_of(Cli::from_parse_results(whoami)), "Whoami");
}

TEST(Extraction, KnowsExactlyThePrimaryNames) {
    for (const char* name : {"setup",
                             "poll",
                             "send",
                             "ring",
                             "list",
                             "whoami",
                             "stop",
                             "cleanup-session",
                             "gsd-setup",
                             "reboot",
                             "signoff",
                             "stash",
                             "reply",
                             "session-resume",
                             "plugin-session-start",
                             "live",
                             "hook-subagent-start",
                             "hook-subagent-stop",
                             "list-working",
                             "_psyche-wrapper",
                             "_spine-wrapper",
                             "_touch-wrapper",
                             "hook-check",
                             "hook-idle",
                             "hook-prompt",
                             "doctor",
                             "_echo-commune"}) {
        EXPECT_TRUE(Commands::knows_name(name)) << name;
    }
    // Near misses that must be refused: the aliases `deliver` and `ask`, wrong case, a trailing
    // blank, the prefix `set`, a lost leading underscore, the empty string, the built-in `help`,
    // and `start`, which exists only below `live`.
    for (const char* name :
         {"deliver", "ask", "Setup", "setup ", "set", "echo-commune", "", "help", "start"}) {
        EXPECT_FALSE(Commands::knows_name(name)) << name;
    }
}

// Results holding a value for every argument `command` defines, of the type the argument
// stores (each text is the id itself), with the fields the model must render from them when it
// reads each one under the argument's id, in the grammar's order.
struct EveryArgument {
    Matches results;
    std::string fields;  // " { id: value, ... }", or empty
};

// Builds input and expected text in the same pass over the arguments, so the two cannot drift
// apart. A `reboot` command, with its one optional text argument `id`, gives the fields ` { id:
// Some("id") }`.
EveryArgument every_argument_of(const arg_parser::Command& command) {
    EveryArgument every;
    for (const arg_parser::Arg& arg : command.args()) {
        const std::string id(arg.id());
        std::string value;
        // The stored C++ type must match the argument's value type exactly, since a read with
        // another type raises a definition mismatch. A new value type needs a case here, or
        // nothing is stored and the expected text stays blank.
        switch (arg.value_type()) {
            case arg_parser::ValueType::Text:
                // Using the id as the value makes two text arguments distinguishable, so reading
                // one in place of the other changes the rendering.
                every.results.add_value(id, id);
                value = "\"" + id + "\"";
                break;
            case arg_parser::ValueType::U64:
                every.results.add_value(id, std::uint64_t{64});
                value = "64";
                break;
            case arg_parser::ValueType::U32:
                every.results.add_value(id, std::uint32_t{32});
                value = "32";
                break;
            case arg_parser::ValueType::Bool:
                every.results.add_value(id, true);
                value = "true";
                break;
        }
        // An argument that is required, has a default or is a plain flag has a value after every
        // parse, so its field is not optional and renders bare.
        const bool always_given = arg.is_required() || arg.default_value() || !arg.takes_value();
        // Lists are tested before optionality because an optional list is still a list: `message`
        // renders as `["message"]`, never as `Some(...)`.
        if (arg.is_list()) {
            value = "[" + value + "]";
        } else if (!always_given) {
            value = "Some(" + value + ")";
        }
        // The first field opens the brace and later ones add a comma, so a command without
        // arguments keeps an empty string here and gets no closing brace below.
        every.fields += (every.fields.empty() ? " { " : ", ") + id + ": " + value;
    }
    if (!every.fields.empty()) every.fields += " }";
    return every;
}

// "_psyche-wrapper" -> "PsycheWrapper".
std::string variant_name(std::string_view subcommand) {
    std::string name;
    // Starts true so that the first letter is capitalised; a leading underscore merely sets it
    // again and adds no character.
    bool word_start = true;
    for (const char c : subcommand) {
        if (c == '-' || c == '_') {
            word_start = true;
        } else {
            // The cast to `unsigned char` is needed because `std::toupper` is undefined for
            // negative `char` values.
            name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            word_start = false;
        }
    }
    return name;
}

// A name or id the grammar and the reads spell differently, a field read with the wrong type or
// in another order, or an argument nobody reads: each shows as a rendering that differs (or a
// definition mismatch raised).
TEST(Extraction, ReadsEveryArgumentOfTheGrammarUnderItsOwnIdInOrder) {
    // Kept in a local because the loops below hold references into it.
    const arg_parser::Command root = build_root_command();
    for (const arg_parser::Command& sub : root.subcommands()) {
        const std::string name(sub.name());
        SCOPED_TRACE(name);
        EXPECT_TRUE(Commands::knows_name(name));
        // `live` carries its fields one level down, so its subcommands are tested through nested
        // matches instead.
        if (name != "live") {
            EveryArgument every = every_argument_of(sub);
            // Only `results` is moved out; `every.fields` is still intact for the comparison that
            // follows.
            Matches results = with_subcommand(name, std::move(every.results));
            EXPECT_EQ(outcome_of(Commands::from_parse_results(results)), variant_name(name) + every.fields);
            continue;
        }
        for (const arg_parser::Command& live_sub : sub.subcommands()) {
            const std::string live_name(live_sub.name());
            SCOPED_TRACE(live_name);
            EveryArgument every = every_argument_of(live_sub);
            Matches results = with_subcommand("live", with_subcommand(live_name, std::move(every.results)));
            // For `timed-pulse` the expected text is `Live { command: TimedPulse { self_id:
            // "self_id", time_spec: "time_spec", message: ["message"] } }`.
            EXPECT_EQ(outcome_of(Commands::from_parse_results(results)),
                      "Live { command: " + variant_name(live_name) + every.fields + " }");
        }
    }
}

}  // namespace
}  // namespace command_line
