// The list of a run's outputs: what each is, where it goes and when the runner opens it. The
// rule that no two of them share a file is checked over it, and the runner opens and writes
// each output by walking it, so an output named in one place is named in all of them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/farm_files.hpp"
#include "runner/core/run_settings.hpp"

namespace runner {

// A document a program built on the runner writes besides the run's own outputs.
struct ProgramOutput {
    std::string variable;  // what names it, "CHECK_GRAMMAR_COVERAGE"
    std::string path;
};

enum class OutputRole {
    StandardOutput,  // the console report
    StandardError,
    LogFile,
    JunitFile,
    ShardStatusFile,
    PrematureExitMarker,
    ProgramDocument,
};

// When the runner opens an output. The moments follow one another, and within one the outputs
// open in the order of their rank, which is also the order in which their failures are seen.
enum class OpenMoment {
    Never,    // standard error: always there, never opened
    Prepare,  // before the number of workers is settled: the test farm's files
    Open,     // once the number of workers is settled: the reports
    End,      // once the run is over, however it ended: the program's documents
};

struct RunOutput {
    OutputRole role;
    OpenMoment moment;
    int rank;           // the order of opening within the moment
    std::string label;  // how a message names it: "the log file `out.log`"
    std::string path;   // as given, for messages; empty for a standard stream
    // The path taken from the folder the run started in, for what reaches the file later on.
    std::string fixed_path;
    std::optional<platform::FileIdentity> identity;
    std::size_t document = 0;  // a program document: its place among the program's outputs
};

class RunOutputs {
public:
    // The program's documents: there from the start, since they are written however the run
    // ends, an option refused before any setting is known included.
    explicit RunOutputs(std::span<const ProgramOutput> program_outputs = {});

    // The run's own outputs, once the settings are known, ahead of the program's documents:
    // standard output, standard error, the log file, the JUnit file (a listing writes none),
    // the shard status file and the premature-exit marker, each when the settings name it.
    void add_run_outputs(const RunSettings& settings);

    // When two outputs are the same file as the system resolves their names (see
    // platform::identify_file), the message that refuses the run, naming both in list order;
    // one output would otherwise overwrite or delete another. Standard output and standard
    // error may share a file, as on a terminal.
    std::optional<std::string> shared_file_refusal() const;

    // The outputs opened at `moment`, in the order they open.
    std::vector<const RunOutput*> opened_at(OpenMoment moment) const;

private:
    std::vector<RunOutput> entries_;
};

}  // namespace runner
