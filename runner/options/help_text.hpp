// The help output: usage line, one row per shown option, the explanatory text.
#pragma once

#include <string>
#include <string_view>

namespace runner {

[[nodiscard]] std::string help_text(std::string_view program_name);

// One help row, exposed for tests of the padding and refill rules.
struct OptionSpec;
[[nodiscard]] std::string help_row(const OptionSpec& option);

}  // namespace runner
