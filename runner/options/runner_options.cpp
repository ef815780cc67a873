/*
 * Turns arguments and environment into run settings, a help text or an error, in two stages.
 * split_arguments first sorts the words by option without judging their values; SettingsReader
 * then interprets them, step by step, into one RunSettings. The unstable switch is read before the
 * rest because later steps consult unstable_open_ to decide whether an option is allowed or a
 * variable is looked at. A step that can refuse returns an optional error, and read() stops at the
 * first one.
 */
#include "runner/options/runner_options.hpp"

#include <cstdint>
#include <cstdlib>

#include "runner/options/environment_reading.hpp"
#include "runner/options/help_text.hpp"
#include "runner/options/option_errors.hpp"
#include "runner/options/split.hpp"
#include "runner/options/test_farm.hpp"
#include "text/decimal.hpp"

namespace runner {
namespace {

using enum OptionId;

// Reads the options in their fixed order; the first refusal ends the reading.
class SettingsReader {
public:
    // Only references are kept, so the split arguments and the lookup must outlive the reader.
    SettingsReader(const SplitArguments& split, const EnvLookup& env) : split_(split), env_(env) {}

    // The order of the steps decides which message a user sees: with `--shuffle --color=blue` and
    // no unstable switch, the refusal of --shuffle is returned and the colour is not looked at.
    // Moving a step changes that.
    OptionsOutcome read() {
        if (auto error = open_unstable_options()) return *error;
        if (auto error = refuse_closed_unstable_flags()) return *error;
        read_unstable_flags();
        read_time_options();
        if (auto error = read_shuffle()) return *error;
        if (auto error = read_shuffle_seed()) return *error;
        read_plain_flags();
        if (split_.has(Logfile)) settings_.logfile = split_.value(Logfile);
        if (auto error = read_run_ignored()) return *error;
        settings_.filters = split_.filters;
        read_no_capture();
        if (auto error = read_test_threads()) return *error;
        if (auto error = read_color()) return *error;
        if (auto error = read_format()) return *error;
        settings_.show_output = split_.has(ShowOutput);
        read_test_farm_variables(env_, settings_);
        // Moves the member out, so read() can be used once per reader.
        return std::move(settings_);
    }

private:
    // Without the switch this is no error; the group just stays closed. With it, the gate is
    // tested before the value, so a wrong value with the gate closed is answered with "not
    // available".
    std::optional<OptionError> open_unstable_options() {
        if (!split_.has(UnstableSwitch)) return std::nullopt;
        // The gate variable is looked at only when someone asks for the unstable group.
        if (!unstable_gate_present(env_)) {
            return option_errors::unstable_switch_not_available(unstable_switch_letter);
        }
        if (split_.value(UnstableSwitch) != unstable_switch_value) {
            return option_errors::unstable_switch_value(unstable_switch_letter);
        }
        unstable_open_ = true;
        return std::nullopt;
    }

    // Flags are checked in the order of this list and not of the command line: `--ensure-time
    // --fail-fast` is refused for fail-fast. Shuffle, its seed and the json and junit formats test
    // unstable_open_ in their own steps.
    std::optional<OptionError> refuse_closed_unstable_flags() const {
        for (const OptionId id : {ForceRunInProcess, ExcludeShouldPanic, FailFast, ReportTime, EnsureTime}) {
            if (split_.has(id) && !unstable_open_) {
                return option_errors::unstable_flag(option_spec(id).long_name);
            }
        }
        return std::nullopt;
    }

    void read_unstable_flags() {
        settings_.force_run_in_process = split_.has(ForceRunInProcess);
        settings_.exclude_should_fail = split_.has(ExcludeShouldPanic);
        settings_.fail_fast = split_.has(FailFast);
    }

    // Either flag turns timing on, so --ensure-time works without --report-time; the second
    // argument tells the two cases apart. With neither, the time variables are not read here.
    void read_time_options() {
        if (!split_.has(ReportTime) && !split_.has(EnsureTime)) return;
        settings_.time_options = read_time_variables(env_, split_.has(EnsureTime));
    }

    // The flag wins over the environment. With the group closed, the flag is refused but the
    // variable is passed over without a message.
    std::optional<OptionError> read_shuffle() {
        if (split_.has(Shuffle)) {
            if (!unstable_open_) return option_errors::unstable_flag(option_spec(Shuffle).long_name);
            settings_.shuffle = true;
        } else if (unstable_open_) {
            settings_.shuffle = shuffle_requested(env_);
        }
        return std::nullopt;
    }

    // A seed on the command line replaces the one from the environment, which is then not read.
    // `shuffle` itself is left as read_shuffle set it.
    std::optional<OptionError> read_shuffle_seed() {
        if (!split_.has(ShuffleSeed)) {
            if (unstable_open_) settings_.shuffle_seed = read_seed_variable(env_);
            return std::nullopt;
        }
        if (!unstable_open_) return option_errors::unstable_option(option_spec(ShuffleSeed).long_name);
        const text::DecimalReading number = text::read_decimal(split_.value(ShuffleSeed));
        if (!number.value) return option_errors::seed_not_a_number(*number.problem);
        settings_.shuffle_seed = *number.value;
        return std::nullopt;
    }

    void read_plain_flags() {
        settings_.exact = split_.has(Exact);
        settings_.list = split_.has(List);
        settings_.skip = split_.values(Skip);
        settings_.run_benchmarks = split_.has(Bench);
        // Tests run unless --bench stands alone: no flag or --test gives tests, --bench gives
        // benchmarks, and both flags give both.
        settings_.run_checks = !split_.has(Bench) || split_.has(Test);
    }

    std::optional<OptionError> read_run_ignored() {
        const bool include = split_.has(IncludeIgnored);
        const bool only = split_.has(Ignored);
        if (include && only) return option_errors::ignored_options_exclusive();
        settings_.run_ignored = include ? RunIgnored::Include : only ? RunIgnored::Only : RunIgnored::No;
        return std::nullopt;
    }

    // The old and the new spelling are separate options, so giving both is no repetition. The
    // variable is asked only when neither is there.
    void read_no_capture() {
        if (split_.has(NoCapture) || split_.has(NoCaptureDeprecated)) {
            settings_.no_capture = true;
        } else {
            settings_.no_capture = nocapture_requested(env_);
        }
    }

    std::optional<OptionError> read_test_threads() {
        if (!split_.has(TestThreads)) return std::nullopt;
        // The SIZE_MAX bound keeps the cast below from losing bits where size_t is narrower than
        // 64 bits.
        const text::DecimalReading number = text::read_decimal(split_.value(TestThreads), SIZE_MAX);
        if (!number.value) return option_errors::threads_not_a_number(*number.problem);
        const std::uint64_t count = *number.value;
        // Zero is a readable number, so it needs a refusal of its own.
        if (count == 0) return option_errors::threads_zero();
        settings_.test_threads = static_cast<std::size_t>(count);
        return std::nullopt;
    }

    // Without the option the default of the settings stays. The words are compared exactly, so
    // "Always" is refused.
    std::optional<OptionError> read_color() {
        if (!split_.has(Color)) return std::nullopt;
        const std::string& value = split_.value(Color);
        if (value == "auto") {
            settings_.color = ColourChoice::Auto;
        } else if (value == "always") {
            settings_.color = ColourChoice::Always;
        } else if (value == "never") {
            settings_.color = ColourChoice::Never;
        } else {
            return option_errors::bad_color(value);
        }
        return std::nullopt;
    }

    // --format wins over --quiet: `--quiet --format=pretty` gives Pretty. An unknown format is
    // refused as such even while the unstable group is closed; only json and junit ask for the
    // gate.
    std::optional<OptionError> read_format() {
        if (!split_.has(Format)) {
            settings_.format = split_.has(Quiet) ? OutputFormat::Terse : OutputFormat::Pretty;
            return std::nullopt;
        }
        const std::string& value = split_.value(Format);
        if (value == "pretty") {
            settings_.format = OutputFormat::Pretty;
        } else if (value == "terse") {
            settings_.format = OutputFormat::Terse;
        } else if (value == "json" || value == "junit") {
            if (!unstable_open_) return option_errors::unstable_format(value);
            settings_.format = value == "json" ? OutputFormat::Json : OutputFormat::Junit;
        } else {
            return option_errors::bad_format(value);
        }
        return std::nullopt;
    }

    const SplitArguments& split_;
    const EnvLookup& env_;
    // Turns true only in open_unstable_options, once both the gate and the switch value have
    // passed.
    bool unstable_open_ = false;
    RunSettings settings_;
};

}  // namespace

OptionsOutcome parse_runner_options(std::span<const std::string> args, std::string_view program_name,
                                    const EnvLookup& env) {
    auto split = split_arguments(args);
    // Splitting errors come before help: an unknown option is refused even with --help beside it.
    if (auto* error = std::get_if<OptionError>(&split)) return std::move(*error);
    const SplitArguments& arguments = std::get<SplitArguments>(split);
    // Help wins over every later refusal, so --help works whatever else is on the line.
    if (arguments.has(Help)) return HelpShown{help_text(program_name)};
    return SettingsReader(arguments, env).read();
}

}  // namespace runner
