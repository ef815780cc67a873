/*
 * Checks how ReportFanOut passes one event to several formatters and joins their answers into one.
 * Recorder stands in for an output and writes to a journal shared by both outputs of a test, so
 * the journal shows who saw an event and in which order. Two kinds of bad news are kept apart: a
 * write error stops the event at once, while a verdict of false lets the remaining outputs finish
 * and only then fails the run.
 */
#include "runner/core/report_fan_out.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace runner {
namespace {

// Writes "NAME:event" to a shared journal; fails the events named in `failing`, and answers
// `verdict` at run finish.
class Recorder final : public ReportFormatter {
public:
    // The journal is held by reference and shared, so it must outlive the recorders; the tests
    // declare it before the report for that reason.
    Recorder(std::string name, std::vector<std::string>& journal, bool verdict = true,
             std::string failing = "")
        : name_(std::move(name)), journal_(journal), verdict_(verdict), failing_(std::move(failing)) {}

    IoStatus run_started(const RunStart&) override { return note("run_started"); }
    IoStatus check_started(const CheckDescriptor&) override { return note("check_started"); }
    IoStatus check_timed_out(const CheckDescriptor&) override { return note("check_timed_out"); }
    IoStatus check_finished(const CompletedCheck&, const RunState&) override {
        return note("check_finished");
    }
    std::variant<bool, IoError> run_finished(const RunState&) override {
        if (IoStatus error = note("run_finished")) return *error;
        return verdict_;
    }
    IoStatus discovery_started() override { return note("discovery_started"); }
    IoStatus check_discovered(const CheckDescriptor&, std::string_view) override {
        return note("check_discovered");
    }
    IoStatus discovery_finished(const DiscoveryCounts&) override { return note("discovery_finished"); }

private:
    // The event is recorded before the failure is answered, so an output that fails still leaves
    // its own entry in the journal.
    IoStatus note(const std::string& event) {
        journal_.push_back(name_ + ":" + event);
        if (event == failing_) return IoError{name_ + " failed"};
        return {};
    }

    std::string name_;
    std::vector<std::string>& journal_;
    bool verdict_;
    std::string failing_;
};

// A braced list would have to copy its elements, which unique_ptr does not allow, so the two are
// moved in one by one. The order of the arguments becomes the order in which the outputs are
// served.
std::vector<std::unique_ptr<ReportFormatter>> outputs(std::unique_ptr<ReportFormatter> a,
                                                      std::unique_ptr<ReportFormatter> b) {
    std::vector<std::unique_ptr<ReportFormatter>> both;
    both.push_back(std::move(a));
    both.push_back(std::move(b));
    return both;
}

TEST(ReportFanOut, EachEventReachesEveryOutputInOrder) {
    std::vector<std::string> journal;
    ReportFanOut report(
        outputs(std::make_unique<Recorder>("log", journal), std::make_unique<Recorder>("console", journal)));
    const CheckDescriptor check{};
    EXPECT_FALSE(report.check_started(check));
    EXPECT_FALSE(report.check_finished(CompletedCheck{}, RunState{}));
    EXPECT_FALSE(report.check_discovered(check, "test"));
    // The entries alternate between log and console: an event is finished with both outputs before
    // the next one begins.
    EXPECT_EQ(journal, (std::vector<std::string>{"log:check_started", "console:check_started",
                                                 "log:check_finished", "console:check_finished",
                                                 "log:check_discovered", "console:check_discovered"}));
}

// A failed write is the event's answer, and the outputs after it do not see the event.
TEST(ReportFanOut, TheFirstFailedWriteEndsTheEvent) {
    std::vector<std::string> journal;
    // Only the first output fails, so a missing console entry shows that the event stopped there.
    ReportFanOut report(outputs(std::make_unique<Recorder>("log", journal, true, "check_finished"),
                                std::make_unique<Recorder>("console", journal)));
    const IoStatus error = report.check_finished(CompletedCheck{}, RunState{});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "log failed");
    EXPECT_EQ(journal, std::vector<std::string>{"log:check_finished"});

    // The second half uses the same journal, so the entry from the first report has to go before
    // the new comparison.
    journal.clear();
    ReportFanOut finishing(outputs(std::make_unique<Recorder>("console", journal, true, "run_finished"),
                                   std::make_unique<Recorder>("junit", journal)));
    const auto verdict = finishing.run_finished(RunState{});
    ASSERT_TRUE(std::holds_alternative<IoError>(verdict));
    EXPECT_EQ(std::get<IoError>(verdict).message, "console failed");
    EXPECT_EQ(journal, std::vector<std::string>{"console:run_finished"}) << "the document is not written";
}

// Every output finishes even when an earlier one reports a failed run.
TEST(ReportFanOut, TheRunPassesOnlyWhenNoOutputReportsAFailure) {
    // Each row gives the two verdicts and the expected joint answer. In the second row the first
    // output says false and the later true must not overwrite it; in the third the false comes
    // last.
    for (const auto& [first, second, passed] :
         {std::tuple{true, true, true}, std::tuple{false, true, false}, std::tuple{true, false, false}}) {
        std::vector<std::string> journal;
        ReportFanOut report(outputs(std::make_unique<Recorder>("a", journal, first),
                                    std::make_unique<Recorder>("b", journal, second)));
        const auto verdict = report.run_finished(RunState{});
        ASSERT_TRUE(std::holds_alternative<bool>(verdict));
        EXPECT_EQ(std::get<bool>(verdict), passed);
        // Two entries mean that both outputs got run_finished, also in the row where the first
        // answered false.
        EXPECT_EQ(journal.size(), 2U);
    }
}

}  // namespace
}  // namespace runner
