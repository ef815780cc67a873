// Plain decimal numbers as the runner reads them: digits with an optional leading "+", no
// spaces, signs or separators, never wrapped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace runner {

struct NumberError {
    std::string reason;  // "cannot parse integer from empty string", ...
};

std::variant<std::uint64_t, NumberError> parse_decimal(std::string_view text, std::uint64_t max = UINT64_MAX);

}  // namespace runner
