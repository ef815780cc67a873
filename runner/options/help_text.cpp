/*
 * Composes the help output from the option table and a fixed explanatory text. Each shown option
 * becomes a row: help_row lays out the names and value hint on the left, and refilled breaks the
 * help into pieces that line up in a column on the right. All widths are counted in bytes, so the
 * alignment holds for ASCII text.
 */
#include "runner/options/help_text.hpp"

#include <vector>

#include "runner/options/option_table.hpp"
#include "text/trim.hpp"

namespace runner {
namespace {

constexpr std::size_t help_column = 24;
// Together with the help column this keeps refilled lines within 24 + 54 = 78 columns.
constexpr std::size_t piece_width = 54;

// Appended as it stands, without refilling, so its line breaks and indents have to be kept by
// hand.
constexpr std::string_view explanatory_text =
    "The FILTER string is tested against the name of all tests, and only those\n"
    "tests whose names contain the filter are run. Multiple filter strings may\n"
    "be passed, which will run all tests matching any of the filters.\n"
    "\n"
    "By default, all tests are run in parallel. This can be altered with the\n"
    "--test-threads flag when running tests (set it to 1).\n"
    "\n"
    "By default, the tests are run in alphabetical order. Use --shuffle to run\n"
    "the tests in random order. Pass the generated \"shuffle seed\" to\n"
    "--shuffle-seed to run the tests in the same order again. Note that\n"
    "--shuffle and --shuffle-seed do not affect whether the tests are run in\n"
    "parallel.\n"
    "\n"
    "All tests have their standard output and standard error captured by default.\n"
    "This can be overridden with the --no-capture flag or by setting the\n"
    "CHECK_NOCAPTURE environment variable to a value other than \"0\".\n"
    "Logging is not captured by default.\n"
    "\n"
    "Test Attributes:\n"
    "\n"
    "    body = check     - A plain test: a registry entry whose body is a check.\n"
    "    body = benchmark - A benchmark: its body takes a bencher; it is measured\n"
    "                       with --bench and otherwise run once as a test.\n"
    "    should_fail      - The test passes only if it fails; should_fail with a\n"
    "                       text also needs the failure message to contain it.\n"
    "    ignore           - The test is not run unless --ignored or\n"
    "                       --include-ignored is given.\n";

bool is_space(char c) {
    return text::ascii_white_space.find(c) != std::string_view::npos;
}

// The words are views into the line, so its text has to outlive them. Runs of white space
// collapse, because only the words are kept.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_space(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !is_space(line[i])) ++i;
        // Trailing white space ends the scan with nothing collected; the test keeps that empty
        // word out.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Each line of a help text is refilled on its own, so a line break in the text always starts
// a new piece; an empty line yields no piece at all.
void refill_line(std::string_view line, std::vector<std::string>& pieces) {
    std::string piece;
    for (const std::string_view word : words_of(line)) {
        // The 1 is the joining space: a piece of 48 takes a word of 5 (48 + 1 + 5 = 54), but a
        // word of 6 starts a new piece. A word longer than the width is not cut and stands alone.
        if (!piece.empty() && piece.size() + 1 + word.size() > piece_width) {
            pieces.push_back(std::move(piece));
            // A moved-from string has no specified content, so it is emptied before reuse.
            piece.clear();
        }
        if (!piece.empty()) piece += ' ';
        piece += word;
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
}

std::string refilled(std::string_view help) {
    std::vector<std::string> pieces;
    std::string_view rest = text::trim(help);
    while (true) {
        const std::size_t end = rest.find('\n');
        // On the last line end is npos, and substr then takes all that is left.
        refill_line(rest.substr(0, end), pieces);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The first piece gets no indent because help_row has already brought the row to the help
        // column.
        if (i > 0) text += '\n' + std::string(help_column, ' ');
        text += pieces[i];
    }
    return text;
}

}  // namespace

// For letter h, name help and no hint, the left part is "    -h, --help ", 15 characters, which is
// then padded to 24.
std::string help_row(const OptionSpec& option) {
    std::string row = "    ";
    // Some option has a short letter, so rows without one keep its column free.
    if (option.short_letter == '\0') {
        // Four spaces, as wide as a letter with its dash, comma and space, so the long names line
        // up.
        row += "    ";
    } else {
        row += '-';
        row += option.short_letter;
        row += option.long_name.empty() ? " " : ", ";
    }
    if (!option.long_name.empty()) {
        row += "--";
        row += option.long_name;
        row += ' ';
    }
    row += option.value_hint;
    // Strictly less, so at least one space separates the two parts; a left part of 24 or more
    // sends the help to the next line.
    if (row.size() < help_column) {
        row.resize(help_column, ' ');
    } else {
        row += '\n' + std::string(help_column, ' ');
    }
    return row + refilled(option.help);
}

std::string help_text(std::string_view program_name) {
    std::string text = "Usage: ";
    text += program_name;
    text += " [OPTIONS] [FILTERS...]\n\nOptions:\n";
    for (const OptionSpec& option : option_table()) {
        if (!option.shown_in_help) continue;
        text += help_row(option);
        text += '\n';
    }
    text += "\n\n";
    text += explanatory_text;
    return text;
}

}  // namespace runner
