// The runner's options, in the order of their help rows.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace runner {

enum class OptionId {
    IncludeIgnored,
    Ignored,
    ForceRunInProcess,
    ExcludeShouldPanic,
    Test,
    Bench,
    List,
    FailFast,
    Help,
    Logfile,
    NoCapture,
    TestThreads,
    Skip,
    Quiet,
    Exact,
    Color,
    Format,
    ShowOutput,
    UnstableSwitch,
    ReportTime,
    EnsureTime,
    Shuffle,
    ShuffleSeed,
    NoCaptureDeprecated,  // accepted, never shown
};
inline constexpr std::size_t option_count = 24;

enum class OptionKind { Flag, Value, Repeatable };

struct OptionSpec {
    OptionId id;
    std::string_view long_name;  // empty: short letter only
    char short_letter;           // '\0': long name only
    std::string_view value_hint;
    OptionKind kind;
    bool shown_in_help;
    std::string_view help;
};

inline constexpr char unstable_switch_letter = 'X';
inline constexpr std::string_view unstable_switch_value = "unstable-options";

const std::array<OptionSpec, option_count>& option_table();
const OptionSpec& option_spec(OptionId id);

std::optional<OptionId> find_long_option(std::string_view name);
std::optional<OptionId> find_short_option(std::string_view letter);

// The name a message uses: the long name, or the letter when there is none.
std::string_view display_name(const OptionSpec& option);

}  // namespace runner
