// Colours by meaning; only a palette knows how a terminal shows them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "runner/core/output_sink.hpp"

namespace runner::console {

enum class Tone { Ok, Failed, Ignored, Bench };

// Number of the tone in the standard eight-colour palette: green 2, red 1, yellow 3, cyan 6.
constexpr unsigned palette_number(Tone tone) {
    switch (tone) {
        case Tone::Ok:
            return 2;
        case Tone::Failed:
            return 1;
        case Tone::Ignored:
            return 3;
        case Tone::Bench:
            return 6;
    }
    return 7;
}

// Writes pieces of the report in a tone. Made once, before any worker starts, and used by the
// coordinating thread only. Every piece reaches the sink before a colour change, because a
// console colour is not part of the byte stream.
class Palette {
public:
    virtual ~Palette() = default;
    virtual IoStatus write(OutputSink& out, Tone tone, std::string_view text) const = 0;
};

class NoColourPalette final : public Palette {
public:
    IoStatus write(OutputSink& out, Tone tone, std::string_view text) const override;
};

// A terminal that colours through escape sequences written into the stream itself.
struct EscapeSequences {
    std::array<std::string, 4> set;  // by Tone; empty when the terminal lacks that colour
    std::string reset;
};

class EscapePalette final : public Palette {
public:
    explicit EscapePalette(EscapeSequences sequences) : sequences_(std::move(sequences)) {}
    IoStatus write(OutputSink& out, Tone tone, std::string_view text) const override;
    const EscapeSequences& sequences() const { return sequences_; }

private:
    EscapeSequences sequences_;
};

}  // namespace runner::console
