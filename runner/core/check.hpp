// What the runner knows a check by: the descriptor, constant data built at compile time.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

namespace runner {

enum class CheckKind { Unit, Integration, Doc, Unknown };

enum class ShouldFailMode { No, Yes, YesWithText };
struct ShouldFail {
    ShouldFailMode mode = ShouldFailMode::No;
    std::string_view expected_text;  // only for YesWithText
};

// A body returns success (empty) or a failure text; it may also raise a failure (throw).
using BodyOutcome = std::optional<std::string>;
using CheckFn = BodyOutcome (*)();
class Bencher;
using BenchFn = void (*)(Bencher&);

enum class BodyKind { Check, Benchmark, Other };
struct CheckBody {
    BodyKind kind = BodyKind::Check;
    CheckFn check = nullptr;
    BenchFn bench = nullptr;
};

struct CheckDescriptor {
    std::string_view name;
    bool ignore = false;
    std::optional<std::string_view> ignore_message;
    std::string_view source_path;
    std::uint64_t start_line = 0;
    std::uint64_t start_col = 0;
    std::uint64_t end_line = 0;
    std::uint64_t end_col = 0;
    ShouldFail should_fail;
    bool compile_fail = false;
    bool compile_only = false;
    CheckKind kind = CheckKind::Unknown;
    CheckBody body;
};

// Where a failure was raised, as the failure report prints it: file:line:column.
struct FailureLocation {
    std::string file;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

// A failure raised by a check (or by the runner itself): a text payload and its location.
// The payload is read back through message(), whole: what() would stop at a NUL byte.
class Failure : public std::exception {
public:
    Failure(std::string message, FailureLocation where)
        : message_(std::move(message)), where_(std::move(where)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }
    const FailureLocation& where() const { return where_; }
    // The stack trace taken where the failure was raised, when one was asked for; empty otherwise.
    const std::string& trace() const noexcept { return trace_; }
    void set_trace(std::string trace) { trace_ = std::move(trace); }

private:
    std::string message_;
    FailureLocation where_;
    std::string trace_;
};

}  // namespace runner
