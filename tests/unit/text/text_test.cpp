/*
 * Checks how text is made printable: text::quoted escapes what a reader could not see, and the
 * UTF-8 functions reject or replace malformed bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/quoted.hpp"
#include "text/utf8.hpp"

namespace {

struct QuotedCase {
    std::string input;
    std::string expected;
};

// The bell literal is split because the d and e of "del" are hexadecimal digits and would be taken
// into \x07. Single quotes stay bare, since the result stands in double quotes.
TEST(QuotedText, EscapesWhatAReaderCouldNotSee) {
    const QuotedCase cases[] = {
        {"", R"("")"},
        {"a\"b\\c\t", R"("a\"b\\c\t")"},
        {"it's", R"("it's")"},
        {std::string("x\ny\rz\0", 6), R"("x\ny\rz\0")"},
        {"bell\x07"
         "del\x7f",
         R"("bell\u{7}del\u{7f}")"},
        {"e\xCC\x81", R"("e\u{301}")"},                        // combining acute: Grapheme_Extend
        {"\xC2\xAD\xC2\xA0", R"("\u{ad}\u{a0}")"},             // soft hyphen, no-break space
        {"\xE2\x80\xA8", R"("\u{2028}")"},                     // line separator
        {"\xEE\x80\x80", R"("\u{e000}")"},                     // private use
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},          // emoji stands as it is
        {"\xC3\xA9\xE2\x9C\x93", "\"\xC3\xA9\xE2\x9C\x93\""},  // printable non-ASCII
        {"a b", R"("a b")"},
        {"\x1b[0m", R"("\u{1b}[0m")"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(text::quoted(input), expected);
    }
}

TEST(Utf8, ValidatesStrictly) {
    EXPECT_TRUE(text::is_valid_utf8("plain \xC3\xA9 \xF0\x9F\x98\x80"));
    // In order: a byte UTF-8 never uses, a cut sequence, an overlong slash, the surrogate U+D800,
    // U+110000 just past the last code point, and a continuation byte without a lead.
    for (const std::string bad : {"\xFF", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80"}) {
        SCOPED_TRACE(testing::PrintToString(bad));
        EXPECT_FALSE(text::is_valid_utf8(bad));
    }
}

TEST(Utf8, LossyDecodeReplacesEachBadSequenceOnce) {
    EXPECT_EQ(text::decode_lossy("ok\xFFok"), "ok\xEF\xBF\xBDok");
    // A truncated three-byte sequence is one replacement, not two.
    EXPECT_EQ(text::decode_lossy("a\xE2\x9C"
                                 "b"),
              "a\xEF\xBF\xBD"
              "b");
    // Valid text must come back unchanged.
    EXPECT_EQ(text::decode_lossy("\xC3\xA9"), "\xC3\xA9");
}

}  // namespace
