/*
 * Refuses a run in which two outputs resolve to the same file. It builds a temporary list of
 * labels and file identities, then compares the entries pair by pair and returns a message for the
 * first clash, or nothing. The two standard streams must stay the first two entries, because the
 * loop exempts their pair by position.
 */
#include "runner/options/shared_outputs.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/farm_files.hpp"
#include "runner/options/environment_table.hpp"
#include "text/utf8.hpp"

namespace runner {

namespace {

using enum ReadMoment;
using enum VariableRule;

struct Output {
    std::string label;
    // Empty when no identity could be had; such an output clashes with nothing.
    std::optional<platform::FileIdentity> identity;
};

// The identity comes from the path as given, while the label gets a readable decoding of it.
Output named_output(std::string_view role, const std::string& path) {
    return {std::string(role) + " `" + text::decode_lossy(path) + "`", platform::identify_file(path)};
}

// Character devices are exempt, so two outputs may both go to /dev/null.
bool same_file(const Output& a, const Output& b) {
    return a.identity && b.identity && *a.identity == *b.identity && !a.identity->character_device;
}

}  // namespace

std::optional<std::string> shared_output_refusal(const RunSettings& settings,
                                                 std::span<const ProgramOutput> program_outputs) {
    std::vector<Output> outputs;
    outputs.push_back({"standard output", platform::identify_output(1)});
    outputs.push_back({"standard error", platform::identify_output(2)});
    if (settings.logfile) outputs.push_back(named_output("the log file", *settings.logfile));
    // A listing writes no document.
    if (settings.junit_file && !settings.list)
        outputs.push_back(
            named_output(variable_name<Variable::JunitFile, SettingsDone, Bytes>(), *settings.junit_file));
    if (settings.shard_status_file) {
        outputs.push_back(named_output(variable_name<Variable::ShardStatusFile, SettingsDone, Bytes>(),
                                       *settings.shard_status_file));
    }
    if (settings.premature_exit_file) {
        outputs.push_back(named_output(variable_name<Variable::PrematureExitFile, SettingsDone, Bytes>(),
                                       *settings.premature_exit_file));
    }
    // Documents are entered last, so a clash with the log file names the log file first.
    for (const ProgramOutput& output : program_outputs)
        outputs.push_back(named_output(output.variable, output.path));
    // For i = 0 and i = 1 the inner loop starts at 2, so entries 0 and 1 are never compared with
    // each other; from i = 2 on it starts at i + 1, which visits each later pair once.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Standard output and standard error (the first two) may well share a terminal or a file.
        for (std::size_t j = std::max<std::size_t>(i + 1, 2); j < outputs.size(); ++j) {
            if (same_file(outputs[i], outputs[j])) {
                return outputs[i].label + " and " + outputs[j].label +
                       " are the same file; each output of a run needs a file of its own";
            }
        }
    }
    return std::nullopt;
}

}  // namespace runner
