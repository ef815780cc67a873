#include "runner/console/console_palette.hpp"

#include <algorithm>
#include <string>

#include "platform/terminal.hpp"

namespace runner::console {
namespace {

constexpr ConsoleAttributes intensity = 0x8;

// Console colour bits are blue 1, green 2, red 4, the reverse of the palette's order.
constexpr ConsoleAttributes console_bits(unsigned number) {
    constexpr ConsoleAttributes by_palette[8] = {0x0, 0x4, 0x2, 0x6, 0x1, 0x5, 0x3, 0x7};
    const ConsoleAttributes bits = by_palette[number % 8];
    return (number % 16) >= 8 ? static_cast<ConsoleAttributes>(bits | intensity) : bits;
}

constexpr ConsoleAttributes foreground_bits = 0x000F;

}  // namespace

ConsoleAttributes console_colour_attributes(unsigned number, ConsoleAttributes start) {
    return static_cast<ConsoleAttributes>((start & ~foreground_bits) | console_bits(number));
}

ConsoleAttributes console_reset_attributes(ConsoleAttributes start) {
    return start;
}

}  // namespace runner::console

namespace runner::console {
namespace {

class ConsolePalette final : public Palette {
public:
    explicit ConsolePalette(ConsoleAttributes start) : start_(start) {}

    // A colour change is not in the byte stream: what a buffering sink holds goes out first.
    IoStatus write(OutputSink& out, Tone tone, std::string_view text) const override {
        if (IoStatus error = out.flush()) return error;
        platform::set_console_attributes(console_colour_attributes(palette_number(tone), start_));
        IoStatus written = out.write(text);
        if (!written) written = out.flush();
        platform::set_console_attributes(console_reset_attributes(start_));
        return written;
    }

private:
    ConsoleAttributes start_;
};

}  // namespace

std::unique_ptr<Palette> make_console_palette() {
    return std::make_unique<ConsolePalette>(
        platform::read_console_attributes().value_or(unreadable_console_attributes));
}

}  // namespace runner::console
