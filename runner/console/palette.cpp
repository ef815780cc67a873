#include "runner/console/palette.hpp"

namespace runner::console {

IoStatus NoColourPalette::write(OutputSink& out, Tone, std::string_view text) const {
    return out.write(text);
}

IoStatus EscapePalette::write(OutputSink& out, Tone tone, std::string_view text) const {
    // One piece, so the colour never stays on for output that arrives between the pieces.
    std::string piece = sequences_.set[static_cast<std::size_t>(tone)];
    piece += text;
    piece += sequences_.reset;
    return out.write(piece);
}

}  // namespace runner::console
