#include "runner/reports/cdata.hpp"

#include <gtest/gtest.h>

#include <string>

namespace runner {
namespace {

const std::string replacement = "\xEF\xBF\xBD";

TEST(Cdata, TransformsInTheFixedOrder) {
    const struct {
        std::string output;
        std::string cdata;
    } cases[] = {
        {"", "<![CDATA[]]>"},
        {"plain", "<![CDATA[plain]]>"},
        {"a]]>b", "<![CDATA[a]]]]><![CDATA[>b]]>"},
        {"<?xml?>", "<![CDATA[<]]><![CDATA[?xml?>]]>"},
        {"one\ntwo", "<![CDATA[one]]>&#xA;<![CDATA[two]]>"},
        // A failure report starts and ends with a line break: empty outer sections remain.
        {"\nthread 'x' panicked\n", "<![CDATA[]]>&#xA;<![CDATA[thread 'x' panicked]]>&#xA;<![CDATA[]]>"},
        // Interior empty sections are dropped.
        {"a\n\n\nb", "<![CDATA[a]]>&#xA;&#xA;&#xA;<![CDATA[b]]>"},
        {"]]>\n<?", "<![CDATA[]]]]><![CDATA[>]]>&#xA;<![CDATA[<]]><![CDATA[?]]>"},
        {"tab\tquote\"amp&", "<![CDATA[tab\tquote\"amp&]]>"},
    };
    for (const auto& [output, cdata] : cases) {
        SCOPED_TRACE(output);
        EXPECT_EQ(as_cdata(output), cdata);
    }
}

// Output that itself holds "<![CDATA[" before a line break must read back unchanged: only
// the empty sections that line breaks create may be dropped.
TEST(Cdata, KeepsOutputThatHoldsASectionStart) {
    EXPECT_EQ(as_cdata("<![CDATA[\nx"), "<![CDATA[<![CDATA[]]>&#xA;<![CDATA[x]]>");
    EXPECT_EQ(as_cdata("a<![CDATA[\n\nb"), "<![CDATA[a<![CDATA[]]>&#xA;&#xA;<![CDATA[b]]>");
}

TEST(Cdata, CharactersXmlForbidsBecomeTheReplacementCharacter) {
    EXPECT_EQ(as_cdata("\x1b[31mred\x1b[0m"), "<![CDATA[" + replacement + "[31mred" + replacement + "[0m]]>");
    std::string six_replacements;
    for (int i = 0; i < 6; ++i) six_replacements += replacement;
    EXPECT_EQ(as_cdata(std::string("\0\x01\x08\x0b\x0c\x1f", 6)), "<![CDATA[" + six_replacements + "]]>");
    EXPECT_EQ(as_cdata("\xEF\xBF\xBE\xEF\xBF\xBF"),
              "<![CDATA[" + replacement + replacement + "]]>");  // U+FFFE, U+FFFF
    EXPECT_EQ(as_cdata("\xff"), "<![CDATA[" + replacement + "]]>");
    // Allowed: tab, carriage return, DEL, C1 controls and the rest of Unicode.
    EXPECT_EQ(as_cdata("\t\r\x7f\xC2\x85\xF0\x9F\x98\x80"), "<![CDATA[\t\r\x7f\xC2\x85\xF0\x9F\x98\x80]]>");
}

TEST(XmlAttribute, EscapesWhatAnAttributeCannotHold) {
    EXPECT_EQ(xml_attribute("plain_name"), "plain_name");
    EXPECT_EQ(xml_attribute("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c'");
    EXPECT_EQ(xml_attribute("line\nnext\r\ttab"), "line&#xA;next&#xD;&#x9;tab");
    EXPECT_EQ(xml_attribute("esc\x1b"), "esc" + replacement);
}

}  // namespace
}  // namespace runner
