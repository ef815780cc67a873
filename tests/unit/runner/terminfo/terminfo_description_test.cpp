/*
 * Builds compiled terminfo descriptions in memory and checks what read_terminfo_description makes
 * of them. Well-formed ones must yield their names, booleans, numbers and strings, with cancelled
 * or absent entries as std::nullopt. Malformed ones, made mostly by patching a 16-bit field,
 * changing a byte or cutting the end of a good description, must be refused as a whole. The
 * helpers that locate and patch fields rely on the legacy layout: a 12-byte header, names,
 * padding, 16-bit numbers, then string offsets.
 */
#include "runner/terminfo/terminfo_description.hpp"

#include <gtest/gtest.h>

#include "tests/unit/runner/terminfo/compiled_description.hpp"

namespace runner::console {
namespace {

using testing::CompiledDescription;

// 0x10000 is 65536, which a signed 16-bit number cannot hold, so it appears only in the
// extended-number format; the legacy one gets 256. An entry of -2 is the cancelled mark, and op
// goes through raw_offsets because there the offset itself is the mark.
CompiledDescription sample(bool extended_numbers) {
    return {.names = "tiny|tiny-alias|a terminal of the tests",
            .extended_numbers = extended_numbers,
            .booleans = {{0, true}, {2, true}},
            .numbers = {{0, 80}, {1, -2}, {testing::colors, extended_numbers ? 0x10000 : 256}},
            .strings = {{testing::setaf, "\x1b[3%p1%dm"}, {testing::sgr0, ""}, {2, "\r"}},
            .raw_offsets = {{testing::op, -2}}};
}

TEST(TerminfoDescription, ReadsBothFormats) {
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended-number format" : "legacy format");
        const auto description = read_terminfo_description(sample(extended).bytes());
        ASSERT_TRUE(description.has_value());
        EXPECT_EQ(description->names,
                  (std::vector<std::string>{"tiny", "tiny-alias", "a terminal of the tests"}));
        // Index 1 is not set in the sample but lies below index 2, so it reads as false and the
        // list still has three entries.
        EXPECT_EQ(description->booleans, (std::vector<bool>{true, false, true}));
        EXPECT_EQ(description->numbers[0], 80);
        EXPECT_EQ(description->numbers[1], std::nullopt);  // cancelled
        EXPECT_EQ(description->numbers[2], std::nullopt);  // absent
        EXPECT_EQ(description->number(NumberCapability::Colors), extended ? 0x10000 : 256);
        EXPECT_EQ(description->string(StringCapability::Setaf), "\x1b[3%p1%dm");
        // An empty string is a present capability, unlike the std::nullopt of a cancelled or
        // absent one.
        EXPECT_EQ(description->string(StringCapability::Sgr0), "");
        EXPECT_EQ(description->string(StringCapability::Op), std::nullopt);     // cancelled
        EXPECT_EQ(description->string(StringCapability::Setab), std::nullopt);  // beyond the count
        EXPECT_EQ(description->strings[2], "\r");
    }
}

TEST(TerminfoDescription, TheSectionAfterTheStringTableIsNotRead) {
    // An extended capability section whose counts point far past the end of the file.
    const std::string extended_section("\xff\x7f\xff\x7f\xff\x7f\xff\x7f\xff\x7f", 10);
    // An extended section starts at an even offset, after a pad byte when the table ends at an odd
    // one, so the two paddings cover either case. The NUL is built by count because the literal
    // "\0" alone would give an empty string.
    for (const std::string& padding : {std::string(), std::string(1, '\0')}) {
        const auto description =
            read_terminfo_description(sample(false).bytes() + padding + extended_section);
        ASSERT_TRUE(description.has_value());
        EXPECT_EQ(description->string(StringCapability::Setaf), "\x1b[3%p1%dm");
    }
}

// Overwrites the little-endian 16-bit field at `offset`.
std::string with_field(std::string bytes, std::size_t offset, int value) {
    // Negative values go in as two's complement: -3 is 0xFFFD, so 0xFD is stored first, then 0xFF.
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
    return bytes;
}

std::size_t field(const std::string& bytes, std::size_t offset) {
    // The casts keep bytes from 0x80 up from being sign-extended, and << binds tighter than |, so
    // only the high byte is shifted.
    return static_cast<unsigned char>(bytes[offset]) |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes[offset + 1])) << 8;
}

// Where setaf's string offset lies in a legacy description without booleans: after the
// header, the names, a pad byte to an even place, and the numbers.
std::size_t setaf_offset_field(const std::string& bytes) {
    // The names size is at byte 2 and the number count at byte 6. With 5 bytes of names, names_end
    // is 17 and a pad byte makes it 18; each number and each earlier string offset then adds 2.
    const std::size_t names_end = 12 + field(bytes, 2);
    return names_end + names_end % 2 + 2 * field(bytes, 6) + 2 * testing::setaf;
}

TEST(TerminfoDescription, RefusesEveryMalformedShape) {
    const std::string good = testing::colour_terminal().bytes();
    constexpr std::size_t table_size_field = 10;
    // The marks are -1 for absent and -2 for cancelled, so -3 is neither. The oversized row only
    // adds trailing bytes, which the reader otherwise ignores, so the size limit is what refuses
    // it.
    const struct {
        const char* shape;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"wrong magic", with_field(good, 0, 0433)},
        {"byte-swapped magic", with_field(good, 0, 0x1A01)},
        {"negative names size", with_field(good, 2, -1)},
        {"negative boolean count", with_field(good, 4, -5)},
        {"number count past the end", with_field(good, 6, 0x7FFF)},
        {"string count past the end", with_field(good, 8, 0x7FFF)},
        {"table size past the end", with_field(good, table_size_field, good.size())},
        {"names without their NUL",
         CompiledDescription{.names = "", .numbers = {{0, 1}}}.bytes().replace(12, 1, "x")},
        {"string offset past the table", with_field(good, setaf_offset_field(good), 0x7000)},
        {"string offset that is no mark", with_field(good, setaf_offset_field(good), -3)},
        {"number that is no mark", CompiledDescription{.numbers = {{0, -3}}}.bytes()},
        {"last string without its NUL", good.substr(0, good.size() - 1) + "x"},
        {"larger than the format allows", good + std::string(max_terminfo_size, '\0')},
    };
    for (const auto& [shape, bytes] : cases) {
        EXPECT_EQ(read_terminfo_description(bytes), std::nullopt) << shape;
    }
    // The undamaged bytes must read well, or the refusals above would prove nothing about the
    // damage.
    ASSERT_EQ(read_terminfo_description(good)->string(StringCapability::Setaf), "\x1b[3%p1%dm");
    // The field damaged above is setaf's: pointed at the table's start, it reads sgr0's string.
    ASSERT_EQ(read_terminfo_description(with_field(good, setaf_offset_field(good), 0))
                  ->string(StringCapability::Setaf),
              "\x1b[0m");
    // The string table ends these bytes, so each shorter prefix lacks something the header
    // promises. The full length is left out because it is valid.
    for (std::size_t length = 0; length < good.size(); ++length) {
        EXPECT_EQ(read_terminfo_description(good.substr(0, length)), std::nullopt) << "cut after " << length;
    }
}

}  // namespace
}  // namespace runner::console
