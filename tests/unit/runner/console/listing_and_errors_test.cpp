/*
 * Runs the pretty and terse formatters through two situations: listing checks without running
 * them, and writing to an output that fails. The listing helper sends discovery start, up to two
 * entries and discovery finish to one formatter and returns the sink's text, which a table
 * compares for both formats. The failing case reads the error from the status of the start event
 * and, for run_finished, from the variant that otherwise holds the verdict.
 */
#include <gtest/gtest.h>

#include "runner/console/pretty_formatter.hpp"
#include "runner/console/terse_formatter.hpp"
#include "tests/unit/runner/console/formatter_fixture.hpp"

namespace runner::console {
namespace {

using testing_support::BrokenPipeSink;
using testing_support::check_named;
using testing_support::completed;

// Sends at most one test and one benchmark whatever the counts say, so counts above 1 would
// announce more entries than were listed.
template <class Formatter>
std::string listing(Formatter& formatter, const MemorySink& out, const DiscoveryCounts& counts) {
    EXPECT_FALSE(formatter.discovery_started());
    if (counts.tests > 0) {
        EXPECT_FALSE(formatter.check_discovered(check_named("parse_send"), "test"));
    }
    if (counts.benchmarks > 0) {
        EXPECT_FALSE(formatter.check_discovered(check_named("speed"), "benchmark"));
    }
    EXPECT_FALSE(formatter.discovery_finished(counts));
    return out.text();
}

TEST(ConsoleListing, PrettyEndsWithTheCountsTerseWithTheLastEntry) {
    struct Row {
        DiscoveryCounts counts;
        std::string pretty;
        std::string terse;
    };
    // With entries, pretty puts a blank line before the counts; with none, the counts stand alone
    // and terse writes nothing. A count of 1 is singular and 0 is plural.
    const Row rows[] = {
        {{1, 1, 0},
         "parse_send: test\nspeed: benchmark\n\n1 test, 1 benchmark\n",
         "parse_send: test\nspeed: benchmark\n"},
        {{1, 0, 0}, "parse_send: test\n\n1 test, 0 benchmarks\n", "parse_send: test\n"},
        {{0, 0, 0}, "0 tests, 0 benchmarks\n", ""},
    };
    for (const auto& [counts, pretty, terse] : rows) {
        SCOPED_TRACE(pretty);
        MemorySink pretty_out;
        PrettyFormatter pretty_formatter(pretty_out, std::make_unique<NoColourPalette>(), 0, true,
                                         std::nullopt);
        EXPECT_EQ(listing(pretty_formatter, pretty_out, counts), pretty);
        MemorySink terse_out;
        TerseFormatter terse_formatter(terse_out, std::make_unique<NoColourPalette>(), 0, true);
        EXPECT_EQ(listing(terse_formatter, terse_out, counts), terse);
    }
}

// The sink's own error reaches the caller unchanged, however the formatter composed the piece.
TEST(ConsoleWriter, AClosedOutputIsReportedWithTheSystemsText) {
    BrokenPipeSink broken;
    PrettyFormatter pretty(broken, std::make_unique<NoColourPalette>(), 0, true, std::nullopt);
    const IoStatus started = pretty.run_started({1, std::nullopt});
    ASSERT_TRUE(started);
    EXPECT_EQ(started->message, "Broken pipe (os error 32)");

    TerseFormatter terse(broken, std::make_unique<NoColourPalette>(), 0, true);
    EXPECT_TRUE(terse.check_finished(completed(check_named("a"), ResultKind::Ok), {}));
    // The finish event has no IoStatus, so the error takes the place of the bool verdict.
    const auto finished = terse.run_finished(RunState{});
    ASSERT_TRUE(std::holds_alternative<IoError>(finished));
    EXPECT_EQ(std::get<IoError>(finished).message, "Broken pipe (os error 32)");
}

}  // namespace
}  // namespace runner::console
