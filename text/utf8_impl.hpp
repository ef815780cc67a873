#pragma once

namespace text {

template <class Visit>
void for_each_code_point(std::string_view utf8, Visit&& visit) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Only valid text has a meaning here; a stray continuation byte is read as a two-byte
        // lead so that the walk still moves on.
        const std::size_t announced = utf8_sequence_length(lead);
        const std::size_t length = announced == 0 ? 2 : announced;
        char32_t code_point = length == 1   ? lead
                              : length == 2 ? lead & 0x1F
                              : length == 3 ? lead & 0x0F
                                            : lead & 0x07;
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            code_point = (code_point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        visit(code_point);
        i += length;
    }
}

}  // namespace text
