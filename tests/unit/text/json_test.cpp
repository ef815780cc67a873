/*
 * Checks JSON in both directions: json_string and JsonWriter produce text, and read_json turns
 * text into a JsonValue tree or a JsonError. The writer is driven by chained calls, each key
 * before its value and each begin matched by an end, before text() is taken. One test feeds the
 * writer's output to the reader, and a table of small documents fixes the reader's error messages
 * and byte positions.
 */
#include "text/json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

// DEL is escaped although JSON allows it raw, while space and ~, the ends of the printable ASCII
// range, are copied.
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

TEST(JsonWriter, PlacesCommasAndBracketsInBothLayouts) {
    using Layout = JsonWriter::Layout;
    // Without a layout argument a container stays on one line, with a space inside its brackets
    // unless it is empty: {} but [ "x" ].
    JsonWriter one_line;
    one_line.begin_object().key("a").number(std::uint64_t{1}).key("b").begin_array().string("x").null();
    one_line.boolean(false).end_array().key("c").begin_object().end_object().key("d").number(0.0015);
    EXPECT_EQ(one_line.end_object().text(), R"({ "a": 1, "b": [ "x", null, false ], "c": {}, "d": 0.0015 })");

    JsonWriter lines;
    // The layout belongs to the container it is given to and is not inherited: the object inside
    // items stays on one line although both containers around it put each member on its own. Each
    // such level indents by two spaces, and 2.0 is written as 2.
    lines.begin_object(Layout::LinePerMember).key("k").begin_array().end_array();
    lines.key("items").begin_array(Layout::LinePerMember).begin_object().key("n").number(2.0).end_object();
    lines.string("t").end_array();
    EXPECT_EQ(lines.end_object().text(),
              "{\n  \"k\": [],\n  \"items\": [\n    { \"n\": 2 },\n    \"t\"\n  ]\n}");
}

TEST(JsonWriter, NumbersJsonCannotSpellAreNull) {
    JsonWriter json;
    // The division gives infinity, for which JSON has no number, so null takes its place and the
    // array keeps its two items.
    json.begin_array().number(1.0 / 0.0).number(-0.5).end_array();
    EXPECT_EQ(json.text(), "[ null, -0.5 ]");
}

// What the writer writes, the reader reads back, escapes and all.
TEST(JsonReader, ReadsBackWhatTheWriterWrote) {
    JsonWriter json;
    json.begin_object().key("t\"\n").string("a\x01\\ é😀").key("l").begin_array().number(std::uint64_t{7});
    json.boolean(true).null().end_array().end_object();
    const auto read = read_json(json.text());
    // The message after << is evaluated only when the assertion fails, so std::get does not throw
    // on a document that was read.
    ASSERT_TRUE(std::holds_alternative<JsonValue>(read)) << std::get<JsonError>(read).reason;
    const JsonValue& value = std::get<JsonValue>(read);
    ASSERT_TRUE(value.is(JsonValue::Type::Object));
    ASSERT_NE(value.member("t\"\n"), nullptr);
    EXPECT_EQ(value.member("t\"\n")->text, "a\x01\\ é😀");
    const JsonValue* list = value.member("l");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.size(), 3u);
    // A number keeps its spelling in text, so it is compared as "7" and not as a value.
    EXPECT_EQ(list->items[0].text, "7");
    EXPECT_TRUE(list->items[1].is(JsonValue::Type::Bool));
    EXPECT_TRUE(list->items[2].is(JsonValue::Type::Null));
    EXPECT_EQ(value.member("none"), nullptr);
}

// Positions are zero-based byte offsets. In "[01]" the number ends after the 0, so the 1 at byte 2
// stands where a comma or bracket is due. The outermost bracket counts as depth 0: 33 brackets
// reach depth 32 and are read, and the 34th, at byte 33, is refused.
TEST(JsonReader, RefusesWhatIsNotJsonAndSaysWhere) {
    const struct {
        std::string document;
        std::string reason;  // empty: read
    } cases[] = {
        {" [1, -0, 0.5e+3, -12E2] ", ""},
        {R"("\ud83d\ude00 \u00e9 \/")", ""},
        {"\"raw \xff byte\"", ""},  // kept for the caller to show
        {"", "unexpected end of the document at byte 0"},
        {"[1,]", "expected a JSON value at byte 3"},
        {"[01]", "expected ',' or ']' at byte 2"},
        {"[1.]", "expected a digit after '.' at byte 3"},
        {"[1e]", "expected a digit in the exponent at byte 3"},
        {"[-]", "expected a number at byte 2"},
        {"[.5]", "expected a JSON value at byte 1"},
        {"[1 2]", "expected ',' or ']' at byte 3"},
        {"{\"a\" 1}", "expected ':' at byte 5"},
        {"{1: 2}", "expected a member name at byte 1"},
        {"\"a\nb\"", "a control character in a text at byte 3"},
        {R"("\x")", "unknown escape at byte 3"},
        {R"("\u12")", "expected four hexadecimal digits at byte 3"},
        {R"("\udc00")", "a lone surrogate at byte 7"},
        {"\"open", "unfinished text at byte 5"},
        {"nul", "expected a JSON value at byte 0"},
        {"{} {}", "unexpected text after the document at byte 3"},
        {std::string(33, '[') + std::string(33, ']'), ""},
        {std::string(34, '[') + std::string(34, ']'), "nesting deeper than 32 at byte 33"},
    };
    for (const auto& [document, reason] : cases) {
        SCOPED_TRACE(document);
        const auto read = read_json(document);
        if (reason.empty()) {
            EXPECT_TRUE(std::holds_alternative<JsonValue>(read)) << std::get<JsonError>(read).reason;
        } else {
            // Must hold before the std::get below, which would throw on a JsonValue.
            ASSERT_TRUE(std::holds_alternative<JsonError>(read));
            EXPECT_EQ(std::get<JsonError>(read).reason, reason);
        }
    }
}

}  // namespace
}  // namespace text
