/*
 * Compares the quoted output of json_string with the expected JSON text, byte for byte.
 */
#include "text/json_string.hpp"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(JsonText, EscapesEveryControlByteAndCopiesTheRest) {
    const struct {
        std::string bytes;
        std::string written;
    } cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\" \\ now", R"("say \"hi\" \\ now")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\0\x01\x1b\x1f", 4), R"("\u0000\u0001\u001b\u001f")"},
        {"\x7f", R"("\u007f")"},
        {" ~", R"(" ~")"},
        {"Grüße ✓", "\"Grüße ✓\""},                    // non-ASCII bytes unchanged
        {"bad \xff end", "\"bad \xEF\xBF\xBD end\""},  // invalid UTF-8 becomes U+FFFD
    };
    for (const auto& [bytes, written] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(json_string(bytes), written);
    }
}

}  // namespace
}  // namespace text
