/*
 * Builds the definition of `jay` that the engine parses against. build_root_command creates the
 * root, attaches its empty group, adds the subcommands and returns the result by value. Each
 * subcommand is created in place by add_subcommand and filled through the returned reference with
 * the arguments, value types, defaults and help text it needs. The ids given here are the keys the
 * extraction code reads by, and the subcommand names must equal those in its reader tables.
 */
#include "command_line/grammar.hpp"

#include "command_line/grammar_parts.hpp"

namespace command_line {
namespace {

using arg_parser::Command;
using arg_parser::TextRef;
using arg_parser::ValueType;
using namespace grammar_parts;

// One function per subcommand fills it in where it stands in the root; the order of
// `add_top_level_subcommands` is the variant order.

void setup(Command& command) {
    // Attaching order numbers the positionals: in `setup a1 quiet`, `id` is a1 and `mode` is
    // quiet, while `setup a1` leaves `mode` at listen.
    attach_arguments(command, "Setup", text_positional<"id">().required(),
                     text_positional<"mode">().default_value("listen"));
    command.about("Register a perch (listener inbox)");
}

void poll(Command& command) {
    // The default of `timeout` is given as text though the option holds a number, and the help
    // repeats it, so the two change together. `session_id` is an option here, spelled
    // --session-id, but a positional in `cleanup-session`.
    attach_arguments(
        command, "Poll", text_positional<"id">().required(),
        text_positional<"mode">().default_value("listen"), flag<"setup">(), flag<"live">(), flag<"psyche">(),
        number_option<"timeout">().default_value("500").help(
            "TCP accept timeout in milliseconds (default: 500)"),
        text_option<"session_id">().help(
            "Use this session ID instead of generating one (accepts Claude Code UUID)"),
        number_option<"pulse_interval">().help("Pulse interval in seconds. Emit PULSE_TRIGGER and exit after "
                                               "this many seconds with no message"));
    command.about("Poll for incoming messages");
}

void send(Command& command) {
    // The id `reply_to` yields the option --reply-to with value name REPLY_TO; the underscore form
    // remains the key for reading it.
    attach_arguments(command, "Send", text_positional<"target">().required(), text_positional<"from">(),
                     text_option<"reply_to">().help("Reply to a sender (formerly standalone reply command)"),
                     flag<"deferred">().help(
                         "Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence"));
    command.about("Send a message to a target perch (fire-and-forget)").hidden_alias("deliver");
}

void ring(Command& command) {
    attach_arguments(command, "Ring", text_positional<"target">().required(), text_positional<"from">());
    command.about("Send a message and wait for reply (alias: ask)").hidden_alias("ask");
}

void list(Command& command) {
    attach_arguments(command, "List", flag<"online">().help("Show only online perches"));
    command.about("List active perches");
}

void stop(Command& command) {
    // Neither argument is required and the group allows both at once, so `stop`, `stop a1` and
    // `stop a1 --all` all get through the grammar.
    attach_arguments(command, "Stop", text_positional<"id">(), flag<"all">());
    command.about("Stop a perch or all perches");
}

void cleanup_session(Command& command) {
    attach_arguments(command, "CleanupSession", text_positional<"session_id">());
    command.about("Clean up a session");
}

void reboot(Command& command) {
    attach_arguments(command, "Reboot", text_positional<"id">());
    command.about("Reboot an agent");
}

// `signoff` and `stash` share their arguments; only name, group and about text differ.
void id_with_psyche(Command& command, TextRef group, TextRef about) {
    // `has_psyche` is a second positional holding text, not a flag: `signoff a1 yes` stores the
    // text yes.
    attach_arguments(command, group, text_positional<"id">().required(), text_positional<"has_psyche">());
    command.about(about).hidden();
}

void reply(Command& command) {
    attach_arguments(command, "Reply", text_positional<"sender">().required(), text_positional<"my_id">());
    command.about("Deprecated: use `send --reply-to` instead").hidden();
}

void live(Command& command) {
    attach_empty_group(command, "Live");
    // The helper takes and returns the command by value, so it is moved out and assigned back into
    // its place in the root, together with the empty group attached before.
    command = add_live_subcommands(std::move(command));
    // Here a subcommand is required, while the root sets help_when_empty alone and so may end up
    // without one.
    command.subcommand_required().help_when_empty().about("Live agent subcommands");
}

void list_working(Command& command) {
    attach_arguments(command, "ListWorking", text_positional<"self_id">());
    command.about("List active working perches");
}

void psyche_wrapper(Command& command) {
    // `gen` is held to 32 bits, so 4294967295 is the largest value that fits, while `period` has
    // 64. The extraction reads them as u32 and u64 to match.
    attach_arguments(command, "PsycheWrapper", text_positional<"self_id">().required(),
                     number_positional<"period">(ValueType::U64).required(),
                     number_positional<"gen">(ValueType::U32).required(),
                     text_positional<"session_name">().required());
    command.about("Hidden: Psyche wrapper loop (spawned by live start)").hidden();
}

// `_spine-wrapper` and `_touch-wrapper` share their arguments.
void spine_and_touch(Command& command, TextRef group, TextRef about) {
    // Definitions refer to texts instead of copying them, so `group` and `about` must outlive the
    // command; the callers pass string literals.
    attach_arguments(command, group, text_positional<"spine_id">().required(),
                     text_positional<"touch_id">().required());
    command.about(about).hidden();
}

void doctor(Command& command) {
    attach_arguments(command, "Doctor",
                     flag<"fix">().help("Auto-fix issues (clean stale perches, registry entries)"));
    command.about("Run diagnostic checks on jay/vrk health");
}

void echo_commune(Command& command) {
    attach_arguments(command, "EchoCommune", text_positional<"session_uuid">().required(),
                     text_positional<"self_id">().required(), text_positional<"psyche_id">().required());
    command.about("Hidden: Echo commune handler (spawned by Stop hook)").hidden();
}

// A subcommand without arguments, hence without a group.
void bare(Command& command, TextRef about, bool hidden = false) {
    command.about(about).hidden(hidden);
}

constexpr bool hidden = true;

}  // namespace

Command add_top_level_subcommands(Command root) {
    // Equals the number of add_subcommand calls below; a new subcommand raises it, along with the
    // size of the reader table.
    root.reserve_subcommands(27);
    // The returned reference is used up within the statement, so none is held while a later
    // subcommand is added.
    setup(root.add_subcommand("setup"));
    poll(root.add_subcommand("poll"));
    send(root.add_subcommand("send"));
    ring(root.add_subcommand("ring"));
    list(root.add_subcommand("list"));
    bare(root.add_subcommand("whoami"), "Identify which active perch belongs to this session");
    stop(root.add_subcommand("stop"));
    cleanup_session(root.add_subcommand("cleanup-session"));
    bare(root.add_subcommand("gsd-setup"), "Set up GSD workflow");
    reboot(root.add_subcommand("reboot"));
    id_with_psyche(root.add_subcommand("signoff"), "Signoff", "Deprecated: use `live signoff` instead");
    id_with_psyche(root.add_subcommand("stash"), "Stash", "Deprecated: use signoff instead");
    reply(root.add_subcommand("reply"));
    bare(root.add_subcommand("session-resume"), "Resume a session");
    bare(root.add_subcommand("plugin-session-start"),
         "Plugin SessionStart hook handler (env var injection + session-resume)");
    live(root.add_subcommand("live"));
    bare(root.add_subcommand("hook-subagent-start"), "Hidden: SubagentStart hook handler (reads stdin JSON)",
         hidden);
    bare(root.add_subcommand("hook-subagent-stop"), "Hidden: SubagentStop hook handler (reads stdin JSON)",
         hidden);
    list_working(root.add_subcommand("list-working"));
    psyche_wrapper(root.add_subcommand("_psyche-wrapper"));
    spine_and_touch(root.add_subcommand("_spine-wrapper"), "SpineWrapper",
                    "Hidden: Spine wrapper loop (spawned by boot-spine)");
    spine_and_touch(root.add_subcommand("_touch-wrapper"), "TouchWrapper",
                    "Hidden: Touch health-check loop (spawned by Spine wrapper)");
    bare(root.add_subcommand("hook-check"), "Hidden: PreToolUse hook handler (reads stdin JSON)", hidden);
    bare(root.add_subcommand("hook-idle"), "Hidden: Notification|idle_prompt hook handler (reads stdin JSON)",
         hidden);
    bare(root.add_subcommand("hook-prompt"), "Hidden: UserPromptSubmit hook handler (reads stdin JSON)",
         hidden);
    doctor(root.add_subcommand("doctor"));
    echo_commune(root.add_subcommand("_echo-commune"));
    return root;
}

// With an arena, the result keeps its lists there and must not outlive it; null takes everything
// from the heap.
Command build_root_command(Memory memory) {
    Command root("jay", memory);
    attach_empty_group(root, "Cli");
    root = add_top_level_subcommands(std::move(root));
    root.about("Carrier jay messaging for Claude Code").help_when_empty();
    return root;
}

}  // namespace command_line
