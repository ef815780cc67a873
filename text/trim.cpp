/*
 * Cuts the given characters off both ends of a text and returns a view into it, without copying.
 */
#include "text/trim.hpp"

namespace text {

std::string_view trim(std::string_view text, std::string_view characters) {
    const std::size_t first = text.find_first_not_of(characters);
    // Nothing is left, so the result is an empty view at the text's end.
    if (first == std::string_view::npos) return text.substr(text.size());
    const std::size_t last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

}  // namespace text
