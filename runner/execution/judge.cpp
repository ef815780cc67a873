/*
 * Compares how a check's body ended with what its descriptor expects, and builds the result from
 * that. judge settles pass or fail, and goes on to judge_expected_text only when a failure was
 * raised and a certain text is wanted. apply_time_limit takes a finished result and can turn an ok
 * one into a failure, so it has to come after judge.
 */
#include "runner/execution/judge.hpp"

#include "text/quoted.hpp"
#include "text/utf8.hpp"

namespace runner {

namespace {

CheckResult failed_with(std::string message) {
    return {ResultKind::FailedWithMessage, std::move(message), {}};
}

std::string quoted(std::string_view bytes) {
    return text::quoted(text::decode_lossy(bytes));
}

std::string did_not_fail(const CheckDescriptor& check) {
    std::string message = "test did not panic as expected";
    if (!check.source_path.empty()) {
        message += " at ";
        message.append(check.source_path);
        message += ':' + std::to_string(check.start_line) + ':' + std::to_string(check.start_col);
    }
    return message;
}

CheckResult judge_expected_text(const BodyEnding& ending, std::string_view expected) {
    switch (ending.how) {
        case BodyEnding::How::TextPayload:
            // The match is case-sensitive, and an empty expected text is found in any payload.
            if (ending.payload.find(expected) != std::string::npos) return {};
            return failed_with("panic did not contain expected string\n      panic message: " +
                               quoted(ending.payload) + "\n expected substring: " + quoted(expected));
        // Here the payload is a type name, so it is not searched: the check fails even if that
        // name contains the expected text.
        case BodyEnding::How::OtherPayload:
            return failed_with("expected panic with string value,\n found non-string value: `" +
                               ending.payload + "`\n     expected substring: " + quoted(expected));
        // judge deals with a completed body before calling here.
        case BodyEnding::How::Completed:
            break;
    }
    return {};
}

}  // namespace

CheckResult judge(const CheckDescriptor& check, const BodyEnding& ending) {
    const bool completed = ending.how == BodyEnding::How::Completed;
    switch (check.should_fail.mode) {
        case ShouldFailMode::No:
            return completed ? CheckResult{} : CheckResult{ResultKind::Failed, {}, {}};
        case ShouldFailMode::Yes:
            return completed ? failed_with(did_not_fail(check)) : CheckResult{};
        case ShouldFailMode::YesWithText:
            return completed ? failed_with(did_not_fail(check))
                             : judge_expected_text(ending, check.should_fail.expected_text);
    }
    return {};
}

CheckResult apply_time_limit(CheckResult result, CheckKind kind,
                             std::optional<std::chrono::nanoseconds> exec_time,
                             const std::optional<TimeOptions>& options) {
    if (result.kind != ResultKind::Ok || !options || !options->error_on_excess || !exec_time) {
        return result;
    }
    // Reaching the limit counts as exceeding it: with a critical time of 100 ms, 100 ms fails and
    // 99 ms passes.
    if (*exec_time >= threshold_for(*options, kind).critical) {
        return {ResultKind::FailedByTimeLimit, {}, {}};
    }
    return result;
}

}  // namespace runner
