// A run of the selected checks, and the listing mode, driven from the coordinating thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <variant>

#include "runner/core/check.hpp"
#include "runner/core/check_hook.hpp"
#include "runner/core/report_formatter.hpp"
#include "runner/core/run_settings.hpp"

namespace runner {

class WorkerStack;

// Selects, orders, runs and reports; the answer is the formatter's verdict at run finish (true:
// no failure) or the first I/O error, after which still-running checks are abandoned. With
// `fail_fast` the run finishes at the first failure, its running checks abandoned as well.
// Worker threads get stacks of `stack.size()`. In a parallel run a check
// still running `notice_after` its start gets the long-running notice. Throws runner::Failure
// when the runner itself must stop. `notice_clock` tells when notices fall due (a test passes its
// own, so that no check has to outlast a real deadline). A `hook` runs around every body.
using NoticeClock = std::chrono::steady_clock::time_point (*)();
[[nodiscard]] std::variant<bool, IoError> run_checks(
    std::span<const CheckDescriptor> registry, const RunSettings& settings, std::size_t workers,
    WorkerStack& stack, ReportFormatter& formatter, CheckHook* hook = nullptr,
    std::chrono::nanoseconds notice_after = std::chrono::seconds(60),
    NoticeClock notice_clock = &std::chrono::steady_clock::now);

// Lists the selected checks without running any.
[[nodiscard]] IoStatus list_checks(std::span<const CheckDescriptor> registry, const RunSettings& settings,
                                   ReportFormatter& formatter);

}  // namespace runner
