/*
 * Fills in the subcommands of `live`, which arrives by value from the top-level grammar and goes
 * back the same way. add_live_subcommands creates each one in place and passes it to a helper that
 * sets its about text and any arguments; helpers shared by several subcommands with arguments also
 * take the group name, which differs per model variant. The ids and types declared here are what
 * the LiveCommands readers look up.
 */
#include "command_line/grammar.hpp"
#include "command_line/grammar_parts.hpp"

namespace command_line {
namespace {

using arg_parser::Command;
using arg_parser::TextRef;
using arg_parser::ValueType;
using namespace grammar_parts;

// One function per subcommand fills it in where it stands in `live`; the order of
// `add_live_subcommands` is the variant order.

// `start` and `revive` share their arguments.
void id_with_period(Command& command, TextRef group, TextRef about) {
    // `period` has no default, so leaving out --period is passed on as absent rather than as a
    // number.
    attach_arguments(command, group, text_positional<"id">().required(), number_option<"period">());
    command.about(about);
}

void stop(Command& command) {
    attach_arguments(command, "Stop", text_positional<"id">(), flag<"all">());
    command.about("Stop a live agent or all live agents");
}

// `commune`, `psyche-download` and `clear-psyche` take one optional self id.
void optional_self_id(Command& command, TextRef group, TextRef about) {
    attach_arguments(command, group, text_positional<"self_id">());
    command.about(about);
}

void pulse_wait(Command& command) {
    attach_arguments(command, "PulseWait", number_positional<"seconds">(ValueType::U64).required());
    command.about("Wait for a pulse");
}

void context_save(Command& command) {
    // The list must come last, since once started it takes every later word. `context-save a1`
    // gives no list at all, which is not an error.
    attach_arguments(command, "ContextSave", text_positional<"self_id">().required(),
                     trailing_list<"summary">());
    command.about("Save context for a live agent");
}

void boot_spine(Command& command) {
    attach_arguments(command, "BootSpine", text_positional<"id">().required());
    command.about("Start the Spine supervisor");
}

void timed_pulse(Command& command) {
    // In `timed-pulse a1 10m drink water`, `self_id` is a1, `time_spec` is the plain text 10m and
    // `message` collects drink and water as two entries.
    attach_arguments(command, "TimedPulse", text_positional<"self_id">().required(),
                     text_positional<"time_spec">().required(), trailing_list<"message">());
    command.about("Schedule a timed pulse (one-shot reminder)");
}

void signoff(Command& command) {
    // `message` is an ordinary option here, given as -m or --message, and takes one text: several
    // words need quoting in the shell to arrive as one.
    attach_arguments(
        command, "Signoff", text_positional<"id">().required(), text_positional<"has_psyche">(),
        text_option<"message">().short_name('m').help("Optional final commune message bundled with signoff"));
    command.about("Graceful signoff with INIT_SIGNOFF");
}

void amend_signoff(Command& command) {
    attach_arguments(command, "AmendSignoff", text_positional<"self_id">().required(),
                     trailing_list<"message">());
    command.about("Amend Psyche context after signoff with additional notes");
}

// Attaches no group, as there are no arguments to list.
void bare(Command& command, TextRef about) {
    command.about(about);
}

}  // namespace

Command add_live_subcommands(Command live) {
    // Must follow the number of calls below; the table of LiveCommands readers has the same 14
    // entries.
    live.reserve_subcommands(14);
    id_with_period(live.add_subcommand("start"), "Start", "Start a live agent");
    stop(live.add_subcommand("stop"));
    bare(live.add_subcommand("list"), "List live agents");
    optional_self_id(live.add_subcommand("commune"), "Commune",
                     "Send a communal update (reads message body from stdin)");
    pulse_wait(live.add_subcommand("pulse-wait"));
    bare(live.add_subcommand("list-psyches"), "List psyche processes");
    context_save(live.add_subcommand("context-save"));
    optional_self_id(live.add_subcommand("psyche-download"), "PsycheDownload", "Download psyche state");
    optional_self_id(live.add_subcommand("clear-psyche"), "ClearPsyche", "Clear psyche state");
    id_with_period(live.add_subcommand("revive"), "Revive", "Revive a live agent");
    boot_spine(live.add_subcommand("boot-spine"));
    timed_pulse(live.add_subcommand("timed-pulse"));
    signoff(live.add_subcommand("signoff"));
    amend_signoff(live.add_subcommand("amend-signoff"));
    return live;
}

}  // namespace command_line
