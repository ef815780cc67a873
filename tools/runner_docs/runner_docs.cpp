// runner-docs DOCUMENT [--output FILE]: DOCUMENT (docs/runner.md) with its generated tables
// rewritten from the runner's option table and environment table, on standard output or into
// FILE. A generated table stands between a line "<!-- generated: NAME -->" and the line
// "<!-- end of generated table -->"; everything else is copied as it is.
//   0  written
//   1  the document could not be read or written, names an unknown table, leaves one open, or a
//      variable has no effect written below
//   2  the command line was refused
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runner/options/environment_table.hpp"
#include "runner/options/option_table.hpp"

namespace {

constexpr std::string_view usage = "usage: runner-docs DOCUMENT [--output FILE]\n";
// This and `opening_end` carry the blanks around the name, so the name cut out between them has
// none.
constexpr std::string_view opening = "<!-- generated: ";
constexpr std::string_view opening_end = " -->";
// Compared with a whole line, so a closing line with a trailing blank does not end a table.
constexpr std::string_view closing = "<!-- end of generated table -->";

// The one line a reader of the variable table needs: what setting it does. The tables say the
// rest (rule, moment, condition); a variable without a line here stops the generator.
struct Effect {
    std::string_view variable;
    std::string_view text;
};
// Looked up by name, so the order here is free; the rows of the printed table follow
// `runner::variable_table`. An entry for a variable absent from that table is never printed.
constexpr Effect effects[] = {
    {"CHECK_BACKTRACE", "stack traces in failure reports instead of the hint line"},
    {"CHECK_UNSTABLE", "opens `-X unstable-options`"},
    {"CHECK_TIME_UNIT", "`WARN,CRITICAL` in milliseconds (e.g. `500,2000`) for unit checks"},
    {"CHECK_TIME_INTEGRATION", "`WARN,CRITICAL` for integration checks (every check of `cli_parse`)"},
    {"CHECK_TIME_DOC", "`WARN,CRITICAL` for documentation checks"},
    {"CHECK_SHUFFLE", "shuffles the order of the checks"},
    {"CHECK_SHUFFLE_SEED", "a fixed shuffle seed"},
    {"CHECK_NOCAPTURE", "turns capture off"},
    {"TEST_TOTAL_SHARDS", "the number of shards (see \"Test farms\")"},
    {"TEST_SHARD_INDEX", "this run's shard, from 0"},
    {"TEST_SHARD_STATUS_FILE", "touched at the start, so the farm knows sharding is honoured"},
    {"XML_OUTPUT_FILE", "also writes the JUnit document to this file"},
    {"TEST_PREMATURE_EXIT_FILE", "created at the start, removed at every orderly end"},
    {"TESTBRIDGE_TEST_ONLY", "one more filter, as if given on the command line"},
    {"CHECK_THREADS", "the worker count when `--test-threads` is absent"},
    {"NO_COLOR", "turns colour off in auto mode"},
    {"TERM", "the terminal whose terminfo description gives the colours"},
    {"TERMINFO", "the first folder searched for the description"},
    {"TERMINFO_DIRS", "more folders searched, `:`-separated (an empty entry is /usr/share/terminfo)"},
    {"HOME", "the user's `.terminfo` folder is searched under it"},
    {"MSYSCON", "`mintty.exe`: plain ANSI colours when no description is found"},
    {"CHECK_MIN_STACK", "worker stack size in bytes (default 2 MiB)"},
};

// Unlike `effect_of`, a rule without a case here does not stop the generator but leaves its cell
// empty, so a new `VariableRule` needs its sentence here.
std::string_view rule_text(runner::VariableRule rule) {
    using enum runner::VariableRule;
    switch (rule) {
        case Switch:
            return "on unless exactly \"0\"; not UTF-8 counts as unset";
        case Gate:
            return "present with a UTF-8 value, the empty text included";
        case Request:
            return "on when set to anything but the empty text";
        case TraceSwitch:
            return "on when set to anything but the empty text or \"0\"";
        case Text:
            return "a UTF-8 value; any other counts as unset";
        case Bytes:
            return "a path, taken as it is";
        case StrictText:
            return "a UTF-8 value; any other stops the runner";
        case Decimal:
            return "an unsigned 64-bit decimal; anything else stops the runner";
        case PositiveCount:
            return "a decimal from 1 up; anything else stops the runner";
        case ShardCount:
            return "with `TEST_SHARD_INDEX`, both or neither: a positive decimal; else a stop";
        case ShardPosition:
            return "with `TEST_TOTAL_SHARDS`: a decimal below the count; else a stop";
        case Thresholds:
            return "`WARN,CRITICAL`, warn not above critical; else a stop";
        case ByteCount:
            return "a decimal byte count; anything else leaves the default";
    }
    return "";
}

// Gives the start of the "Read" cell. `variables_table` may add a condition after a comma, so a
// phrase here has to read well with one behind it.
std::string_view moment_text(runner::ReadMoment moment) {
    using enum runner::ReadMoment;
    switch (moment) {
        case EntryStart:
            return "first, before anything can fail";
        case Parsing:
            return "while the options are read";
        case SettingsDone:
            return "once every option is accepted";
        case WorkerCount:
            return "when the worker count is settled, after the farm's files are placed";
        case RunFormatter:
            return "when the report's format is set up";
        case RunWorkers:
            return "before the first worker starts";
    }
    return "";
}

// A table cell: a `|` would end it.
std::string cell(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Apply this once per text: a second pass would put another backslash before the same `|`.
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

// The help of an option on one line: its lines trimmed and joined, runs of blanks as one.
std::string one_line(std::string_view help) {
    std::string out;
    for (const char c : help) {
        const bool blank = c == ' ' || c == '\n';
        // An empty `out` is treated like a preceding blank, which trims the start: "  Run   all "
        // becomes "Run all" once the last blank is taken off below.
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The letter `q` with the name `quiet` gives "`-q`, `--quiet`"; with just one of the two there is
// no comma.
std::string option_cell(const runner::OptionSpec& option) {
    std::string out;
    // The `std::string` matters: a literal plus a `char` would move a pointer instead of joining
    // text.
    if (option.short_letter != '\0') out += std::string("`-") + option.short_letter + "`";
    if (option.short_letter != '\0' && !option.long_name.empty()) out += ", ";
    if (!option.long_name.empty()) out += "`--" + std::string(option.long_name) + "`";
    return out;
}

std::string value_cell(const runner::OptionSpec& option) {
    if (option.kind == runner::OptionKind::Flag) return "";
    // Escaped even between backticks, since a Markdown table splits its cells at a `|` there too.
    std::string out = "`" + cell(option.value_hint) + "`";
    if (option.kind == runner::OptionKind::Repeatable) out += ", repeatable";
    return out;
}

std::string options_table() {
    std::string out = "| Option | Value | What `--help` says |\n|---|---|---|\n";
    for (const runner::OptionSpec& option : runner::option_table()) {
        // Joined into one line first, since a line break inside a cell would end the table row.
        std::string help = cell(one_line(option.help));
        if (!option.shown_in_help) help = "(accepted, not shown by `--help`) " + help;
        out += "| " + option_cell(option) + " | " + value_cell(option) + " | " + help + " |\n";
    }
    return out;
}

std::string_view effect_of(std::string_view variable) {
    for (const Effect& effect : effects) {
        if (effect.variable == variable) return effect.text;
    }
    throw std::runtime_error("runner-docs: no effect is written for " + std::string(variable));
}

std::string variables_table() {
    std::string out = "| Variable | Effect | Value | Read |\n|---|---|---|---|\n";
    for (const runner::VariableSpec& variable : runner::variable_table) {
        std::string read(moment_text(variable.when));
        if (!variable.condition.empty()) read += ", " + std::string(variable.condition);
        out += "| `" + std::string(variable.name) + "` | " + cell(effect_of(variable.name)) + " | " +
               cell(rule_text(variable.rule)) + " | " + cell(read) + " |\n";
    }
    return out;
}

// The name has to match exactly. A new table needs a branch here as well as its markers in the
// document.
std::string table_named(std::string_view name) {
    if (name == "options") return options_table();
    if (name == "variables") return variables_table();
    throw std::runtime_error("runner-docs: no table is called \"" + std::string(name) + "\"");
}

// Copies the document line by line; at an opening marker it puts in the fresh table and skips the
// old one up to the closing marker. Both markers are kept, so the result can be fed in again.
// `std::getline` drops the line end and "\n" is put back, so a last line without one gains it.
std::string rewritten(const std::string& document) {
    std::istringstream lines(document);
    std::string out;
    std::string line;
    while (std::getline(lines, line)) {
        out += line + "\n";
        if (!line.starts_with(opening) || !line.ends_with(opening_end)) continue;
        // For "<!-- generated: options -->" the line has 27 characters and the marker's two parts
        // 16 and 4, which leaves 7: "options".
        const std::string_view name =
            std::string_view(line).substr(opening.size(), line.size() - opening.size() - opening_end.size());
        out += table_named(name);
        // The old rows are read and dropped; the loop ends at the closing marker or at the end of
        // the document.
        while (std::getline(lines, line) && line != closing) {
        }
        if (line != closing)
            throw std::runtime_error("runner-docs: the table " + std::string(name) + " is not closed");
        out += line + "\n";
    }
    return out;
}

std::string read_file(const std::string& path) {
    // Binary here and in `write_file`, so line ends are not translated on platforms that would do
    // so.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("runner-docs: cannot read " + path);
    // The empty braces stand for the end-of-stream iterator.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Written beside its place and renamed over it, so a failed write leaves the old document.
void write_file(const std::filesystem::path& path, const std::string& text) {
    // In the same folder as the target, so that the rename need not cross filesystems: `a.md` is
    // first written as `a.md.partial`.
    const std::filesystem::path partial = path.string() + ".partial";
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test below, because buffered text may fail to reach the file only now.
    out.close();
    std::error_code error;
    // The form taking `error` does not throw, so a failed rename still gets to the clean-up.
    if (out) std::filesystem::rename(partial, path, error);
    if (!out || error) {
        std::filesystem::remove(partial, error);
        throw std::runtime_error("runner-docs: cannot write " + path.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // The order is fixed: the document first, then the option and its file.
    const bool to_file = arguments.size() == 3 && arguments[1] == "--output" && !arguments[2].empty();
    // The count is tested first, so `arguments[0]` is read only when there is one.
    if (!(arguments.size() == 1 || to_file) || arguments[0].empty()) {
        std::cerr << usage;
        return 2;
    }
    try {
        // The whole result is ready before anything is written, so FILE may be DOCUMENT itself,
        // and an unknown table or a missing effect leaves it untouched.
        const std::string document = rewritten(read_file(arguments[0]));
        if (to_file) {
            write_file(arguments[2], document);
        } else if (!(std::cout << document << std::flush)) {
            // The flush is part of the test, so a failed write shows here rather than at exit,
            // after the status is decided.
            throw std::runtime_error("runner-docs: cannot write the standard output");
        }
    } catch (const std::exception& error) {
        // The errors this program throws itself already begin with its name.
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
