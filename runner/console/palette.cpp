#include "runner/console/palette.hpp"

namespace runner::console {

void NoColourPalette::write(std::ostream& out, Tone, std::string_view text) const {
    out << text;
}

void EscapePalette::write(std::ostream& out, Tone tone, std::string_view text) const {
    out.flush();
    out << sequences_.set[static_cast<std::size_t>(tone)] << text;
    out.flush();
    out << sequences_.reset;
}

}  // namespace runner::console
