/*
 * Checks that EventBufferedReport gathers the small writes of a formatter and passes them on as
 * one piece per event. The report is given the real output and a factory, which builds the inner
 * formatter on a buffer instead of on that output. ThreePieces plays the inner formatter and
 * PieceSink the output, so the number of strings in pieces shows how many writes came through.
 * Check results can also be held back until the next event, and a failed write must come back as
 * the answer to the event.
 */
#include "runner/core/buffered_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace runner {
namespace {

// Keeps each piece it is handed apart, so a test sees how many writes reached it.
class PieceSink final : public OutputSink {
public:
    IoStatus write(std::string_view piece) override {
        // A failing write returns before the piece is stored, so pieces holds only what was
        // accepted.
        if (fail) return IoError{"No space left on device"};
        pieces.emplace_back(piece);
        return {};
    }
    std::vector<std::string> pieces;
    bool fail = false;
};

// Writes each event in three pieces, as the console formats do for a line.
class ThreePieces final : public ReportFormatter {
public:
    explicit ThreePieces(OutputSink& out) : out_(out) {}
    IoStatus run_started(const RunStart&) override { return line("running"); }
    IoStatus check_started(const CheckDescriptor& check) override { return line(check.name); }
    IoStatus check_timed_out(const CheckDescriptor&) override { return {}; }
    IoStatus check_finished(const CompletedCheck& check, const RunState&) override {
        return line(check.descriptor.name);
    }
    std::variant<bool, IoError> run_finished(const RunState&) override {
        // The finish event answers with a variant, so the error has to be taken out of the
        // IoStatus; true is returned only after all three writes went through.
        if (IoStatus error = line("result")) return *error;
        return true;
    }
    IoStatus discovery_started() override { return {}; }
    IoStatus check_discovered(const CheckDescriptor&, std::string_view) override { return {}; }
    IoStatus discovery_finished(const DiscoveryCounts&) override { return {}; }

private:
    // Stops at the first failed write and returns its error, so the rest of the line is not
    // attempted.
    IoStatus line(std::string_view text) {
        if (IoStatus error = out_.write("test ")) return error;
        if (IoStatus error = out_.write(text)) return error;
        return out_.write(" ...\n");
    }
    OutputSink& out_;
};

TEST(EventBufferedReport, EachEventReachesTheOutputAsOnePieceWhenItEnds) {
    PieceSink out;
    // The formatter must write to the buffer it is handed. Built on out directly, it would deliver
    // three pieces per event.
    EventBufferedReport report(out, [](OutputSink& buffer) { return std::make_unique<ThreePieces>(buffer); });
    CheckDescriptor check;
    check.name = "parse_send";
    EXPECT_FALSE(report.check_started(check));
    EXPECT_EQ(out.pieces, std::vector<std::string>{"test parse_send ...\n"})
        << "nothing waits for a later event";
    EXPECT_FALSE(report.check_finished(CompletedCheck{check, {}, std::nullopt, {}}, RunState{}));
    EXPECT_EQ(std::get<bool>(report.run_finished(RunState{})), true);
    EXPECT_EQ(out.pieces, (std::vector<std::string>{"test parse_send ...\n", "test parse_send ...\n",
                                                    "test result ...\n"}));
}

TEST(EventBufferedReport, AHeldCheckResultGoesOutWithTheNextEvent) {
    PieceSink out;
    EventBufferedReport report(out, [](OutputSink& buffer) { return std::make_unique<ThreePieces>(buffer); });
    // Holding affects check results only: the start of a check still goes out when its event ends.
    report.hold_check_results(true);
    CheckDescriptor first;
    first.name = "parse_send";
    CheckDescriptor second;
    second.name = "parse_ring";
    EXPECT_FALSE(report.check_started(first));
    EXPECT_FALSE(report.check_finished(CompletedCheck{first, {}, std::nullopt, {}}, RunState{}));
    EXPECT_EQ(out.pieces, std::vector<std::string>{"test parse_send ...\n"}) << "the result waits";
    EXPECT_FALSE(report.check_started(second));
    // The held result comes first, joined with the line of the new event in a single write, so
    // order is kept and the output sees two pieces instead of three.
    EXPECT_EQ(out.pieces, (std::vector<std::string>{"test parse_send ...\n",
                                                    "test parse_send ...\ntest parse_ring ...\n"}));
    EXPECT_FALSE(report.check_finished(CompletedCheck{second, {}, std::nullopt, {}}, RunState{}));
    // Turning holding off does not write what is already held. The second result still waits for
    // run_finished, which sends it ahead of its own line.
    report.hold_check_results(false);
    EXPECT_EQ(std::get<bool>(report.run_finished(RunState{})), true);
    EXPECT_EQ(out.pieces.back(), "test parse_ring ...\ntest result ...\n") << "the run's end takes the last";
}

TEST(EventBufferedReport, AFailedWriteIsTheEventsAnswer) {
    PieceSink out;
    out.fail = true;
    EventBufferedReport report(out, [](OutputSink& buffer) { return std::make_unique<ThreePieces>(buffer); });
    // ThreePieces writes into the buffer, so the error arises when the report passes the gathered
    // text to out at the end of the event.
    const IoStatus error = report.run_started(RunStart{});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "No space left on device");
    const auto verdict = report.run_finished(RunState{});
    // The inner formatter's verdict would be true, but the error must replace it, or a run with a
    // lost report would pass.
    ASSERT_TRUE(std::holds_alternative<IoError>(verdict));
}

}  // namespace
}  // namespace runner
