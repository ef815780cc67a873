#include "runner/runner.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/broken_pipe.hpp"
#include "platform/farm_files.hpp"
#include "platform/process_start.hpp"
#include "platform/standard_streams.hpp"
#include "runner/console/log_file.hpp"
#include "runner/core/output_sink.hpp"
#include "runner/core/report_fan_out.hpp"
#include "runner/execution/capture.hpp"
#include "runner/execution/failure_report.hpp"
#include "runner/execution/farm_markers.hpp"
#include "runner/execution/fatal_report.hpp"
#include "runner/execution/run.hpp"
#include "runner/execution/thread_identity.hpp"
#include "runner/execution/uncaptured_output.hpp"
#include "runner/execution/workers.hpp"
#include "runner/formatter_factory.hpp"
#include "runner/options/environment_reading.hpp"
#include "runner/options/environment_table.hpp"
#include "runner/options/logfile_warning.hpp"
#include "runner/options/run_outputs.hpp"
#include "runner/options/runner_options.hpp"
#include "runner/reports/junit_file.hpp"
#include "runner/worker_count.hpp"
#include "text/quoted.hpp"
#include "text/utf8.hpp"

namespace runner {

namespace {

// The hint of the first failure report names the variable that asks for a stack trace.
static_assert(backtrace_hint.find(variable_spec(Variable::Backtrace).name) != std::string_view::npos);

// Ends the run with `status` once the run's own scope is left (see run_registry), so that what
// the run placed for its orderly end, the test farm's marker, is cleared on the way.
struct RunEnd {
    int status;
    // False when the run is refused because two outputs share a file: the program's documents
    // are then not written either, or one could overwrite another output.
    bool write_documents = true;
};

// Everything written is flushed; no static destructors run, since abandoned workers may still.
[[noreturn]] void end_process(int status) {
    flush_uncaptured_output(UncapturedScope::AllThreads);
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

[[noreturn]] void io_error_stop(const IoError& error) {
    (void)write_all(2, "error: io error when listing tests: " + error.message + "\n");
    throw RunEnd{failed_run_status};
}

// All but the program name, each of which must be UTF-8.
std::vector<std::string> collect_arguments(std::span<const std::string> process_arguments) {
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i < process_arguments.size(); ++i) {
        std::string argument = process_arguments[i];
        if (!text::is_valid_utf8(argument)) {
            throw Failure("called value() on a failed result: argument " +
                              text::quoted(text::decode_lossy(argument)) + " is not valid Unicode",
                          runner_location());
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

void refuse_unknown_bodies(std::span<const CheckDescriptor> registry) {
    for (const CheckDescriptor& check : registry) {
        const bool runnable = (check.body.kind == BodyKind::Check && check.body.check != nullptr) ||
                              (check.body.kind == BodyKind::Benchmark && check.body.bench != nullptr);
        if (!runnable) {
            throw Failure("only plain check and benchmark functions can be run, not the body of " +
                              std::string(check.name),
                          runner_location());
        }
    }
}

std::size_t longest_name(std::span<const CheckDescriptor> registry) {
    std::size_t longest = 0;
    for (const CheckDescriptor& check : registry) longest = std::max(longest, check.name.size());
    return longest;
}

void write_logfile_warning(const RunSettings& settings, OutputSink& out) {
    const std::optional<LogfileWarning> warning = logfile_warning(settings);
    if (!warning) return;
    if (warning->stream == WarningStream::StandardError) {
        (void)write_all(2, warning->text);
        return;
    }
    if (IoStatus error = out.write(warning->text)) io_error_stop(*error);
}

// The test farm's files of the list, in their order: empty when no marker is asked for.
std::optional<PrematureExitMarker> open_farm_files(const RunOutputs& outputs) {
    std::optional<PrematureExitMarker> marker;
    for (const RunOutput* output : outputs.opened_at(OpenMoment::Prepare)) {
        if (output->role == OutputRole::ShardStatusFile) {
            if (IoStatus error = touch_shard_status_file(output->path)) io_error_stop(*error);
        } else if (output->role == OutputRole::PrematureExitMarker) {
            auto placed = PrematureExitMarker::place(output->path, output->fixed_path);
            if (const auto* error = std::get_if<IoError>(&placed)) io_error_stop(*error);
            marker.emplace(std::move(std::get<PrematureExitMarker>(placed)));
        }
    }
    return marker;
}

std::unique_ptr<ReportFormatter> open_log(const RunOutput& output) {
    auto created = console::LogFile::create(output.path);
    if (auto* error = std::get_if<IoError>(&created)) io_error_stop(*error);
    return std::move(std::get<std::unique_ptr<console::LogFile>>(created));
}

std::unique_ptr<ReportFormatter> open_junit(const RunOutput& output, const RunSettings& settings) {
    auto opened = JunitFileReport::open(output.path, settings.show_output);
    if (const auto* error = std::get_if<IoError>(&opened)) io_error_stop(*error);
    return std::move(std::get<std::unique_ptr<JunitFileReport>>(opened));
}

// The start of a run is a chain of phases: each takes what the one before produced, and each
// result can only be made by its own phase (its constructor is private, the phase a friend), so
// a step cannot be placed before what it needs.
// A phase that stops the run throws RunEnd (or a failure); the ending is run_registry's.
//
//     accept_run -> AcceptedRun -> prepare_run -> PreparedRun -> open_outputs -> OpenedRun
//                -> run_or_list

class AcceptedRun;
class PreparedRun;
class OpenedRun;
std::optional<AcceptedRun> accept_run(std::span<const CheckDescriptor> registry, int argc, char** argv,
                                      RunOutputs& outputs, OutputSink& out);
PreparedRun prepare_run(AcceptedRun accepted);
OpenedRun open_outputs(PreparedRun prepared, std::span<const CheckDescriptor> registry, OutputSink& out);
void run_or_list(OpenedRun opened, std::span<const CheckDescriptor> registry, CheckHook* hook);

// The command line and the environment, accepted: the settings of a run that may go on, and
// the whole list of its outputs, known not to write one over another.
class AcceptedRun {
public:
    const EnvLookup& env() const { return env_; }
    const RunSettings& settings() const { return settings_; }
    const RunOutputs& outputs() const { return outputs_; }

private:
    AcceptedRun(EnvLookup env, RunSettings settings, const RunOutputs& outputs)
        : env_(std::move(env)), settings_(std::move(settings)), outputs_(outputs) {}
    friend std::optional<AcceptedRun> accept_run(std::span<const CheckDescriptor>, int, char**, RunOutputs&,
                                                 OutputSink&);

    EnvLookup env_;
    RunSettings settings_;
    // The runner's own, since the program's documents are written after every phase.
    const RunOutputs& outputs_;
};

// The test farm's markers placed and the number of workers settled; the premature-exit marker
// goes when the run's scope is left in order.
class PreparedRun {
public:
    const AcceptedRun& accepted() const { return accepted_; }
    std::size_t workers() const { return workers_; }

private:
    PreparedRun(AcceptedRun accepted, std::optional<PrematureExitMarker> marker, std::size_t workers)
        : accepted_(std::move(accepted)), marker_(std::move(marker)), workers_(workers) {}
    friend PreparedRun prepare_run(AcceptedRun);

    AcceptedRun accepted_;
    std::optional<PrematureExitMarker> marker_;
    std::size_t workers_;
};

// Every output of the run or the listing opened, as the one report they are written through.
class OpenedRun {
public:
    const PreparedRun& prepared() const { return prepared_; }
    ReportFormatter& report() { return report_; }

private:
    OpenedRun(PreparedRun prepared, ReportFanOut report)
        : prepared_(std::move(prepared)), report_(std::move(report)) {}
    friend OpenedRun open_outputs(PreparedRun, std::span<const CheckDescriptor>, OutputSink&);

    PreparedRun prepared_;
    ReportFanOut report_;
};

// Empty when the run ends here without failing: help was asked for and shown.
std::optional<AcceptedRun> accept_run(std::span<const CheckDescriptor> registry, int argc, char** argv,
                                      RunOutputs& outputs, OutputSink& out) {
    EnvLookup env = process_environment();
    // Settled before anything can fail, and before any worker exists: workers write failure
    // reports but never read the environment.
    set_backtrace_requested(backtrace_requested_by(env));
    const std::vector<std::string> process_arguments = platform::program_arguments(argc, argv);
    const std::vector<std::string> arguments = collect_arguments(process_arguments);
    refuse_unknown_bodies(registry);
    // Shown in the help, where bytes that are not UTF-8 would reach the reader's terminal raw.
    const std::string program_name =
        text::decode_lossy(process_arguments.empty() ? "cli_parse" : process_arguments[0]);
    OptionsOutcome outcome = parse_runner_options(arguments, program_name, env);
    if (const auto* help = std::get_if<HelpShown>(&outcome)) {
        if (IoStatus error = out.write(help->text)) io_error_stop(*error);
        return std::nullopt;
    }
    if (const auto* refusal = std::get_if<OptionError>(&outcome)) {
        (void)write_all(2, "error: " + refusal->message + "\n");
        throw RunEnd{failed_run_status};
    }
    // Known before anything is written, whatever the format: a report that cannot reach
    // standard output must not run the checks and then claim success.
    if (const platform::Status writable = platform::standard_output_writable(); !writable) {
        io_error_stop(IoError{writable.error().system_text()});
    }
    RunSettings& settings = std::get<RunSettings>(outcome);
    outputs.add_run_outputs(settings);
    // Before any of them is opened: one output must not overwrite or delete another.
    if (const std::optional<std::string> refusal = outputs.shared_file_refusal()) {
        (void)write_all(2, "error: " + *refusal + "\n");
        throw RunEnd{failed_run_status, false};
    }
    return AcceptedRun(std::move(env), std::move(settings), outputs);
}

PreparedRun prepare_run(AcceptedRun accepted) {
    const RunSettings& settings = accepted.settings();
    std::optional<PrematureExitMarker> marker = open_farm_files(accepted.outputs());
    // Settled before anything reaches standard output, so an unusable CHECK_THREADS stops the
    // runner with nothing half-written.
    const std::size_t workers =
        settings.list ? 1 : worker_count(settings, read_thread_count(accepted.env(), settings));
    return PreparedRun(std::move(accepted), std::move(marker), workers);
}

// The reports of the list, opened in its order (which is the order their failures are seen).
OpenedRun open_outputs(PreparedRun prepared, std::span<const CheckDescriptor> registry, OutputSink& out) {
    const AcceptedRun& accepted = prepared.accepted();
    const RunSettings& settings = accepted.settings();
    write_logfile_warning(settings, out);
    std::vector<std::unique_ptr<ReportFormatter>> reports;
    std::unique_ptr<ReportFormatter> log;
    for (const RunOutput* output : accepted.outputs().opened_at(OpenMoment::Open)) {
        if (output->role == OutputRole::StandardOutput) {
            reports.push_back(settings.list ? make_listing_formatter(out, settings, longest_name(registry))
                                            : make_run_formatter(out, settings, longest_name(registry),
                                                                 prepared.workers() > 1,
                                                                 read_colour_environment(accepted.env())));
        } else if (output->role == OutputRole::JunitFile) {
            reports.push_back(open_junit(*output, settings));
        } else if (output->role == OutputRole::LogFile) {
            log = open_log(*output);
        }
    }
    // Each result of a run is logged before the console shows it; a listing is shown first.
    if (log) reports.insert(settings.list ? reports.end() : reports.begin(), std::move(log));
    return OpenedRun(std::move(prepared), ReportFanOut(std::move(reports)));
}

void run_or_list(OpenedRun opened, std::span<const CheckDescriptor> registry, CheckHook* hook) {
    const PreparedRun& prepared = opened.prepared();
    const RunSettings& settings = prepared.accepted().settings();
    if (settings.list) {
        if (IoStatus error = list_checks(registry, settings, opened.report())) io_error_stop(*error);
        return;
    }
    // Settled before the first worker starts; reading it before the run starts changes nothing
    // that can be seen, and no worker reads the environment.
    WorkerStack stack(read_worker_stack_size(prepared.accepted().env()));
    const auto verdict = run_checks(registry, settings, prepared.workers(), stack, opened.report(), hook);
    if (const auto* error = std::get_if<IoError>(&verdict)) {
        io_error_stop(*error);
    }
    if (!std::get<bool>(verdict)) throw RunEnd{failed_run_status};
}

void run_entry(std::span<const CheckDescriptor> registry, int argc, char** argv, RunOutputs& outputs,
               CheckHook* hook) {
    // The report goes to fd 1 directly: std::cout is routed to the checks' captures.
    FdSink out(1);
    std::optional<AcceptedRun> accepted = accept_run(registry, argc, argv, outputs, out);
    if (!accepted) return;
    run_or_list(open_outputs(prepare_run(std::move(*accepted)), registry, out), registry, hook);
}

// Called in a catch block: reports what ended the run there, and gives how the run ends.
RunEnd end_of_current_exception() {
    try {
        throw;
    } catch (const RunEnd& end) {
        return end;
    } catch (const Failure& failure) {
        report_failure(failure.where(), failure.message());
    } catch (const std::exception& error) {
        report_failure(runner_location(), error.what());
    } catch (...) {
        report_failure(runner_location(), "the runner stopped on a failure that is not a text");
    }
    return RunEnd{failed_run_status};
}

// Writes the program's documents of the list; false when one could not be written (and that was
// said).
bool write_program_documents(const RunOutputs& outputs, std::span<const ProgramDocument> documents) {
    bool written = true;
    for (const RunOutput* output : outputs.opened_at(OpenMoment::End)) {
        const ProgramDocument& document = documents[output->document];
        auto opened = platform::DocumentFile::open(output->fixed_path);
        const platform::Status done = opened ? opened->finish(document.contents()) : opened.error();
        if (!done) {
            (void)write_all(2, "error: cannot write " + document.what + " to " + output->path + ": " +
                                   done.error().system_text() + "\n");
            written = false;
        }
    }
    return written;
}

// The last phase, however the run ended: the program's documents, then the process's end.
void end_run(RunEnd end, const RunOutputs& outputs, std::span<const ProgramDocument> documents) {
    if (end.write_documents) {
        try {
            if (!write_program_documents(outputs, documents)) end.status = failed_run_status;
        } catch (...) {
            (void)end_of_current_exception();
            end.status = failed_run_status;
        }
    }
    if (end.status != 0) end_process(end.status);
    flush_uncaptured_output(UncapturedScope::AllThreads);
}

}  // namespace

void run_registry(std::span<const CheckDescriptor> registry, int argc, char** argv) {
    run_registry(registry, argc, argv, {});
}

void run_registry(std::span<const CheckDescriptor> registry, int argc, char** argv,
                  std::span<const ProgramDocument> documents, CheckHook* hook) {
    // The coordinating thread is "main" even when a program calls the runner from another one.
    set_thread_display_name("main", ThreadRole::Main);
    platform::reserve_standard_descriptors();
    platform::ignore_broken_pipe_signal();
    platform::use_binary_standard_streams();
    route_standard_streams();
    install_fatal_reports();
    std::vector<ProgramOutput> program_outputs;
    for (const ProgramDocument& document : documents)
        program_outputs.push_back({document.variable, document.path});
    // The list of the run's outputs holds the program's documents from the start: whatever ends
    // the run, an option refused before any setting is known included, they are written.
    RunOutputs outputs(program_outputs);
    RunEnd end{0};
    try {
        run_entry(registry, argc, argv, outputs, hook);
    } catch (...) {
        end = end_of_current_exception();
    }
    end_run(end, outputs, documents);
}

}  // namespace runner
