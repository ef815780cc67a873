// The coverage document as a table: unreached elements first, malformed documents refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/coverage_table.hpp"

namespace {

// What one run left behind: its status and the two streams, kept apart so that a test can demand
// that one of them is empty.
struct Printed {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool's function on string streams, so neither the terminal nor a file is involved.
Printed print(std::string_view document) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = tools::print_coverage_table(document, out, err);
    return {status, out.str(), err.str()};
}

// Within each of the two groups the rows keep the document's order: alias, value, error, then
// command, command, argument. The ELEMENT cell depends on the kind: an alias shows its name, a
// value its id and source, an argument its id and spelling, and a command nothing. An error has no
// path, so that cell stays blank.
TEST(CoverageTable, UnreachedElementsComeFirstThenTheCheckedOnes) {
    const Printed printed = print(R"({"root": "jay", "checks": ["a", "b"], "paths": ["jay", "jay ring"],
        "elements": [
          {"kind": "command", "path": "jay", "hidden": false, "checks": ["a", "b"]},
          {"kind": "command", "path": "jay ring", "hidden": false, "checks": ["b"]},
          {"kind": "alias", "path": "jay ring", "alias": "ask", "hidden": true, "checks": []},
          {"kind": "argument", "path": "jay ring", "id": "from", "spelling": "--from", "checks": ["b"]},
          {"kind": "value", "path": "jay ring", "id": "from", "source": "given", "checks": []},
          {"kind": "error", "error": "unknown subcommand", "checks": []}
        ], "reached": 3, "unreached": 3})");
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.err, "");
    // Each column is as wide as its widest cell or title, plus two spaces: "argument" has 8
    // letters, so PATH starts at column 10, counted from 0. The CHECKS cell gives the count before
    // the names, or - for none.
    EXPECT_EQ(printed.out,
              "6 elements, 3 reached by no check\n"
              "\n"
              "KIND      PATH      ELEMENT             CHECKS\n"
              "alias     jay ring  ask (hidden)        -\n"
              "value     jay ring  from given          -\n"
              "error               unknown subcommand  -\n"
              "command   jay                           2: a b\n"
              "command   jay ring                      1: b\n"
              "argument  jay ring  from --from         1: b\n");
}

TEST(CoverageTable, EscapedTextsAreShownAsWritten) {
    const Printed printed = print(
        R"({"elements": [{"kind": "command", "path": "t \"q\" \u00e9\ud83d\ude00", "checks": ["x\\y"]}]})");
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find("command  t \"q\" \xc3\xa9\xf0\x9f\x98\x80  "), std::string::npos)
        << printed.out;
    EXPECT_NE(printed.out.find("1: x\\y\n"), std::string::npos) << printed.out;
}

// Whatever a document holds, the table reaches the terminal as plain lines: no control character
// or escape sequence, bytes that are not UTF-8 shown as \xNN, one row per element.
TEST(CoverageTable, HostileTextsAreShownVisiblyOnTheirOwnRow) {
    const struct {
        std::string field;  // as the document spells it, raw bytes included
        std::string shown;
    } cases[] = {
        {R"(\u001b[31mred\u001b[0m)", R"(\u{1b}[31mred\u{1b}[0m)"},
        {R"(two\nlines\r\tand\u0007)", R"(two\nlines\r\tand\u{07})"},
        {"bad \xff\xc3( end", R"(bad \xff\xc3( end)"},  // a damaged file's raw bytes
        {R"(\u009b2J \u202e \u00e9)", "\\u{9b}2J \\u{202e} \xc3\xa9"},
    };
    for (const auto& [field, shown] : cases) {
        SCOPED_TRACE(shown);
        // The same field serves as path and as check name, so one document tests both columns.
        const Printed printed = print(R"({"elements": [{"kind": "command", "path": ")" + field +
                                      R"(", "checks": [")" + field + R"("]}]})");
        ASSERT_EQ(printed.status, 0) << printed.err;
        // The title is padded to the width of the cell, counted in bytes, so é counts as two. "bad
        // \xff\xc3( end" is shown in 17 bytes, which puts 13 spaces after PATH. Each shown text
        // must have at least 4 bytes, or the subtraction would wrap around.
        const std::string path_title = "PATH" + std::string(shown.size() - 4, ' ');
        // The document has no "reached" or "unreached" member, so the summary line must come from
        // the elements themselves. The 11 spaces before the check count are the empty ELEMENT
        // cell, 7 wide, with a two-space gap on each side.
        EXPECT_EQ(printed.out, "1 elements, 0 reached by no check\n\nKIND     " + path_title +
                                   "  ELEMENT  CHECKS\ncommand  " + shown + "           1: " + shown + "\n");
    }
}

// Two kinds of refusal: text that is not JSON gives the reader's reason and byte offset, and JSON
// of the wrong shape names what is missing, counting elements from 1. A path may be absent, as in
// the row with the null check, but one that is present must be a text.
TEST(CoverageTable, AMalformedDocumentIsRefusedWithTheReason) {
    struct Row {
        std::string document;
        std::string err;
    };
    const Row rows[] = {
        {"", "error: the coverage document is not JSON: unexpected end of the document at byte 0\n"},
        {R"({"elements": [})",
         "error: the coverage document is not JSON: expected a JSON value at byte 14\n"},
        {R"({"elements": []} x)",
         "error: the coverage document is not JSON: unexpected text after the document at byte 17\n"},
        {R"({"elements": ["\ud800"]})",
         "error: the coverage document is not JSON: a lone surrogate at byte 21\n"},
        {std::string(100, '[') + std::string(100, ']'),
         "error: the coverage document is not JSON: nesting deeper than 32 at byte 33\n"},
        {"[]", "error: not a grammar coverage document: the document is not a JSON object\n"},
        {R"({"paths": []})",
         "error: not a grammar coverage document: the document has no \"elements\" list\n"},
        {R"({"elements": [{"kind": "command", "path": "jay"}]})",
         "error: not a grammar coverage document: element 1 has no \"checks\" list\n"},
        {R"({"elements": [{"kind": 3, "checks": []}]})",
         "error: not a grammar coverage document: element 1 has no \"kind\" text\n"},
        {R"({"elements": [{"kind": "value", "path": 1, "checks": []}]})",
         "error: not a grammar coverage document: element 1 has a \"path\" that is not a text\n"},
        {R"({"elements": [{"kind": "value", "checks": [null]}]})",
         "error: not a grammar coverage document: element 1 names a check that is not a text\n"},
        // Numbers as JSON spells them, not any run of digits, dots and signs.
        {R"({"elements": [], "reached": 1.2.3})",
         "error: the coverage document is not JSON: expected ',' or '}' at byte 31\n"},
        {R"({"elements": [], "reached": 01})",
         "error: the coverage document is not JSON: expected ',' or '}' at byte 29\n"},
        {R"({"elements": [], "reached": -})",
         "error: the coverage document is not JSON: expected a number at byte 29\n"},
    };
    for (const Row& row : rows) {
        // Cut to 40 bytes to keep the trace short, as one row is 200 brackets long; substr from 0
        // also works on the empty document.
        SCOPED_TRACE(row.document.substr(0, 40));
        const Printed printed = print(row.document);
        EXPECT_EQ(printed.status, 1);
        // A refused document must leave no part of a table behind, even when the bad element comes
        // after a valid start.
        EXPECT_EQ(printed.out, "");
        EXPECT_EQ(printed.err, row.err);
    }
}

}  // namespace
