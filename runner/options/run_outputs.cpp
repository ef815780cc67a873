/*
 * Gathers the destinations of a run into one list, then answers which of them clash and which are
 * to be opened at a given moment. The constructor enters the program's documents and
 * add_run_outputs later puts the run's own entries in front, so a question asked before that call
 * covers the documents alone. Each entry's identity is taken when the entry is made, and the clash
 * check compares those stored identities. opened_at returns pointers into the list, which a later
 * add_run_outputs makes invalid.
 */
#include "runner/options/run_outputs.hpp"

#include <algorithm>
#include <functional>
#include <string_view>

#include "runner/options/environment_table.hpp"
#include "text/utf8.hpp"

namespace runner {

namespace {

using enum ReadMoment;
using enum VariableRule;

// `rank` is compared only between outputs of the same moment, so each moment counts from 0 again.
struct Opening {
    OpenMoment moment;
    int rank;
};

// What users see depends on it: a sharded run's status file is touched before the marker is
// placed, and the console (which reads the colour settings) is set up before the JUnit file
// and the log file are opened.
constexpr Opening opening_of(OutputRole role) {
    // There is no default label, so a compiler that checks enum switches can point out a role
    // added without a case. The return after the switch serves only values outside the
    // enumerators.
    switch (role) {
        case OutputRole::StandardOutput:
            return {OpenMoment::Open, 0};
        case OutputRole::StandardError:
            return {OpenMoment::Never, 0};
        case OutputRole::LogFile:
            return {OpenMoment::Open, 2};
        case OutputRole::JunitFile:
            return {OpenMoment::Open, 1};
        case OutputRole::ShardStatusFile:
            return {OpenMoment::Prepare, 0};
        case OutputRole::PrematureExitMarker:
            return {OpenMoment::Prepare, 1};
        case OutputRole::ProgramDocument:
            return {OpenMoment::End, 0};
    }
    return {OpenMoment::Never, 0};
}

// A stream is identified by its open descriptor and not by a name, so both path fields stay empty.
RunOutput stream_output(OutputRole role, std::string label, int fd) {
    const Opening opening = opening_of(role);
    return {role, opening.moment, opening.rank, std::move(label), {}, {}, platform::identify_output(fd)};
}

// The lossy decoding goes into the label only; `path` keeps the bytes as given, because they are
// what names the file. `document` has a meaning for program documents alone, and other roles leave
// it at 0.
RunOutput named_file(OutputRole role, std::string_view name, const std::string& path,
                     std::size_t document = 0) {
    const Opening opening = opening_of(role);
    return {role,
            opening.moment,
            opening.rank,
            std::string(name) + " `" + text::decode_lossy(path) + "`",
            path,
            platform::fixed_path(path),
            platform::identify_file(path),
            document};
}

// Standard output and standard error may well share a terminal or a file.
bool standard_stream(const RunOutput& output) {
    return output.role == OutputRole::StandardOutput || output.role == OutputRole::StandardError;
}

// An output without an identity matches nothing, so it can't cause a refusal. A character device
// such as /dev/null keeps no content to overwrite, so several outputs may go there.
bool same_file(const RunOutput& a, const RunOutput& b) {
    return a.identity && b.identity && *a.identity == *b.identity && !a.identity->character_device;
}

}  // namespace

RunOutputs::RunOutputs(std::span<const ProgramOutput> program_outputs) {
    for (std::size_t i = 0; i < program_outputs.size(); ++i) {
        const ProgramOutput& output = program_outputs[i];
        // The index is stored so that an entry can still be traced to its place in
        // `program_outputs` after opened_at has picked and sorted entries.
        entries_.push_back(named_file(OutputRole::ProgramDocument, output.variable, output.path, i));
    }
}

// Meant for a single call: a second one would enter the same outputs again, and a log file would
// then be found to clash with itself.
void RunOutputs::add_run_outputs(const RunSettings& settings) {
    std::vector<RunOutput> own;
    own.push_back(stream_output(OutputRole::StandardOutput, "standard output", 1));
    own.push_back(stream_output(OutputRole::StandardError, "standard error", 2));
    if (settings.logfile) own.push_back(named_file(OutputRole::LogFile, "the log file", *settings.logfile));
    if (settings.junit_file && !settings.list) {
        own.push_back(named_file(OutputRole::JunitFile,
                                 variable_name<Variable::JunitFile, SettingsDone, Bytes>(),
                                 *settings.junit_file));
    }
    if (settings.shard_status_file) {
        own.push_back(named_file(OutputRole::ShardStatusFile,
                                 variable_name<Variable::ShardStatusFile, SettingsDone, Bytes>(),
                                 *settings.shard_status_file));
    }
    if (settings.premature_exit_file) {
        own.push_back(named_file(OutputRole::PrematureExitMarker,
                                 variable_name<Variable::PrematureExitFile, SettingsDone, Bytes>(),
                                 *settings.premature_exit_file));
    }
    // The entries are built aside and inserted as one block, which keeps their order; inserting
    // them one at a time at the front would reverse it.
    entries_.insert(entries_.begin(), std::make_move_iterator(own.begin()),
                    std::make_move_iterator(own.end()));
}

std::optional<std::string> RunOutputs::shared_file_refusal() const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        for (std::size_t j = i + 1; j < entries_.size(); ++j) {
            // Only a pair made of both standard streams is let through. Standard output redirected
            // to out.log together with --logfile out.log is refused.
            if (same_file(entries_[i], entries_[j]) &&
                !(standard_stream(entries_[i]) && standard_stream(entries_[j]))) {
                return entries_[i].label + " and " + entries_[j].label +
                       " are the same file; each output of a run needs a file of its own";
            }
        }
    }
    return std::nullopt;
}

// For Open with a log file and a JUnit file, the list holds standard output, log, JUnit, while the
// result is standard output (0), JUnit (1), log (2).
std::vector<const RunOutput*> RunOutputs::opened_at(OpenMoment moment) const {
    std::vector<const RunOutput*> opened;
    for (const RunOutput& output : entries_) {
        if (output.moment == moment) opened.push_back(&output);
    }
    // Outputs of one rank (the program's documents) keep the list's order. No stable_sort: its
    // buffer comes from the nothrow operator new, which a program may not have replaced with
    // the rest.
    std::sort(opened.begin(), opened.end(), [](const RunOutput* a, const RunOutput* b) {
        // Entries of equal rank are ordered by address, which within one vector is their list
        // order.
        return a->rank != b->rank ? a->rank < b->rank : std::less<>()(a, b);
    });
    return opened;
}

}  // namespace runner
