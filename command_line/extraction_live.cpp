/*
 * Reads the second level, the results of `live`, into a LiveCommands value. The `live` entry of
 * the top-level table calls from_parse_results, which takes the nested subcommand, finds its name
 * in the table here and runs the matching function on that subcommand's own results. Names, ids
 * and value types have to match what add_live_subcommands declares.
 */
#include <algorithm>
#include <array>

#include "command_line/field_reader.hpp"
#include "command_line/model.hpp"

namespace command_line {
namespace {

namespace l = live;
using arg_parser::Matches;

template <class Variant>
constexpr auto no_fields = command_line::no_fields<LiveCommands, Variant>;

// The 14 names in variant order, each with the reads of its fields in field order.
const std::array<NamedReader<LiveCommands>, 14> live_readers{{
    {"start",
     [](Matches& m) {
         FieldReader r(m);
         // Without --period the optional stays empty; no default is filled in at this level.
         return r.finish<LiveCommands>(l::Start{r.text("id"), r.optional_u64("period")});
     }},
    {"stop",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<LiveCommands>(l::Stop{r.optional_text("id"), r.flag("all")});
     }},
    {"list", no_fields<l::List>},
    {"commune",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<LiveCommands>(l::Commune{r.optional_text("self_id")});
     }},
    {"pulse-wait",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<LiveCommands>(l::PulseWait{r.u64("seconds")});
     }},
    {"list-psyches", no_fields<l::ListPsyches>},
    {"context-save",
     [](Matches& m) {
         FieldReader r(m);
         // Absent summary words give an empty vector. A missing `self_id` still fails the whole
         // record, because finish checks for it after all the reads.
         return r.finish<LiveCommands>(l::ContextSave{r.text("self_id"), r.list("summary")});
     }},
    {"psyche-download",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<LiveCommands>(l::PsycheDownload{r.optional_text("self_id")});
     }},
    {"clear-psyche",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<LiveCommands>(l::ClearPsyche{r.optional_text("self_id")});
     }},
    {"revive",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<LiveCommands>(l::Revive{r.text("id"), r.optional_u64("period")});
     }},
    {"boot-spine",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<LiveCommands>(l::BootSpine{r.text("id")});
     }},
    {"timed-pulse",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<LiveCommands>(
             l::TimedPulse{r.text("self_id"), r.text("time_spec"), r.list("message")});
     }},
    // `message` is one optional text here (the --message option), a trailing list elsewhere.
    {"signoff",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<LiveCommands>(
             l::Signoff{r.text("id"), r.optional_text("has_psyche"), r.optional_text("message")});
     }},
    {"amend-signoff",
     [](Matches& m) {
         FieldReader r(m);
         return r.finish<LiveCommands>(l::AmendSignoff{r.text("self_id"), r.list("message")});
     }},
}};

}  // namespace

Extracted<LiveCommands> LiveCommands::from_parse_results(Matches& results) {
    auto subcommand = results.take_subcommand();
    // `live` alone is an error, unlike the bare root, which Cli accepts as having no command.
    if (!subcommand) return missing_subcommand();
    // An unknown name becomes an error here too; otherwise the reader's own result is returned,
    // including its missing-field error.
    return read_subcommand(live_readers, subcommand->first, subcommand->second);
}

}  // namespace command_line
