// What `jay` command lines mean: argument words -> rendering of the command, or the kind of
// parse error. The rows follow the grammar's notable cases, top level first, then `live`.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "command_line/extraction.hpp"
#include "command_line/rendering.hpp"

namespace command_line {
namespace {

using arg_parser::ErrorKind;

// Runs whole command lines through `parse_command_line` and checks each against a table row that
// holds the words and either the exact rendering of the command or the kind of error.
// `expect_outcomes` adds the program name, parses, and lets `matches` decide; the two `describe`
// overloads are used to explain a failed row. Unlike tests that feed extraction directly, these
// cover the grammar as well, including defaults, aliases, option syntax and number ranges. New
// cases normally need only a new row.
struct Row {
    std::vector<std::string> words;  // after "jay"
    // The type held selects the check: a string asks for a successful parse with that rendering,
    // an `ErrorKind` asks for a failure of that kind.
    std::variant<std::string, ErrorKind> expected;
};

// Used for the failure message and, in the last test, as the compared text itself, so a parsed
// command must come out as its plain rendering.
std::string describe(const Extracted<Cli>& outcome) {
    if (const auto* cli = std::get_if<Cli>(&outcome)) {
        return cli->command ? rendered(*cli->command) : "(no command)";
    }
    // The kind is printed as its enum number, in the same form as the overload below prints an
    // expected kind, so the two lines can be compared by eye; the diagnostic is added to tell what
    // was actually reported.
    return "error of kind " + std::to_string(static_cast<int>(std::get<arg_parser::Error>(outcome).kind())) +
           ": " + std::get<arg_parser::Error>(outcome).render_diagnostic();
}

std::string describe(const std::variant<std::string, ErrorKind>& expected) {
    if (const auto* rendering = std::get_if<std::string>(&expected)) return *rendering;
    return "error of kind " + std::to_string(static_cast<int>(std::get<ErrorKind>(expected)));
}

// Answers whether a row is met without throwing for either kind of outcome: a command where an
// error was expected gives false, and so does an error where a command was expected.
bool matches(const Extracted<Cli>& outcome, const std::variant<std::string, ErrorKind>& expected) {
    if (const auto* kind = std::get_if<ErrorKind>(&expected)) {
        const auto* error = std::get_if<arg_parser::Error>(&outcome);
        // Only the kind counts. The wording of a message can change without touching the tables.
        return error && error->kind() == *kind;
    }
    const auto* cli = std::get_if<Cli>(&outcome);
    // A parse that succeeds without any command matches no row, even though `describe` has a text
    // for it. The final `std::get` cannot throw, because the `ErrorKind` case has already
    // returned.
    return cli && cli->command && rendered(*cli->command) == std::get<std::string>(expected);
}

// The rest of a `Poll` rendering after its `id` when no options are given, closing brace included.
// The table below uses these strings while it is being initialised, and globals in one file are
// initialised from top to bottom, so they have to stay above it.
const std::string poll_defaults =
    R"(mode: "listen", setup: false, live: false, psyche: false, timeout: 500, session_id: None, pulse_interval: None })";
// Shared by the `send` and `deliver` rows, which shows that the alias yields the very same
// command.
const std::string send_from =
    R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: false })";
// Shared in the same way by `ring` and its alias `ask`.
const std::string ring_from = R"(Ring { target: "target", from: Some("from") })";

// Number rows sit on the limits: 18446744073709551615 is the largest 64-bit value and parses, one
// more is `InvalidNumber`; `gen` does the same at 4294967295 for 32 bits. An empty `--timeout`
// value is a bad number, while a missing one is `InvalidValue`. A word starting with a dash is
// taken for an option, so `-1` gives `UnknownArgument` and not a number error; a lone `-` is an
// ordinary value, and after `--` so is `-x`. Subcommand names need the exact case and the full
// word.
const Row top_level_rows[] = {
    {{"setup", "testid", "wait"}, R"(Setup { id: "testid", mode: "wait" })"},
    {{"setup", "testid"}, R"(Setup { id: "testid", mode: "listen" })"},
    {{"setup"}, ErrorKind::MissingRequiredArgument},
    {{"poll", "myid"}, R"(Poll { id: "myid", )" + poll_defaults},
    {{"poll", "myid", "listen", "--setup", "--live", "--psyche"},
     R"(Poll { id: "myid", mode: "listen", setup: true, live: true, psyche: true, timeout: 500, session_id: None, pulse_interval: None })"},
    {{"poll", "myid", "--session-id", "abc-123-uuid"},
     R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 500, session_id: Some("abc-123-uuid"), pulse_interval: None })"},
    {{"poll", "myid", "--timeout", "ten"}, ErrorKind::InvalidNumber},
    {{"poll", "myid", "--timeout", "18446744073709551616"}, ErrorKind::InvalidNumber},
    {{"poll", "myid", "--timeout", ""}, ErrorKind::InvalidNumber},
    {{"poll", "myid", "--timeout"}, ErrorKind::InvalidValue},
    {{"poll", "myid", "--timeout", "0"},
     R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 0, session_id: None, pulse_interval: None })"},
    {{"poll", "myid", "--timeout=42"},
     R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 42, session_id: None, pulse_interval: None })"},
    {{"poll", "myid", "--timeout", "+7"},
     R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 7, session_id: None, pulse_interval: None })"},
    {{"poll", "myid", "--timeout", "18446744073709551615"},
     R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 18446744073709551615, session_id: None, pulse_interval: None })"},
    {{"poll", "myid", "--pulse-interval", "30"},
     R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 500, session_id: None, pulse_interval: Some(30) })"},
    {{"send", "target", "from"}, send_from},
    {{"send", "target", "from", "--deferred"},
     R"(Send { target: "target", from: Some("from"), reply_to: None, deferred: true })"},
    {{"send", "target", "--reply-to", "myid"},
     R"(Send { target: "target", from: None, reply_to: Some("myid"), deferred: false })"},
    {{"send", "target"}, R"(Send { target: "target", from: None, reply_to: None, deferred: false })"},
    {{"send", "--deferred", "target"},
     R"(Send { target: "target", from: None, reply_to: None, deferred: true })"},
    {{"send", "target", "from", "extra"}, ErrorKind::UnexpectedValue},
    {{"deliver", "target", "from"}, send_from},
    {{"ask", "target", "from"}, ring_from},
    {{"ring", "target", "from"}, ring_from},
    {{"ring", "target"}, R"(Ring { target: "target", from: None })"},
    {{"list"}, "List { online: false }"},
    {{"list", "--online"}, "List { online: true }"},
    {{"stop", "myid"}, R"(Stop { id: Some("myid"), all: false })"},
    {{"stop", "--all"}, "Stop { id: None, all: true }"},
    {{"stop"}, "Stop { id: None, all: false }"},
    {{"stop", "myid", "--all"}, R"(Stop { id: Some("myid"), all: true })"},
    {{"stop", "-"}, R"(Stop { id: Some("-"), all: false })"},
    {{"stop", "--", "-x"}, R"(Stop { id: Some("-x"), all: false })"},
    {{"cleanup-session"}, "CleanupSession { session_id: None }"},
    {{"cleanup-session", "sess123"}, R"(CleanupSession { session_id: Some("sess123") })"},
    {{"reboot"}, "Reboot { id: None }"},
    {{"reboot", "myid"}, R"(Reboot { id: Some("myid") })"},
    {{"stash", "myid", "has_psyche"}, R"(Stash { id: "myid", has_psyche: Some("has_psyche") })"},
    {{"stash", "myid"}, R"(Stash { id: "myid", has_psyche: None })"},
    {{"signoff", "myid", "yes"}, R"(Signoff { id: "myid", has_psyche: Some("yes") })"},
    {{"reply", "sender", "myid"}, R"(Reply { sender: "sender", my_id: Some("myid") })"},
    {{"doctor"}, "Doctor { fix: false }"},
    {{"doctor", "--fix"}, "Doctor { fix: true }"},
    {{"gsd-setup"}, "GsdSetup"},
    {{"session-resume"}, "SessionResume"},
    {{"whoami"}, "Whoami"},
    {{"plugin-session-start"}, "PluginSessionStart"},
    {{"hook-subagent-start"}, "HookSubagentStart"},
    {{"hook-idle"}, "HookIdle"},
    {{"list-working", "me"}, R"(ListWorking { self_id: Some("me") })"},
    {{"foobar"}, ErrorKind::UnknownSubcommand},
    {{}, ErrorKind::HelpWhenEmpty},
    {{"_psyche-wrapper", "me", "30", "4294967295", "main"},
     R"(PsycheWrapper { self_id: "me", period: 30, gen: 4294967295, session_name: "main" })"},
    {{"_psyche-wrapper", "me", "30", "4294967296", "main"}, ErrorKind::InvalidNumber},
    {{"_psyche-wrapper", "me", "30", "-1", "main"}, ErrorKind::UnknownArgument},
    {{"_spine-wrapper", "s", "t"}, R"(SpineWrapper { spine_id: "s", touch_id: "t" })"},
    {{"_touch-wrapper", "s", "t"}, R"(TouchWrapper { spine_id: "s", touch_id: "t" })"},
    {{"_echo-commune", "u", "s", "p"}, R"(EchoCommune { session_uuid: "u", self_id: "s", psyche_id: "p" })"},
    {{"_echo-commune", "u", "s"}, ErrorKind::MissingRequiredArgument},
    {{"doctor", "--fix=yes"}, ErrorKind::UnexpectedValue},
    {{"reboot", "--id", "x"}, ErrorKind::UnknownArgument},
    {{"SEND", "target"}, ErrorKind::UnknownSubcommand},
    {{"set", "x"}, ErrorKind::UnknownSubcommand},
    {{"--version"}, ErrorKind::UnknownArgument},
    {{"help"}, ErrorKind::HelpRequested},
    {{"--help"}, ErrorKind::HelpRequested},
    {{"send", "-h"}, ErrorKind::HelpRequested},
    {{"signoff", "--help"}, ErrorKind::HelpRequested},
    {{"send", "a b"}, R"(Send { target: "a b", from: None, reply_to: None, deferred: false })"},
    {{"send", ""}, R"(Send { target: "", from: None, reply_to: None, deferred: false })"},
    {{"send", "\xc3\xa9\xe2\x9c\x93"},
     "Send { target: \"\xc3\xa9\xe2\x9c\x93\", from: None, reply_to: None, deferred: false }"},
    {{"send", "\xed\xa0\x80"}, ErrorKind::InvalidUtf8},  // an unpaired surrogate
    {{"send", "\xff"}, ErrorKind::InvalidUtf8},
};

// The rows for trailing lists show where options stop being recognised. In `context-save selfid
// summary --all` the list has begun with `summary`, so `--all` becomes its second item. In
// `context-save selfid --all` the list has not begun, and `--all` is rejected as an unknown
// argument. An absent list is `[]`, not an error. `signoff` takes no such list, so its `-m` still
// works after the positional words.
const Row live_rows[] = {
    {{"live", "start", "waffle"}, R"(Live { command: Start { id: "waffle", period: None } })"},
    {{"live", "revive", "myid"}, R"(Live { command: Revive { id: "myid", period: None } })"},
    {{"live", "start", "waffle", "--period", "600"},
     R"(Live { command: Start { id: "waffle", period: Some(600) } })"},
    {{"live", "revive", "myid", "--period", "300"},
     R"(Live { command: Revive { id: "myid", period: Some(300) } })"},
    {{"live", "start", "--period", "600", "waffle"},
     R"(Live { command: Start { id: "waffle", period: Some(600) } })"},
    {{"live", "stop", "myid"}, R"(Live { command: Stop { id: Some("myid"), all: false } })"},
    {{"live", "stop", "--all"}, "Live { command: Stop { id: None, all: true } }"},
    {{"live", "stop", "myid", "--all"}, R"(Live { command: Stop { id: Some("myid"), all: true } })"},
    {{"live", "list"}, "Live { command: List }"},
    {{"live", "list-psyches"}, "Live { command: ListPsyches }"},
    {{"live", "commune", "selfid"}, R"(Live { command: Commune { self_id: Some("selfid") } })"},
    {{"live", "commune"}, "Live { command: Commune { self_id: None } }"},
    {{"live", "pulse-wait", "120"}, "Live { command: PulseWait { seconds: 120 } }"},
    {{"live", "pulse-wait"}, ErrorKind::MissingRequiredArgument},
    {{"live", "pulse-wait", "-1"}, ErrorKind::UnknownArgument},
    {{"live", "pulse-wait", "ten"}, ErrorKind::InvalidNumber},
    {{"live", "start", "waffle", "--period", "18446744073709551616"}, ErrorKind::InvalidNumber},
    {{"live", "context-save", "selfid", "summary", "text"},
     R"(Live { command: ContextSave { self_id: "selfid", summary: ["summary", "text"] } })"},
    {{"live", "context-save", "selfid"},
     R"(Live { command: ContextSave { self_id: "selfid", summary: [] } })"},
    {{"live", "context-save", "selfid", "summary", "--all"},
     R"(Live { command: ContextSave { self_id: "selfid", summary: ["summary", "--all"] } })"},
    {{"live", "context-save", "selfid", "--all"}, ErrorKind::UnknownArgument},
    {{"live", "psyche-download", "selfid"},
     R"(Live { command: PsycheDownload { self_id: Some("selfid") } })"},
    {{"live", "clear-psyche", "selfid"}, R"(Live { command: ClearPsyche { self_id: Some("selfid") } })"},
    {{"live", "amend-signoff", "quill", "extra", "work", "done"},
     R"(Live { command: AmendSignoff { self_id: "quill", message: ["extra", "work", "done"] } })"},
    {{"live", "timed-pulse", "me", "10m"},
     R"(Live { command: TimedPulse { self_id: "me", time_spec: "10m", message: [] } })"},
    {{"live", "timed-pulse", "me", "10m", "wake", "-v"},
     R"(Live { command: TimedPulse { self_id: "me", time_spec: "10m", message: ["wake", "-v"] } })"},
    {{"live", "timed-pulse", "me"}, ErrorKind::MissingRequiredArgument},
    {{"live", "signoff", "myid", "text", "-m", "done"},
     R"(Live { command: Signoff { id: "myid", has_psyche: Some("text"), message: Some("done") } })"},
    {{"live", "signoff", "myid", "--message=bye now"},
     R"(Live { command: Signoff { id: "myid", has_psyche: None, message: Some("bye now") } })"},
    {{"live", "signoff", "myid"},
     R"(Live { command: Signoff { id: "myid", has_psyche: None, message: None } })"},
    {{"live", "boot-spine", "spine"}, R"(Live { command: BootSpine { id: "spine" } })"},
    {{"live"}, ErrorKind::HelpWhenEmpty},
    {{"live", "frobnicate"}, ErrorKind::UnknownSubcommand},
    {{"live", "help"}, ErrorKind::HelpRequested},
};

// Goes through all rows even after a failure, because `EXPECT_TRUE` records the problem and
// carries on.
void expect_outcomes(std::span<const Row> rows) {
    for (const auto& [words, expected] : rows) {
        // Names the command line in any failure, since all rows of a table share the same
        // assertion.
        SCOPED_TRACE("jay " + testing::PrintToString(words));
        // Rows leave out the program name, which the parser expects as the first word.
        std::vector<std::string> arguments{"jay"};
        arguments.insert(arguments.end(), words.begin(), words.end());
        const Extracted<Cli> outcome = parse_command_line(arguments);
        // The texts after `<<` are built only when the check fails, so passing rows do not pay for
        // the descriptions.
        EXPECT_TRUE(matches(outcome, expected))
            << "got      " << describe(outcome) << "\nexpected " << describe(expected);
    }
}

// Besides the commands themselves, the last rows of this table cover text handling: blanks inside
// a word, an empty word and valid multi-byte characters reach the command unchanged, while bytes
// that are not valid UTF-8 are refused before any command is produced.
TEST(ParseCommandLine, TopLevelCommandLines) {
    expect_outcomes(top_level_rows);
}

// `live` alone ends in `HelpWhenEmpty`, not in the missing-subcommand error that extraction gives
// for hand-made results, because the parser stops first. `live help` is a request and has the
// other help kind.
TEST(ParseCommandLine, LiveCommandLines) {
    expect_outcomes(live_rows);
}

TEST(ParseCommandLine, TheFirstWordIsOnlyTheProgramName) {
    // Named like a subcommand, or with a directory: never matched, never shown as a command.
    for (const std::string program : {"setup", "/usr/local/bin/jay", ""}) {
        SCOPED_TRACE(program);
        // With "setup" as the program name the words are `setup setup testid`. If the first were
        // taken as the subcommand, the result would be id "setup" and mode "testid"; skipping it
        // gives id "testid" and the default mode.
        const std::vector<std::string> arguments{program, "setup", "testid"};
        const Extracted<Cli> outcome = parse_command_line(arguments);
        // The same text is expected for all three program names, the empty one included, so the
        // first word has no influence on the result.
        EXPECT_EQ(describe(outcome), R"(Setup { id: "testid", mode: "listen" })");
    }
}

}  // namespace
}  // namespace command_line
