#include "command_line/grammar.hpp"
#include "command_line/grammar_parts.hpp"

namespace command_line {
namespace {

using arg_parser::Command;
using arg_parser::TextRef;
using arg_parser::ValueType;
using namespace grammar_parts;

// `start` and `revive` share their arguments.
Command id_with_period(TextRef name, TextRef group, TextRef about, Memory memory) {
    Command command(name, memory);
    attach_arguments(command, group, text_positional<"id">().required(), number_option<"period">());
    command.about(about);
    return command;
}

Command stop(Memory memory) {
    Command command("stop", memory);
    attach_arguments(command, "Stop", text_positional<"id">(), flag<"all">());
    command.about("Stop a live agent or all live agents");
    return command;
}

// `commune`, `psyche-download` and `clear-psyche` take one optional self id.
Command optional_self_id(TextRef name, TextRef group, TextRef about, Memory memory) {
    Command command(name, memory);
    attach_arguments(command, group, text_positional<"self_id">());
    command.about(about);
    return command;
}

Command pulse_wait(Memory memory) {
    Command command("pulse-wait", memory);
    attach_arguments(command, "PulseWait", number_positional<"seconds">(ValueType::U64).required());
    command.about("Wait for a pulse");
    return command;
}

Command context_save(Memory memory) {
    Command command("context-save", memory);
    attach_arguments(command, "ContextSave", text_positional<"self_id">().required(), trailing_list<"summary">());
    command.about("Save context for a live agent");
    return command;
}

Command boot_spine(Memory memory) {
    Command command("boot-spine", memory);
    attach_arguments(command, "BootSpine", text_positional<"id">().required());
    command.about("Start the Spine supervisor");
    return command;
}

Command timed_pulse(Memory memory) {
    Command command("timed-pulse", memory);
    attach_arguments(command, "TimedPulse", text_positional<"self_id">().required(),
                     text_positional<"time_spec">().required(), trailing_list<"message">());
    command.about("Schedule a timed pulse (one-shot reminder)");
    return command;
}

Command signoff(Memory memory) {
    Command command("signoff", memory);
    attach_arguments(command, "Signoff", text_positional<"id">().required(), text_positional<"has_psyche">(),
                     text_option<"message">().short_name('m').help("Optional final commune message bundled with signoff"));
    command.about("Graceful signoff with INIT_SIGNOFF");
    return command;
}

Command amend_signoff(Memory memory) {
    Command command("amend-signoff", memory);
    attach_arguments(command, "AmendSignoff", text_positional<"self_id">().required(), trailing_list<"message">());
    command.about("Amend Psyche context after signoff with additional notes");
    return command;
}

Command bare(TextRef name, TextRef about, Memory memory) {
    Command command(name, memory);
    command.about(about);
    return command;
}

}  // namespace

Command add_live_subcommands(Command live) {
    const Memory memory = live.get_allocator();
    live.subcommand(id_with_period("start", "Start", "Start a live agent", memory))
        .subcommand(stop(memory))
        .subcommand(bare("list", "List live agents", memory))
        .subcommand(optional_self_id("commune", "Commune", "Send a communal update (reads message body from stdin)", memory))
        .subcommand(pulse_wait(memory))
        .subcommand(bare("list-psyches", "List psyche processes", memory))
        .subcommand(context_save(memory))
        .subcommand(optional_self_id("psyche-download", "PsycheDownload", "Download psyche state", memory))
        .subcommand(optional_self_id("clear-psyche", "ClearPsyche", "Clear psyche state", memory))
        .subcommand(id_with_period("revive", "Revive", "Revive a live agent", memory))
        .subcommand(boot_spine(memory))
        .subcommand(timed_pulse(memory))
        .subcommand(signoff(memory))
        .subcommand(amend_signoff(memory));
    return live;
}

}  // namespace command_line
