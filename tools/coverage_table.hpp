// The grammar coverage document (written by the check program under CHECK_GRAMMAR_COVERAGE) as
// a text table for a person: the elements no check reached first, then the others with the
// checks that reached them. Every text is shown escaped on its row (tools/coverage_table.cpp:
// visible), so a document cannot send a control sequence to the terminal or split a row.
#pragma once

#include <ostream>
#include <string_view>

namespace tools {

// Prints the table of `document` on `out` and returns 0; a document that is not JSON, or not
// of that shape, prints a message saying what is wrong on `err` and returns 1.
int print_coverage_table(std::string_view document, std::ostream& out, std::ostream& err);

}  // namespace tools
