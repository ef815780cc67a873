// Builds compiled terminfo descriptions byte by byte, so a test can state exactly what a file
// holds, well-formed or damaged at a chosen place.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace runner::console::testing {

// Standard capability indexes used by the tests.
inline constexpr int colors = 13;
inline constexpr int sgr0 = 39, sgr = 131, op = 297, setaf = 359, setab = 360;

struct CompiledDescription {
    std::string names = "tinyterm|a terminal of the colour tests";
    bool extended_numbers = false;  // magic 01036 and 32-bit numbers instead of 0432 and 16-bit
    std::map<int, bool> booleans{};
    std::map<int, std::int32_t> numbers{};  // -1 absent, -2 cancelled are written as given
    std::map<int, std::string> strings{};
    std::map<int, int> raw_offsets{};  // string offsets written as given, without a string

    std::string bytes() const {
        std::string out;
        const auto put = [&](std::int64_t value, int width) {
            for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        const auto count = [](const auto& by_index) {
            return by_index.empty() ? 0 : by_index.rbegin()->first + 1;
        };
        const int string_count = std::max(count(strings), count(raw_offsets));
        std::string table;
        std::map<int, int> offsets = raw_offsets;
        for (const auto& [index, value] : strings) {
            offsets[index] = static_cast<int>(table.size());
            table += value + '\0';
        }
        for (const int field :
             {extended_numbers ? 01036 : 0432, static_cast<int>(names.size()) + 1, count(booleans),
              count(numbers), string_count, static_cast<int>(table.size())}) {
            put(field, 2);
        }
        out += names + '\0';
        for (int i = 0; i < count(booleans); ++i)
            out += static_cast<char>(booleans.contains(i) && booleans.at(i));
        if (out.size() % 2 != 0) out += '\0';
        for (int i = 0; i < count(numbers); ++i)
            put(numbers.contains(i) ? numbers.at(i) : -1, extended_numbers ? 4 : 2);
        for (int i = 0; i < string_count; ++i) put(offsets.contains(i) ? offsets.at(i) : -1, 2);
        return out + table;
    }
};

// A description that colours like most terminals: eight colours, setaf, setab and sgr0.
inline CompiledDescription colour_terminal() {
    return {.numbers = {{colors, 8}},
            .strings = {{setaf, "\x1b[3%p1%dm"}, {setab, "\x1b[4%p1%dm"}, {sgr0, "\x1b[0m"}}};
}

}  // namespace runner::console::testing
