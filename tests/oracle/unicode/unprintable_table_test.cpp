// The generated table against ICU, over every code point: the programs carry the table alone,
// so a wrong range in it would otherwise show only on the rare text that holds such a character.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uversion.h>

#include "text/unprintable.hpp"
#include "text/unprintable_ranges.hpp"

namespace {

bool icu_unprintable(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND)) return true;
    switch (u_charType(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
            return true;
        case U_SPACE_SEPARATOR:
            return c != U' ';
        default:
            return false;
    }
}

TEST(UnprintableTable, AgreesWithIcuOnEveryCodePoint) {
    UVersionInfo icu;
    u_getUnicodeVersion(icu);
    const auto& table = text::unprintable_ranges_unicode_version;
    // Characters assigned in a newer version would show up as differences that are no fault.
    if (icu[0] != table[0] || icu[1] != table[1] || icu[2] != table[2]) {
        GTEST_SKIP() << "ICU has Unicode " << int{icu[0]} << "." << int{icu[1]} << "." << int{icu[2]}
                     << ", the table " << table[0] << "." << table[1] << "." << table[2];
    }
    int disagreements = 0;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (text::is_unprintable(static_cast<char32_t>(c)) == icu_unprintable(c)) continue;
        // A few lines are enough to see a wrong range; thousands would bury it.
        if (++disagreements <= 20) ADD_FAILURE() << "U+" << std::hex << std::uppercase << c;
    }
    EXPECT_EQ(disagreements, 0);
}

}  // namespace
