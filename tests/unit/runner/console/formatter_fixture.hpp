// Small pieces shared by the console formatter tests.
#pragma once

#include <cerrno>
#include <chrono>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "runner/console/palette.hpp"
#include "runner/core/report_formatter.hpp"

namespace runner::console::testing_support {

// Shows each coloured piece as [colour:text], so a test sees the tone of every piece.
class MarkingPalette final : public Palette {
public:
    void write(std::ostream& out, Tone tone, std::string_view text) const override {
        static constexpr std::string_view names[] = {"green", "red", "yellow", "cyan"};
        out << '[' << names[static_cast<int>(tone)] << ':' << text << ']';
    }
};

inline CheckDescriptor check_named(std::string_view name, CheckKind kind = CheckKind::Integration) {
    CheckDescriptor check;
    check.name = name;
    check.kind = kind;
    check.source_path = "tests\\cli_parse";
    return check;
}

inline CompletedCheck completed(const CheckDescriptor& check, ResultKind kind, std::string output = {},
                                std::optional<std::chrono::nanoseconds> time = std::nullopt) {
    return CompletedCheck{check, CheckResult{kind, {}, {}}, time, std::move(output)};
}

// A stream whose every write fails as a closed pipe does.
class BrokenPipeBuffer final : public std::streambuf {
protected:
    int_type overflow(int_type) override { return fail(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return fail(); }

private:
    static int fail() {
        errno = EPIPE;
        return traits_type::eof();
    }
};

}  // namespace runner::console::testing_support
