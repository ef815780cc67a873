// The one report formatter of a run or a listing, chosen by the format setting.
#pragma once

#include <cstddef>
#include <memory>

#include "runner/core/output_sink.hpp"
#include "runner/core/report_formatter.hpp"
#include "runner/core/run_settings.hpp"
#include "runner/core/terminal_env.hpp"

namespace runner {

// `parallel`: more than one worker. Colour is decided here, once per run, from the settings and
// what the environment said about colour.
// The pieces of one event reach `out` as one write.
std::unique_ptr<ReportFormatter> make_run_formatter(OutputSink& out, const RunSettings& settings,
                                                    std::size_t max_name_length, bool parallel,
                                                    const ColourEnvironment& colour);

// Terse for terse, json for json, pretty for pretty and junit; never coloured.
std::unique_ptr<ReportFormatter> make_listing_formatter(OutputSink& out, const RunSettings& settings,
                                                        std::size_t max_name_length);

}  // namespace runner
