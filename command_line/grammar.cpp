#include "command_line/grammar.hpp"

#include "command_line/grammar_parts.hpp"

namespace command_line {
namespace {

using arg_parser::Command;
using arg_parser::TextRef;
using arg_parser::ValueType;
using namespace grammar_parts;

// One function per subcommand; the order of `add_top_level_subcommands` is the variant order.

Command setup(Memory memory) {
    Command command("setup", memory);
    attach_arguments(command, "Setup", text_positional<"id">().required(),
                     text_positional<"mode">().default_value("listen"));
    command.about("Register a perch (listener inbox)");
    return command;
}

Command poll(Memory memory) {
    Command command("poll", memory);
    attach_arguments(command, "Poll", text_positional<"id">().required(),
                     text_positional<"mode">().default_value("listen"), flag<"setup">(), flag<"live">(),
                     flag<"psyche">(),
                     number_option<"timeout">().default_value("500").help("TCP accept timeout in milliseconds (default: 500)"),
                     text_option<"session_id">().help("Use this session ID instead of generating one (accepts Claude Code UUID)"),
                     number_option<"pulse_interval">()
                         .help("Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this many seconds with no message"));
    command.about("Poll for incoming messages");
    return command;
}

Command send(Memory memory) {
    Command command("send", memory);
    attach_arguments(command, "Send", text_positional<"target">().required(), text_positional<"from">(),
                     text_option<"reply_to">().help("Reply to a sender (formerly standalone reply command)"),
                     flag<"deferred">().help("Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence"));
    command.about("Send a message to a target perch (fire-and-forget)").hidden_alias("deliver");
    return command;
}

Command ring(Memory memory) {
    Command command("ring", memory);
    attach_arguments(command, "Ring", text_positional<"target">().required(), text_positional<"from">());
    command.about("Send a message and wait for reply (alias: ask)").hidden_alias("ask");
    return command;
}

Command list(Memory memory) {
    Command command("list", memory);
    attach_arguments(command, "List", flag<"online">().help("Show only online perches"));
    command.about("List active perches");
    return command;
}

Command stop(Memory memory) {
    Command command("stop", memory);
    attach_arguments(command, "Stop", text_positional<"id">(), flag<"all">());
    command.about("Stop a perch or all perches");
    return command;
}

Command cleanup_session(Memory memory) {
    Command command("cleanup-session", memory);
    attach_arguments(command, "CleanupSession", text_positional<"session_id">());
    command.about("Clean up a session");
    return command;
}

Command reboot(Memory memory) {
    Command command("reboot", memory);
    attach_arguments(command, "Reboot", text_positional<"id">());
    command.about("Reboot an agent");
    return command;
}

// `signoff` and `stash` share their arguments; only name, group and about text differ.
Command id_with_psyche(TextRef name, TextRef group, TextRef about, Memory memory) {
    Command command(name, memory);
    attach_arguments(command, group, text_positional<"id">().required(), text_positional<"has_psyche">());
    command.about(about).hidden();
    return command;
}

Command reply(Memory memory) {
    Command command("reply", memory);
    attach_arguments(command, "Reply", text_positional<"sender">().required(), text_positional<"my_id">());
    command.about("Deprecated: use `send --reply-to` instead").hidden();
    return command;
}

Command live(Memory memory) {
    Command command("live", memory);
    command.group(empty_group("Live", memory));
    command = add_live_subcommands(std::move(command));
    command.subcommand_required().help_when_empty().about("Live agent subcommands");
    return command;
}

Command list_working(Memory memory) {
    Command command("list-working", memory);
    attach_arguments(command, "ListWorking", text_positional<"self_id">());
    command.about("List active working perches");
    return command;
}

Command psyche_wrapper(Memory memory) {
    Command command("_psyche-wrapper", memory);
    attach_arguments(command, "PsycheWrapper", text_positional<"self_id">().required(),
                     number_positional<"period">(ValueType::U64).required(),
                     number_positional<"gen">(ValueType::U32).required(),
                     text_positional<"session_name">().required());
    command.about("Hidden: Psyche wrapper loop (spawned by live start)").hidden();
    return command;
}

// `_spine-wrapper` and `_touch-wrapper` share their arguments.
Command spine_and_touch(TextRef name, TextRef group, TextRef about, Memory memory) {
    Command command(name, memory);
    attach_arguments(command, group, text_positional<"spine_id">().required(),
                     text_positional<"touch_id">().required());
    command.about(about).hidden();
    return command;
}

Command doctor(Memory memory) {
    Command command("doctor", memory);
    attach_arguments(command, "Doctor", flag<"fix">().help("Auto-fix issues (clean stale perches, registry entries)"));
    command.about("Run diagnostic checks on jay/vrk health");
    return command;
}

Command echo_commune(Memory memory) {
    Command command("_echo-commune", memory);
    attach_arguments(command, "EchoCommune", text_positional<"session_uuid">().required(),
                     text_positional<"self_id">().required(), text_positional<"psyche_id">().required());
    command.about("Hidden: Echo commune handler (spawned by Stop hook)").hidden();
    return command;
}

// A subcommand without arguments, hence without a group.
Command bare(TextRef name, TextRef about, Memory memory, bool hidden = false) {
    Command command(name, memory);
    command.about(about).hidden(hidden);
    return command;
}

constexpr bool hidden = true;

}  // namespace

Command add_top_level_subcommands(Command root) {
    const Memory memory = root.get_allocator();
    root.subcommand(setup(memory))
        .subcommand(poll(memory))
        .subcommand(send(memory))
        .subcommand(ring(memory))
        .subcommand(list(memory))
        .subcommand(bare("whoami", "Identify which active perch belongs to this session", memory))
        .subcommand(stop(memory))
        .subcommand(cleanup_session(memory))
        .subcommand(bare("gsd-setup", "Set up GSD workflow", memory))
        .subcommand(reboot(memory))
        .subcommand(id_with_psyche("signoff", "Signoff", "Deprecated: use `live signoff` instead", memory))
        .subcommand(id_with_psyche("stash", "Stash", "Deprecated: use signoff instead", memory))
        .subcommand(reply(memory))
        .subcommand(bare("session-resume", "Resume a session", memory))
        .subcommand(bare("plugin-session-start", "Plugin SessionStart hook handler (env var injection + session-resume)", memory))
        .subcommand(live(memory))
        .subcommand(bare("hook-subagent-start", "Hidden: SubagentStart hook handler (reads stdin JSON)", memory, hidden))
        .subcommand(bare("hook-subagent-stop", "Hidden: SubagentStop hook handler (reads stdin JSON)", memory, hidden))
        .subcommand(list_working(memory))
        .subcommand(psyche_wrapper(memory))
        .subcommand(spine_and_touch("_spine-wrapper", "SpineWrapper", "Hidden: Spine wrapper loop (spawned by boot-spine)", memory))
        .subcommand(spine_and_touch("_touch-wrapper", "TouchWrapper",
                                    "Hidden: Touch health-check loop (spawned by Spine wrapper)", memory))
        .subcommand(bare("hook-check", "Hidden: PreToolUse hook handler (reads stdin JSON)", memory, hidden))
        .subcommand(bare("hook-idle", "Hidden: Notification|idle_prompt hook handler (reads stdin JSON)", memory, hidden))
        .subcommand(bare("hook-prompt", "Hidden: UserPromptSubmit hook handler (reads stdin JSON)", memory, hidden))
        .subcommand(doctor(memory))
        .subcommand(echo_commune(memory));
    return root;
}

Command build_root_command(Memory memory) {
    Command root("jay", memory);
    root.group(empty_group("Cli", memory));
    root = add_top_level_subcommands(std::move(root));
    root.about("Carrier jay messaging for Claude Code").help_when_empty();
    return root;
}

}  // namespace command_line
