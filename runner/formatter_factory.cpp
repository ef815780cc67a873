/*
 * Builds the report formatter for a run or a listing from the format setting. A run gets two
 * layers: an EventBufferedReport over the real sink, and inside it the concrete formatter, which
 * writes to the buffer sink it is handed. A listing gets its concrete formatter directly on the
 * sink, with a palette that has no colour.
 */
#include "runner/formatter_factory.hpp"

#include "platform/terminal.hpp"
#include "runner/console/colour_choice.hpp"
#include "runner/console/pretty_formatter.hpp"
#include "runner/console/terse_formatter.hpp"
#include "runner/core/buffered_report.hpp"
#include "runner/reports/json_formatter.hpp"
#include "runner/reports/junit_formatter.hpp"

namespace runner {

namespace {

std::unique_ptr<ReportFormatter> make_unbuffered_run_formatter(OutputSink& out, const RunSettings& settings,
                                                               std::size_t max_name_length, bool parallel,
                                                               const ColourEnvironment& colour) {
    using namespace console;
    // Kept as a callable so that the terminal is queried and a palette built only for the formats
    // that take one; the JSON and JUnit branches never call it.
    const auto palette = [&] {
        const bool use_colour = should_colour(settings.color, settings.no_capture,
                                              platform::stdout_is_terminal(), colour.no_colour_requested);
        return make_palette(use_colour, colour.terminal);
    };
    switch (settings.format) {
        case OutputFormat::Pretty:
            // Pretty leaves the switch for the return below it, which also covers a value outside
            // the enumerators, so every path yields a formatter.
            break;
        case OutputFormat::Terse:
            return std::make_unique<TerseFormatter>(out, palette(), max_name_length, parallel,
                                                    settings.show_output);
        case OutputFormat::Json:
            return std::make_unique<JsonFormatter>(out, settings.show_output);
        case OutputFormat::Junit:
            return std::make_unique<JunitFormatter>(out, settings.show_output);
    }
    return std::make_unique<PrettyFormatter>(out, palette(), max_name_length, parallel, settings.time_options,
                                             settings.show_output);
}

}  // namespace

std::unique_ptr<ReportFormatter> make_run_formatter(OutputSink& out, const RunSettings& settings,
                                                    std::size_t max_name_length, bool parallel,
                                                    const ColourEnvironment& colour) {
    // The callback captures this function's parameters by reference, so it has to run before this
    // function returns; keeping it for later would leave dangling references.
    return std::make_unique<EventBufferedReport>(out, [&](OutputSink& buffer) {
        return make_unbuffered_run_formatter(buffer, settings, max_name_length, parallel, colour);
    });
}

std::unique_ptr<ReportFormatter> make_listing_formatter(OutputSink& out, const RunSettings& settings,
                                                        std::size_t max_name_length) {
    using namespace console;
    switch (settings.format) {
        case OutputFormat::Terse:
            // A listing runs no tests, so the parallel argument is fixed to false.
            return std::make_unique<TerseFormatter>(out, std::make_unique<NoColourPalette>(), max_name_length,
                                                    false);
        case OutputFormat::Json:
            return std::make_unique<JsonFormatter>(out);
        case OutputFormat::Pretty:
        case OutputFormat::Junit:
            break;
    }
    // Reached for pretty and junit alike. There are no test times to show in a listing, hence the
    // empty time options.
    return std::make_unique<PrettyFormatter>(out, std::make_unique<NoColourPalette>(), max_name_length, false,
                                             std::nullopt);
}

}  // namespace runner
