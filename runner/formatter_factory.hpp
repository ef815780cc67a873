// The one report formatter of a run or a listing, chosen by the format setting.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>

#include "runner/core/report_formatter.hpp"
#include "runner/core/run_settings.hpp"
#include "runner/options/runner_options.hpp"

namespace runner {

// `parallel`: more than one worker. Colour is decided here, once per run.
std::unique_ptr<ReportFormatter> make_run_formatter(std::ostream& out, const RunSettings& settings,
                                                    std::size_t max_name_length, bool parallel,
                                                    const EnvLookup& env);

// Terse for terse, json for json, pretty for pretty and junit; never coloured.
std::unique_ptr<ReportFormatter> make_listing_formatter(std::ostream& out, const RunSettings& settings,
                                                        std::size_t max_name_length);

}  // namespace runner
