#include "command_line/grammar.hpp"

#include "command_line/grammar_parts.hpp"

namespace command_line {
namespace {

using arg_parser::Command;
using arg_parser::ValueType;
using namespace grammar_parts;

// One function per subcommand; the order of `add_top_level_subcommands` is the variant order.

Command setup() {
    Command command("setup");
    attach_arguments(command, "Setup", text_positional("id").required(),
                     text_positional("mode").default_value("listen"));
    command.about("Register a perch (listener inbox)");
    return command;
}

Command poll() {
    Command command("poll");
    attach_arguments(command, "Poll", text_positional("id").required(),
                     text_positional("mode").default_value("listen"), flag("setup"), flag("live"),
                     flag("psyche"),
                     number_option("timeout").default_value("500").help("TCP accept timeout in milliseconds (default: 500)"),
                     text_option("session_id").help("Use this session ID instead of generating one (accepts Claude Code UUID)"),
                     number_option("pulse_interval")
                         .help("Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this many seconds with no message"));
    command.about("Poll for incoming messages");
    return command;
}

Command send() {
    Command command("send");
    attach_arguments(command, "Send", text_positional("target").required(), text_positional("from"),
                     text_option("reply_to").help("Reply to a sender (formerly standalone reply command)"),
                     flag("deferred").help("Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence"));
    command.about("Send a message to a target perch (fire-and-forget)").hidden_alias("deliver");
    return command;
}

Command ring() {
    Command command("ring");
    attach_arguments(command, "Ring", text_positional("target").required(), text_positional("from"));
    command.about("Send a message and wait for reply (alias: ask)").hidden_alias("ask");
    return command;
}

Command list() {
    Command command("list");
    attach_arguments(command, "List", flag("online").help("Show only online perches"));
    command.about("List active perches");
    return command;
}

Command stop() {
    Command command("stop");
    attach_arguments(command, "Stop", text_positional("id"), flag("all"));
    command.about("Stop a perch or all perches");
    return command;
}

Command cleanup_session() {
    Command command("cleanup-session");
    attach_arguments(command, "CleanupSession", text_positional("session_id"));
    command.about("Clean up a session");
    return command;
}

Command reboot() {
    Command command("reboot");
    attach_arguments(command, "Reboot", text_positional("id"));
    command.about("Reboot an agent");
    return command;
}

// `signoff` and `stash` share their arguments; only name, group and about text differ.
Command id_with_psyche(std::string name, std::string group, std::string about) {
    Command command(std::move(name));
    attach_arguments(command, std::move(group), text_positional("id").required(), text_positional("has_psyche"));
    command.about(std::move(about)).hidden();
    return command;
}

Command reply() {
    Command command("reply");
    attach_arguments(command, "Reply", text_positional("sender").required(), text_positional("my_id"));
    command.about("Deprecated: use `send --reply-to` instead").hidden();
    return command;
}

Command live() {
    Command command("live");
    command.group(empty_group("Live"));
    command = add_live_subcommands(std::move(command));
    command.subcommand_required().help_when_empty().about("Live agent subcommands");
    return command;
}

Command list_working() {
    Command command("list-working");
    attach_arguments(command, "ListWorking", text_positional("self_id"));
    command.about("List active working perches");
    return command;
}

Command psyche_wrapper() {
    Command command("_psyche-wrapper");
    attach_arguments(command, "PsycheWrapper", text_positional("self_id").required(),
                     number_positional("period", ValueType::U64).required(),
                     number_positional("gen", ValueType::U32).required(),
                     text_positional("session_name").required());
    command.about("Hidden: Psyche wrapper loop (spawned by live start)").hidden();
    return command;
}

// `_spine-wrapper` and `_touch-wrapper` share their arguments.
Command spine_and_touch(std::string name, std::string group, std::string about) {
    Command command(std::move(name));
    attach_arguments(command, std::move(group), text_positional("spine_id").required(),
                     text_positional("touch_id").required());
    command.about(std::move(about)).hidden();
    return command;
}

Command doctor() {
    Command command("doctor");
    attach_arguments(command, "Doctor", flag("fix").help("Auto-fix issues (clean stale perches, registry entries)"));
    command.about("Run diagnostic checks on jay/vrk health");
    return command;
}

Command echo_commune() {
    Command command("_echo-commune");
    attach_arguments(command, "EchoCommune", text_positional("session_uuid").required(),
                     text_positional("self_id").required(), text_positional("psyche_id").required());
    command.about("Hidden: Echo commune handler (spawned by Stop hook)").hidden();
    return command;
}

// A subcommand without arguments, hence without a group.
Command bare(std::string name, std::string about, bool hidden = false) {
    Command command(std::move(name));
    command.about(std::move(about)).hidden(hidden);
    return command;
}

constexpr bool hidden = true;

}  // namespace

Command add_top_level_subcommands(Command root) {
    root.subcommand(setup())
        .subcommand(poll())
        .subcommand(send())
        .subcommand(ring())
        .subcommand(list())
        .subcommand(bare("whoami", "Identify which active perch belongs to this session"))
        .subcommand(stop())
        .subcommand(cleanup_session())
        .subcommand(bare("gsd-setup", "Set up GSD workflow"))
        .subcommand(reboot())
        .subcommand(id_with_psyche("signoff", "Signoff", "Deprecated: use `live signoff` instead"))
        .subcommand(id_with_psyche("stash", "Stash", "Deprecated: use signoff instead"))
        .subcommand(reply())
        .subcommand(bare("session-resume", "Resume a session"))
        .subcommand(bare("plugin-session-start", "Plugin SessionStart hook handler (env var injection + session-resume)"))
        .subcommand(live())
        .subcommand(bare("hook-subagent-start", "Hidden: SubagentStart hook handler (reads stdin JSON)", hidden))
        .subcommand(bare("hook-subagent-stop", "Hidden: SubagentStop hook handler (reads stdin JSON)", hidden))
        .subcommand(list_working())
        .subcommand(psyche_wrapper())
        .subcommand(spine_and_touch("_spine-wrapper", "SpineWrapper", "Hidden: Spine wrapper loop (spawned by boot-spine)"))
        .subcommand(spine_and_touch("_touch-wrapper", "TouchWrapper",
                                    "Hidden: Touch health-check loop (spawned by Spine wrapper)"))
        .subcommand(bare("hook-check", "Hidden: PreToolUse hook handler (reads stdin JSON)", hidden))
        .subcommand(bare("hook-idle", "Hidden: Notification|idle_prompt hook handler (reads stdin JSON)", hidden))
        .subcommand(bare("hook-prompt", "Hidden: UserPromptSubmit hook handler (reads stdin JSON)", hidden))
        .subcommand(doctor())
        .subcommand(echo_commune());
    return root;
}

Command build_root_command() {
    Command root("jay");
    root.group(empty_group("Cli"));
    root = add_top_level_subcommands(std::move(root));
    root.about("Carrier jay messaging for Claude Code").help_when_empty();
    return root;
}

}  // namespace command_line
