// Small pieces shared by the console formatter tests.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "runner/console/palette.hpp"
#include "runner/core/output_sink.hpp"
#include "runner/core/report_formatter.hpp"

namespace runner::console::testing_support {

// Shows each coloured piece as [colour:text], so a test sees the tone of every piece.
class MarkingPalette final : public Palette {
public:
    IoStatus write(OutputSink& out, Tone tone, std::string_view text) const override {
        static constexpr std::string_view names[] = {"green", "red", "yellow", "cyan"};
        return out.write("[" + std::string(names[static_cast<int>(tone)]) + ":" + std::string(text) + "]");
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

// A sink whose every write fails as a closed pipe does.
class BrokenPipeSink final : public OutputSink {
public:
    IoStatus write(std::string_view) override { return IoError{"Broken pipe (os error 32)"}; }
};

}  // namespace runner::console::testing_support
