// The check program for the command line of `jay`: 43 checks, each feeding one fixed argument
// vector through the grammar and verifying the resulting command value field by field.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "checks/check_coverage.hpp"
#include "command_line/extraction.hpp"
#include "command_line/model.hpp"
#include "command_line/rendering.hpp"
#include "runner/execution/assertions.hpp"

namespace {

using namespace command_line;
using runner::BodyOutcome;
using Here = std::source_location;

// The checks' file as reports have always named it, from when it lived in tests/.
constexpr std::string_view source_path = "tests\\cli_parse";

// Keeps the line and column of the real call but replaces the file name in `where` with
// source_path, so that a failure names the same file as the registry entries do. The start_line
// values in the registry are separate: they are passed in by hand, not taken from a
// source_location.
runner::FailureLocation at(const Here& where) {
    return {std::string(source_path), static_cast<std::uint32_t>(where.line()),
            static_cast<std::uint32_t>(where.column())};
}

// Parse step: a parse error fails the check with the error's one-line rendering.
// The words arrive as views and become strings here, once, not in every check.
Cli parse(std::initializer_list<std::string_view> words, Here where = Here::current()) {
    // The views are read while the caller's braced list is still alive: it lasts until the end of
    // the calling expression, and the strings made here no longer depend on it.
    const std::vector<std::string> arguments(words.begin(), words.end());
    // With coverage off current() is null, and this same call then parses without a recording.
    // Otherwise it gives the slot of the check running on this thread, so a check must parse on
    // the thread that runs its body, not on one it starts itself.
    Extracted<Cli> result = parse_command_line(arguments, check_coverage::current());
    if (const auto* error = std::get_if<arg_parser::Error>(&result)) {
        // fail does not return, so the std::get below is reached with a Cli in the variant; on an
        // Error it would throw std::bad_variant_access and the caller's position would be lost
        // from the report.
        runner::fail("called value() on a failed result: " + error->render_diagnostic(), at(where));
    }
    return std::get<Cli>(std::move(result));
}

// Command step.
Commands command_of(Cli cli, Here where = Here::current()) {
    // The command in a Cli is optional, so a parse can succeed and still yield none; that is
    // reported apart from a parse error. The default `where` is evaluated at the call, so the
    // report points to the check's own line.
    if (!cli.command) runner::fail("called value() on an empty optional", at(where));
    // `cli` is this function's own copy, so its command can be moved out without changing anything
    // the caller still uses.
    return std::move(*cli.command);
}

// A failed variant step: the message is followed by the rendering of the whole command value.
// One function for every variant, so that each check's code stays small.
[[noreturn]] void wrong_command(const Commands& command, std::string_view message, const Here& where) {
    // The messages passed in end with "got ", so the rendering completes the sentence: "expected
    // Setup, got " is followed by the command that was really parsed. Because this never returns,
    // expect and expect_live need no return value after calling it.
    runner::fail(std::string(message) + rendered(command), at(where));
}

// Variant step.
template <class Variant>
const Variant& expect(const Commands& command, std::string_view message, Here where = Here::current()) {
    // The reference points into `command`, not to a copy. Callers keep the command in a named
    // local for as long as they read the fields; passing the result of command_of directly would
    // leave the reference dangling after that statement.
    if (const auto* found = command.get_if<Variant>()) return *found;
    wrong_command(command, message, where);
}

// Variant step of a live check: any other command, live or not, fails the same way.
template <class Variant>
const Variant& expect_live(const Commands& command, std::string_view message, Here where = Here::current()) {
    // Two levels must match: the outer variant has to hold commands::Live, then the command inside
    // it has to be the wanted one. For {"jay", "stop", "myid"} the outer value is commands::Stop,
    // so asking for live::Stop fails at this first test.
    if (const auto* live = command.get_if<commands::Live>()) {
        if (const auto* found = live->command.get_if<Variant>()) return *found;
    }
    // Reached from both misses, a command outside `live` and the wrong live command. The whole
    // outer command is rendered, so the report shows which of the two happened.
    wrong_command(command, message, where);
}

// Equality assertion: the expected value takes the field's own type, so both sides render alike.
template <class T>
void assert_eq(const T& actual, const std::type_identity_t<T>& expected, Here where = Here::current()) {
    // T is deduced from `actual` alone, because std::type_identity_t keeps `expected` out of
    // deduction. That lets the checks pass plain literals: "testid" becomes a std::string, 500 the
    // type of the timeout field, and std::nullopt an empty optional of the field's type. Without
    // it the two arguments would deduce different types and the call would not compile.
    runner::assert_equal(
        actual, expected, [](const T& value) { return rendered(value); }, at(where));
}

// The field name is passed as text because a bool alone says nothing about where it came from.
// Nothing ties that text to the member being read, so keep the two in step when renaming.
void assert_flag(bool value, bool expected, std::string_view field, Here where = Here::current()) {
    runner::assert_flag(value, expected, field, at(where));
}

// Pattern assertion: the message quotes the condition's own source text.
#define ASSERT_PATTERN(condition) runner::assert_pattern((condition), #condition, at(Here::current()))

using std::get;
using std::holds_alternative;
using OptionalText = std::optional<std::string>;
using OptionalNumber = std::optional<std::uint64_t>;
using Words = std::vector<std::string>;

// Leaves the mode out to pin its default: the single word after "setup" fills id, and mode must
// come back as "listen", not empty.
BodyOutcome parse_setup() {
    const Commands command = command_of(parse({"jay", "setup", "testid"}));
    const auto& setup = expect<commands::Setup>(command, "expected Setup, got ");
    assert_eq(setup.id, "testid");
    assert_eq(setup.mode, "listen");
    return {};
}

// Uses "wait", which differs from the default "listen", so the check fails if the second word is
// ignored.
BodyOutcome parse_setup_with_mode() {
    const Commands command = command_of(parse({"jay", "setup", "testid", "wait"}));
    const auto& setup = expect<commands::Setup>(command, "expected Setup, got ");
    assert_eq(setup.id, "testid");
    assert_eq(setup.mode, "wait");
    return {};
}

// Pins what a poll gets when nothing but the id is given. A changed default in the grammar shows
// up here: mode "listen", three flags off and a timeout of 500.
BodyOutcome parse_poll_minimal() {
    const Commands command = command_of(parse({"jay", "poll", "myid"}));
    const auto& poll = expect<commands::Poll>(command, "expected Poll, got ");
    assert_eq(poll.id, "myid");
    assert_eq(poll.mode, "listen");
    assert_flag(poll.setup, false, "setup");
    assert_flag(poll.live, false, "live");
    assert_flag(poll.psyche, false, "psyche");
    assert_eq(poll.timeout, 500);
    return {};
}

// Gives the three switches after both positional words. The timeout is not given, so it must still
// be 500 with the flags on.
BodyOutcome parse_poll_all_flags() {
    const Commands command =
        command_of(parse({"jay", "poll", "myid", "listen", "--setup", "--live", "--psyche"}));
    const auto& poll = expect<commands::Poll>(command, "expected Poll, got ");
    assert_eq(poll.id, "myid");
    assert_eq(poll.mode, "listen");
    assert_flag(poll.setup, true, "setup");
    assert_flag(poll.live, true, "live");
    assert_flag(poll.psyche, true, "psyche");
    assert_eq(poll.timeout, 500);
    return {};
}

// The option and its value are two separate words. The value is compared as plain text, and
// "abc-123-uuid" must be accepted as it stands, so a stricter format rule in the grammar would
// break this check.
BodyOutcome parse_poll_session_id() {
    const Commands command = command_of(parse({"jay", "poll", "myid", "--session-id", "abc-123-uuid"}));
    const auto& poll = expect<commands::Poll>(command, "expected Poll, got ");
    assert_eq(poll.id, "myid");
    assert_eq(poll.session_id, OptionalText("abc-123-uuid"));
    return {};
}

// Together with parse_doctor_fix this pins both states of the switch: absent must mean false, so
// that a plain `doctor` does not ask for a fix.
BodyOutcome parse_doctor() {
    const Commands command = command_of(parse({"jay", "doctor"}));
    const auto& doctor = expect<commands::Doctor>(command, "expected Doctor, got ");
    assert_flag(doctor.fix, false, "fix");
    return {};
}

// The same command with the switch present; `fix` takes no value word after it.
BodyOutcome parse_doctor_fix() {
    const Commands command = command_of(parse({"jay", "doctor", "--fix"}));
    const auto& doctor = expect<commands::Doctor>(command, "expected Doctor, got ");
    assert_flag(doctor.fix, true, "fix");
    return {};
}

// The two words spell the names of the fields they must land in, so a swapped order shows at once:
// "target" first, then "from".
BodyOutcome parse_send() {
    const Commands command = command_of(parse({"jay", "send", "target", "from"}));
    const auto& send = expect<commands::Send>(command, "expected Send, got ");
    assert_eq(send.target, "target");
    assert_eq(send.from, OptionalText("from"));
    assert_eq(send.reply_to, std::nullopt);
    assert_flag(send.deferred, false, "deferred");
    return {};
}

// A missing sender must stay an empty optional. An empty string would fail here, since a present
// "" is not equal to std::nullopt.
BodyOutcome parse_send_without_from() {
    const Commands command = command_of(parse({"jay", "send", "target"}));
    const auto& send = expect<commands::Send>(command, "expected Send, got ");
    assert_eq(send.target, "target");
    assert_eq(send.from, std::nullopt);
    assert_eq(send.reply_to, std::nullopt);
    assert_flag(send.deferred, false, "deferred");
    return {};
}

// The word after --reply-to belongs to the option. If it were taken as the second positional word,
// `from` would hold "myid" and reply_to would be empty, and both assertions would fail.
BodyOutcome parse_send_with_reply_to() {
    const Commands command = command_of(parse({"jay", "send", "target", "--reply-to", "myid"}));
    const auto& send = expect<commands::Send>(command, "expected Send with --reply-to, got ");
    assert_eq(send.target, "target");
    assert_eq(send.from, std::nullopt);
    assert_eq(send.reply_to, OptionalText("myid"));
    assert_flag(send.deferred, false, "deferred");
    return {};
}

// The switch comes after the two positional words and must not disturb them; compare parse_send,
// where the same words without it leave deferred false.
BodyOutcome parse_send_deferred() {
    const Commands command = command_of(parse({"jay", "send", "target", "from", "--deferred"}));
    const auto& send = expect<commands::Send>(command, "expected Send with --deferred, got ");
    assert_eq(send.target, "target");
    assert_eq(send.from, OptionalText("from"));
    assert_eq(send.reply_to, std::nullopt);
    assert_flag(send.deferred, true, "deferred");
    return {};
}

// "deliver" has no command type of its own here: it must produce commands::Send with the same
// field values that parse_send expects from "send".
BodyOutcome parse_deliver_alias() {
    const Commands command = command_of(parse({"jay", "deliver", "target", "from"}));
    const auto& send = expect<commands::Send>(command, "expected Send (via deliver alias), got ");
    assert_eq(send.target, "target");
    assert_eq(send.from, OptionalText("from"));
    assert_eq(send.reply_to, std::nullopt);
    assert_flag(send.deferred, false, "deferred");
    return {};
}

// ring takes its words in the same order as send, target and then sender, but yields its own
// command type.
BodyOutcome parse_ring() {
    const Commands command = command_of(parse({"jay", "ring", "target", "from"}));
    const auto& ring = expect<commands::Ring>(command, "expected Ring, got ");
    assert_eq(ring.target, "target");
    assert_eq(ring.from, OptionalText("from"));
    return {};
}

// The sender may be left out, and the single word must then go to target, not to from.
BodyOutcome parse_ring_without_from() {
    const Commands command = command_of(parse({"jay", "ring", "target"}));
    const auto& ring = expect<commands::Ring>(command, "expected Ring, got ");
    assert_eq(ring.target, "target");
    assert_eq(ring.from, std::nullopt);
    return {};
}

// "ask" must end in commands::Ring, just as "ring" does, so code that handles the command does not
// need to know which word was typed.
BodyOutcome parse_ask_alias() {
    const Commands command = command_of(parse({"jay", "ask", "target", "from"}));
    const auto& ring = expect<commands::Ring>(command, "expected Ring (via ask alias), got ");
    assert_eq(ring.target, "target");
    assert_eq(ring.from, OptionalText("from"));
    return {};
}

// The deprecated word is still accepted and keeps its own command type. It is not turned into a
// Send, so removing commands::Reply or folding it into another command breaks this check.
BodyOutcome parse_reply_deprecated() {
    const Commands command = command_of(parse({"jay", "reply", "sender", "myid"}));
    const auto& reply = expect<commands::Reply>(command, "expected Reply (deprecated), got ");
    assert_eq(reply.sender, "sender");
    assert_eq(reply.my_id, OptionalText("myid"));
    return {};
}

BodyOutcome parse_list() {
    const Commands command = command_of(parse({"jay", "list"}));
    // The order of the two conditions matters: std::get throws std::bad_variant_access when
    // another command is held, and && stops before it in that case. The second half pins that
    // `online` is off unless asked for.
    ASSERT_PATTERN(holds_alternative<commands::List>(command.value) &&
                   !get<commands::List>(command.value).online);
    return {};
}

// First of two ways to say what to stop: by id, with `all` staying false.
BodyOutcome parse_stop_id() {
    const Commands command = command_of(parse({"jay", "stop", "myid"}));
    const auto& stop = expect<commands::Stop>(command, "expected Stop, got ");
    assert_eq(stop.id, OptionalText("myid"));
    assert_flag(stop.all, false, "all");
    return {};
}

// The other way: --all stands in for the id, which must then be empty. The id therefore has to
// stay optional in the grammar, or this line would be refused.
BodyOutcome parse_stop_all() {
    const Commands command = command_of(parse({"jay", "stop", "--all"}));
    const auto& stop = expect<commands::Stop>(command, "expected Stop, got ");
    assert_eq(stop.id, std::nullopt);
    assert_flag(stop.all, true, "all");
    return {};
}

// The session id may be missing; the parse reports that as an empty optional and does not fill in
// a value of its own.
BodyOutcome parse_cleanup_session() {
    const Commands command = command_of(parse({"jay", "cleanup-session"}));
    const auto& cleanup = expect<commands::CleanupSession>(command, "expected CleanupSession, got ");
    assert_eq(cleanup.session_id, std::nullopt);
    return {};
}

// The same command with the optional word present. Here the session id is a positional word,
// whereas poll takes it through --session-id.
BodyOutcome parse_cleanup_session_with_id() {
    const Commands command = command_of(parse({"jay", "cleanup-session", "sess123"}));
    const auto& cleanup = expect<commands::CleanupSession>(command, "expected CleanupSession, got ");
    assert_eq(cleanup.session_id, OptionalText("sess123"));
    return {};
}

BodyOutcome parse_gsd_setup() {
    const Commands command = command_of(parse({"jay", "gsd-setup"}));
    // Checks the kind of command alone. The condition's text ends up in the failure message, so
    // rewording it changes the report. A comma outside parentheses in it would split the macro's
    // argument.
    ASSERT_PATTERN(holds_alternative<commands::GsdSetup>(command.value));
    return {};
}

// The id is stored as an optional even when it is given, hence the OptionalText around the
// expected value.
BodyOutcome parse_reboot() {
    const Commands command = command_of(parse({"jay", "reboot", "myid"}));
    const auto& reboot = expect<commands::Reboot>(command, "expected Reboot, got ");
    assert_eq(reboot.id, OptionalText("myid"));
    return {};
}

// A bare `reboot` is valid, and the missing id must remain visible to the code that runs the
// command.
BodyOutcome parse_reboot_without_id() {
    const Commands command = command_of(parse({"jay", "reboot"}));
    const auto& reboot = expect<commands::Reboot>(command, "expected Reboot, got ");
    assert_eq(reboot.id, std::nullopt);
    return {};
}

// One word fills id; the second, optional one must stay empty. Unlike reboot, the id is compared
// here as a plain string.
BodyOutcome parse_stash() {
    const Commands command = command_of(parse({"jay", "stash", "myid"}));
    const auto& stash = expect<commands::Stash>(command, "expected Stash, got ");
    assert_eq(stash.id, "myid");
    assert_eq(stash.has_psyche, std::nullopt);
    return {};
}

// has_psyche is optional text, not a switch: it holds the very word that was typed, which in this
// check happens to equal the field's name.
BodyOutcome parse_stash_with_psyche() {
    const Commands command = command_of(parse({"jay", "stash", "myid", "has_psyche"}));
    const auto& stash = expect<commands::Stash>(command, "expected Stash, got ");
    assert_eq(stash.id, "myid");
    assert_eq(stash.has_psyche, OptionalText("has_psyche"));
    return {};
}

// No field is read here: holding the right alternative is the whole test.
BodyOutcome parse_session_resume() {
    const Commands command = command_of(parse({"jay", "session-resume"}));
    ASSERT_PATTERN(holds_alternative<commands::SessionResume>(command.value));
    return {};
}

// Shows the two-level path: "live" selects commands::Live, "start" selects live::Start inside it,
// and "waffle" becomes the id. With no --period the field is empty, so no default number is
// supplied by the parse.
BodyOutcome parse_live_start() {
    const Commands command = command_of(parse({"jay", "live", "start", "waffle"}));
    const auto& start = expect_live<live::Start>(command, "expected Live Start, got ");
    assert_eq(start.id, "waffle");
    assert_eq(start.period, std::nullopt);
    return {};
}

// The word "600" must arrive converted, as the number 600 in an optional, not as text.
BodyOutcome parse_live_start_period() {
    const Commands command = command_of(parse({"jay", "live", "start", "waffle", "--period", "600"}));
    const auto& start = expect_live<live::Start>(command, "expected Live Start, got ");
    assert_eq(start.id, "waffle");
    assert_eq(start.period, OptionalNumber(600));
    return {};
}

// live::Stop is a different type from the commands::Stop of parse_stop_id, although both have an
// id and an `all` flag. expect_live accepts the inner one and nothing else.
BodyOutcome parse_live_stop() {
    const Commands command = command_of(parse({"jay", "live", "stop", "myid"}));
    const auto& stop = expect_live<live::Stop>(command, "expected Live Stop, got ");
    assert_eq(stop.id, OptionalText("myid"));
    assert_flag(stop.all, false, "all");
    return {};
}

// As with the top-level stop, --all must work without an id and leave that field empty.
BodyOutcome parse_live_stop_all() {
    const Commands command = command_of(parse({"jay", "live", "stop", "--all"}));
    const auto& stop = expect_live<live::Stop>(command, "expected Live Stop, got ");
    assert_eq(stop.id, std::nullopt);
    assert_flag(stop.all, true, "all");
    return {};
}

BodyOutcome parse_live_list() {
    const Commands command = command_of(parse({"jay", "live", "list"}));
    // The returned reference is dropped on purpose: the call fails the check by itself unless the
    // command is live::List.
    expect_live<live::List>(command, "expected Live List, got ");
    return {};
}

// The id is optional in this command, so the value is compared with a filled optional; the next
// check covers the empty one.
BodyOutcome parse_live_commune() {
    const Commands command = command_of(parse({"jay", "live", "commune", "selfid"}));
    const auto& commune = expect_live<live::Commune>(command, "expected Live Commune, got ");
    assert_eq(commune.self_id, OptionalText("selfid"));
    return {};
}

// Leaving the id out must be accepted, with the absence passed on as std::nullopt.
BodyOutcome parse_live_commune_no_id() {
    const Commands command = command_of(parse({"jay", "live", "commune"}));
    const auto& commune = expect_live<live::Commune>(command, "expected Live Commune, got ");
    assert_eq(commune.self_id, std::nullopt);
    return {};
}

// The first word after the subcommand becomes self_id and the rest is gathered in order: "quill"
// is split off, and "extra", "work", "done" stay three elements. They are not joined with blanks,
// so a caller that needs one text has to join them.
BodyOutcome parse_live_amend_signoff() {
    const Commands command =
        command_of(parse({"jay", "live", "amend-signoff", "quill", "extra", "work", "done"}));
    const auto& amend = expect_live<live::AmendSignoff>(command, "expected Live AmendSignoff, got ");
    assert_eq(amend.self_id, "quill");
    assert_eq(amend.message, Words{"extra", "work", "done"});
    return {};
}

// The number is a positional word here, not an option as --period is, and must come back
// converted: "120" gives 120.
BodyOutcome parse_live_pulse_wait() {
    const Commands command = command_of(parse({"jay", "live", "pulse-wait", "120"}));
    const auto& pulse = expect_live<live::PulseWait>(command, "expected Live PulseWait, got ");
    assert_eq(pulse.seconds, 120);
    return {};
}

// Its name begins with that of the `list` subcommand, so this also shows that the longer word is
// not taken for live::List.
BodyOutcome parse_live_list_psyches() {
    const Commands command = command_of(parse({"jay", "live", "list-psyches"}));
    expect_live<live::ListPsyches>(command, "expected Live ListPsyches, got ");
    return {};
}

// Splits its words as amend-signoff does: of "selfid", "summary", "text" the first is self_id and
// the other two form the summary list.
BodyOutcome parse_live_context_save() {
    const Commands command = command_of(parse({"jay", "live", "context-save", "selfid", "summary", "text"}));
    const auto& save = expect_live<live::ContextSave>(command, "expected Live ContextSave, got ");
    assert_eq(save.self_id, "selfid");
    assert_eq(save.summary, Words{"summary", "text"});
    return {};
}

// The id is held as an optional; this check covers the case where it is given.
BodyOutcome parse_live_psyche_download() {
    const Commands command = command_of(parse({"jay", "live", "psyche-download", "selfid"}));
    const auto& download = expect_live<live::PsycheDownload>(command, "expected Live PsycheDownload, got ");
    assert_eq(download.self_id, OptionalText("selfid"));
    return {};
}

// Same form as psyche-download, yet a command of its own: confusing the two would fail in
// expect_live before the id is compared.
BodyOutcome parse_live_clear_psyche() {
    const Commands command = command_of(parse({"jay", "live", "clear-psyche", "selfid"}));
    const auto& clear = expect_live<live::ClearPsyche>(command, "expected Live ClearPsyche, got ");
    assert_eq(clear.self_id, OptionalText("selfid"));
    return {};
}

// Like live start, revive leaves the period empty when it is not given.
BodyOutcome parse_live_revive() {
    const Commands command = command_of(parse({"jay", "live", "revive", "myid"}));
    const auto& revive = expect_live<live::Revive>(command, "expected Live Revive, got ");
    assert_eq(revive.id, "myid");
    assert_eq(revive.period, std::nullopt);
    return {};
}

// 300 differs from the 600 used for live start, but the conversion is the same: one word after
// --period becomes a number in the optional.
BodyOutcome parse_live_revive_period() {
    const Commands command = command_of(parse({"jay", "live", "revive", "myid", "--period", "300"}));
    const auto& revive = expect_live<live::Revive>(command, "expected Live Revive, got ");
    assert_eq(revive.id, "myid");
    assert_eq(revive.period, OptionalNumber(300));
    return {};
}

// Passes whatever the reason for the refusal; fails only if "foobar" is accepted.
BodyOutcome reject_unknown_subcommand() {
    // Calls parse_command_line directly, because the parse helper above would fail the check on
    // the very error that is wanted here. The recording is still passed on, so the refused line
    // can count towards coverage as well.
    const std::vector<std::string> arguments{"jay", "foobar"};
    if (std::holds_alternative<arg_parser::Error>(parse_command_line(arguments, check_coverage::current())))
        return {};
    runner::fail("unknown subcommand 'foobar' should fail to parse", at(Here::current()));
}

// A descriptor as every check of this program has it: integration, not ignored, must pass,
// its span covering exactly its name on the given line.
constexpr runner::CheckDescriptor check(std::string_view name, std::uint64_t line, runner::CheckFn body) {
    // The end column is one past the last character: "parse_setup" has 11 characters, so it runs
    // from 4 to 15. The initializers must stay in the order in which the members are declared, as
    // C++ requires. The name is kept as a view, so pass a string literal, which outlives the run.
    return runner::CheckDescriptor{
        .name = name,
        .ignore = false,
        .ignore_message = std::nullopt,
        .source_path = source_path,
        .start_line = line,
        .start_col = 4,
        .end_line = line,
        .end_col = 4 + name.size(),
        .should_fail = {},
        .compile_fail = false,
        .compile_only = false,
        .kind = runner::CheckKind::Integration,
        .body = {runner::BodyKind::Check, body, nullptr},
    };
}

// In ascending byte order of name: the runner never sorts.
constexpr std::array registry{
    check("parse_ask_alias", 197, parse_ask_alias),
    check("parse_cleanup_session", 253, parse_cleanup_session),
    check("parse_cleanup_session_with_id", 264, parse_cleanup_session_with_id),
    check("parse_deliver_alias", 158, parse_deliver_alias),
    check("parse_doctor", 80, parse_doctor),
    check("parse_doctor_fix", 91, parse_doctor_fix),
    check("parse_gsd_setup", 275, parse_gsd_setup),
    check("parse_list", 223, parse_list),
    check("parse_live_amend_signoff", 414, parse_live_amend_signoff),
    check("parse_live_clear_psyche", 469, parse_live_clear_psyche),
    check("parse_live_commune", 392, parse_live_commune),
    check("parse_live_commune_no_id", 403, parse_live_commune_no_id),
    check("parse_live_context_save", 446, parse_live_context_save),
    check("parse_live_list", 383, parse_live_list),
    check("parse_live_list_psyches", 437, parse_live_list_psyches),
    check("parse_live_psyche_download", 458, parse_live_psyche_download),
    check("parse_live_pulse_wait", 426, parse_live_pulse_wait),
    check("parse_live_revive", 480, parse_live_revive),
    check("parse_live_revive_period", 492, parse_live_revive_period),
    check("parse_live_start", 335, parse_live_start),
    check("parse_live_start_period", 347, parse_live_start_period),
    check("parse_live_stop", 359, parse_live_stop),
    check("parse_live_stop_all", 371, parse_live_stop_all),
    check("parse_poll_all_flags", 52, parse_poll_all_flags),
    check("parse_poll_minimal", 36, parse_poll_minimal),
    check("parse_poll_session_id", 68, parse_poll_session_id),
    check("parse_reboot", 281, parse_reboot),
    check("parse_reboot_without_id", 292, parse_reboot_without_id),
    check("parse_reply_deprecated", 210, parse_reply_deprecated),
    check("parse_ring", 173, parse_ring),
    check("parse_ring_without_from", 185, parse_ring_without_from),
    check("parse_send", 102, parse_send),
    check("parse_send_deferred", 144, parse_send_deferred),
    check("parse_send_with_reply_to", 130, parse_send_with_reply_to),
    check("parse_send_without_from", 116, parse_send_without_from),
    check("parse_session_resume", 327, parse_session_resume),
    check("parse_setup", 12, parse_setup),
    check("parse_setup_with_mode", 24, parse_setup_with_mode),
    check("parse_stash", 303, parse_stash),
    check("parse_stash_with_psyche", 315, parse_stash_with_psyche),
    check("parse_stop_all", 241, parse_stop_all),
    check("parse_stop_id", 229, parse_stop_id),
    check("reject_unknown_subcommand", 506, reject_unknown_subcommand),
};

// The array takes its size from the list above, so an entry dropped or added by mistake stops the
// build here. This counts table entries, not functions: a new check needs its own entry as well as
// a new number.
static_assert(registry.size() == 43);

constexpr bool names_strictly_ascend() {
    for (std::size_t i = 1; i < registry.size(); ++i) {
        // Comparing neighbours is enough, since the order is transitive, and the strict `<` also
        // refuses a repeated name. For "parse_send_with_reply_to" and "parse_send_without_from"
        // the first difference is '_' (95) against 'o' (111), so the former comes first. A name
        // that is a prefix of another, such as "parse_doctor" of "parse_doctor_fix", precedes it.
        if (!(registry[i - 1].name < registry[i].name)) return false;
    }
    return true;
}
static_assert(names_strictly_ascend(), "the registry is in ascending byte order, names unique");

constexpr bool spans_cover_names() {
    for (const auto& entry : registry) {
        // Holds for entries built by check(), so it guards against an edit of that function or an
        // entry written out by hand. For "parse_setup" the test is 15 - 4 == 11.
        if (entry.start_col != 4 || entry.end_line != entry.start_line ||
            entry.end_col - entry.start_col != entry.name.size()) {
            return false;
        }
    }
    return true;
}
static_assert(spans_cover_names(), "each span covers exactly the check's name");

}  // namespace

int main(int argc, char** argv) {
    // The registry has static storage, which matters because run keeps a span of it for the
    // coverage document, and that is produced as late as the end of the run. run returns no value,
    // so the 0 below says nothing about the checks' results.
    check_coverage::run(registry, argc, argv);
    return 0;
}
