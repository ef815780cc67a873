// Turning the way a check body ended into the check's result.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "runner/core/check.hpp"
#include "runner/core/report_formatter.hpp"
#include "runner/core/run_settings.hpp"

namespace runner {

// How a body ended: completed, or raised a failure whose payload is a text (a runner::Failure,
// any std::exception, a returned failure text) or something else (named by its C++ type).
struct BodyEnding {
    enum class How { Completed, TextPayload, OtherPayload };
    How how = How::Completed;
    std::string payload;  // the text, or the payload's type name
};

CheckResult judge(const CheckDescriptor& check, const BodyEnding& ending);

// An ok result becomes failed by time limit when it ran at least as long as its critical time
// while `error_on_excess` is set.
CheckResult apply_time_limit(CheckResult result, CheckKind kind,
                             std::optional<std::chrono::nanoseconds> exec_time,
                             const std::optional<TimeOptions>& options);

}  // namespace runner
