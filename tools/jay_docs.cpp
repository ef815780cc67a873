// jay-docs MODE ...: writes the documents of the `jay` command line from its definition.
//   completion SHELL       the completion script for bash, zsh or fish, on standard output
//   man DIR                the manual pages, one file per command path, into DIR
//   reference [--output F] the Markdown reference, on standard output or into F
//   all DIR                the three completion scripts and the manual pages, laid out as
//                          installed: DIR/bash/jay, DIR/zsh/_jay, DIR/fish/jay.fish, DIR/man1/
//   coverage FILE          a grammar coverage document as a table, unreached elements first
// Each mode is one entry of `modes`: its own subcommand of this program's grammar and the
// function that runs it.
//   0  written, or help asked for
//   1  a file could not be written or read, or a coverage document is malformed (a message on
//      standard error says why)
//   2  the command line was refused, or names an empty output folder or file
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "arg_parser/arg_parser.hpp"
#include "arg_parser/documents.hpp"
#include "command_line/grammar.hpp"
#include "platform/broken_pipe.hpp"
#include "platform/process_start.hpp"
#include "tools/coverage_table.hpp"

namespace {

constexpr int written = 0;
constexpr int failed = 1;
constexpr int refused = 2;

constexpr std::string_view rewrite_reference = "build/jay-docs reference --output docs/command-line.md";

// A failure to write, told once on standard error.
class WriteFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value of the command line that names no place to write (status 2): an empty folder name
// would put the files at the filesystem's root ("" + "/man1").
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Written beside its place and renamed over it: whatever stands at `path` (a link to anywhere,
// a FIFO, a file shared by a hard link) is replaced, never followed, opened or written into.
void write_file(const std::filesystem::path& path, std::string_view text) {
    const std::filesystem::path partial = path.parent_path() / ("." + path.filename().string() + ".partial");
    std::error_code error;
    std::filesystem::remove(partial, error);  // a leftover of an earlier run; a link is removed, not followed
    // "x": made afresh, so nothing placed at the name in the meantime is followed or opened.
    std::FILE* file = std::fopen(partial.string().c_str(), "wbx");
    if (file == nullptr) throw WriteFailure("cannot write " + path.string());
    const bool whole = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0 || !whole) {
        std::filesystem::remove(partial, error);
        throw WriteFailure("cannot write " + path.string());
    }
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw WriteFailure("cannot write " + path.string());
    }
}

void write_stdout(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        throw WriteFailure("cannot write the standard output");
    }
}

// The folder named on the command line, made when it does not exist. It may be a link: the user
// named it.
std::filesystem::path output_folder(const std::string& path) {
    if (path.empty()) throw Refusal("the output folder is an empty name; name a folder");
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error || !std::filesystem::is_directory(path, error))
        throw WriteFailure("cannot use " + path + " as the output folder" +
                           (error ? ": " + error.message() : ": not a folder"));
    return path;
}

// A folder jay-docs lays out inside the output folder: made when absent, refused when it is a link
// (it would lead the files out of the output folder) or not a folder.
std::filesystem::path inner_folder(const std::filesystem::path& root, std::string_view name) {
    const std::filesystem::path path = root / name;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        std::filesystem::create_directory(path, error);
        if (error) throw WriteFailure("cannot make the folder " + path.string() + ": " + error.message());
    } else if (std::filesystem::is_symlink(status)) {
        throw WriteFailure("refusing to write through the link " + path.string());
    } else if (!std::filesystem::is_directory(status)) {
        throw WriteFailure("cannot write into " + path.string() + ": not a folder");
    }
    return path;
}

std::string today() {
    const std::chrono::year_month_day date{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

arg_parser::ManualDetails manual_details(arg_parser::Matches& matches) {
    return {matches.take_text("date").value_or(today()), matches.take_text("source").value_or("jay")};
}

void write_manual_pages(const arg_parser::Command& jay, const std::filesystem::path& dir,
                        const arg_parser::ManualDetails& details) {
    for (const arg_parser::Document& page : arg_parser::manual_pages(jay, details)) {
        write_file(dir / page.name, page.text);
    }
}

void with_manual_options(arg_parser::Command& mode) {
    mode.arg(arg_parser::Arg::option("date", "date")
                 .value_name("DATE")
                 .help("The date in the pages' footer (default: today, UTC)"));
    mode.arg(arg_parser::Arg::option("source", "source")
                 .value_name("TEXT")
                 .help("The source named in the pages' footer (default: jay)"));
}

int completion(const arg_parser::Command& jay, arg_parser::Matches& matches) {
    const std::string shell = *matches.take_text("shell");
    if (shell == "bash") {
        write_stdout(arg_parser::bash_completion(jay));
    } else if (shell == "zsh") {
        write_stdout(arg_parser::zsh_completion(jay));
    } else if (shell == "fish") {
        write_stdout(arg_parser::fish_completion(jay));
    } else {
        std::fprintf(stderr, "error: no completion for the shell \"%s\": bash, zsh or fish\n", shell.c_str());
        return refused;
    }
    return written;
}

int man(const arg_parser::Command& jay, arg_parser::Matches& matches) {
    const std::filesystem::path dir = output_folder(*matches.take_text("dir"));
    write_manual_pages(jay, dir, manual_details(matches));
    return written;
}

int reference(const arg_parser::Command& jay, arg_parser::Matches& matches) {
    const std::string text = arg_parser::markdown_reference(jay, rewrite_reference);
    if (std::optional<std::string> output = matches.take_text("output")) {
        if (output->empty()) throw Refusal("the output file is an empty name; name a file");
        write_file(*output, text);
    } else {
        write_stdout(text);
    }
    return written;
}

int all(const arg_parser::Command& jay, arg_parser::Matches& matches) {
    const std::filesystem::path root = output_folder(*matches.take_text("dir"));
    const arg_parser::ManualDetails details = manual_details(matches);
    // Every folder first, so a refused one leaves nothing half written.
    const std::filesystem::path bash = inner_folder(root, "bash");
    const std::filesystem::path zsh = inner_folder(root, "zsh");
    const std::filesystem::path fish = inner_folder(root, "fish");
    const std::filesystem::path man1 = inner_folder(root, "man1");
    write_file(bash / "jay", arg_parser::bash_completion(jay));
    write_file(zsh / "_jay", arg_parser::zsh_completion(jay));
    write_file(fish / "jay.fish", arg_parser::fish_completion(jay));
    write_manual_pages(jay, man1, details);
    return written;
}

// Far above any document the check program writes (the whole of jay's is some 100 KiB).
constexpr std::size_t max_document_bytes = 16 * 1024 * 1024;

// A document read, or why not: `why` is empty when the file could not be opened or read.
struct ReadDocument {
    std::optional<std::string> document;
    std::string why;
};

// Only a regular file is opened, so a FIFO or a terminal never holds the program waiting, and no
// more than the bound is read.
ReadDocument read_document(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    std::ifstream file(path, std::ios::binary);
    std::string document;
    // A file that fails on the first read does so by an exception or by the bad bit.
    try {
        std::string chunk(64 * 1024, '\0');
        while (file && document.size() <= max_document_bytes) {
            file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            document.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
        }
    } catch (const std::exception&) {
        file.setstate(std::ios::badbit);
    }
    if (!file.is_open() || file.bad()) return {};
    if (document.size() > max_document_bytes) return {std::nullopt, "larger than 16 MiB"};
    return {std::move(document), {}};
}

int coverage(const arg_parser::Command&, arg_parser::Matches& matches) {
    const std::string path = *matches.take_text("file");
    const ReadDocument read = read_document(path);
    if (!read.document) {
        std::fprintf(stderr, "jay-docs: cannot read %s%s%s\n", path.c_str(), read.why.empty() ? "" : ": ",
                     read.why.c_str());
        return failed;
    }
    const int status = tools::print_coverage_table(*read.document, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout) throw WriteFailure("cannot write the standard output");
    return status;
}

struct Mode {
    arg_parser::TextRef name;
    arg_parser::TextRef about;
    void (*define)(arg_parser::Command&);
    int (*run)(const arg_parser::Command& jay, arg_parser::Matches&);
};

const Mode modes[] = {
    {"completion", "Print the completion script for a shell",
     [](arg_parser::Command& mode) {
         mode.arg(arg_parser::Arg::positional("shell").required().help("bash, zsh or fish"));
     },
     completion},
    {"man", "Write the manual pages into a directory",
     [](arg_parser::Command& mode) {
         mode.arg(arg_parser::Arg::positional("dir").required());
         with_manual_options(mode);
     },
     man},
    {"reference", "Print the Markdown reference, or write it into a file",
     [](arg_parser::Command& mode) {
         mode.arg(arg_parser::Arg::option("output", "output").value_name("FILE").help("Write it into FILE"));
     },
     reference},
    {"all", "Write the completion scripts and the manual pages, laid out as installed",
     [](arg_parser::Command& mode) {
         mode.arg(arg_parser::Arg::positional("dir").required());
         with_manual_options(mode);
     },
     all},
    {"coverage", "Print a grammar coverage document as a table, unreached elements first",
     [](arg_parser::Command& mode) {
         mode.arg(arg_parser::Arg::positional("file").required().help(
             "The document written under CHECK_GRAMMAR_COVERAGE"));
     },
     coverage},
};

arg_parser::Command own_grammar() {
    arg_parser::Command program("jay-docs");
    program.about("Write the documents of the `jay` command line from its definition")
        .subcommand_required()
        .help_when_empty();
    for (const Mode& mode : modes) {
        arg_parser::Command& sub = program.add_subcommand(mode.name);
        sub.about(mode.about);
        mode.define(sub);
    }
    return program;
}

int run(const std::vector<std::string>& arguments) {
    const arg_parser::Command program = own_grammar();
    arg_parser::ParseOutcome outcome = arg_parser::parse(program, arguments);
    if (auto* error = std::get_if<arg_parser::Error>(&outcome)) {
        const std::string text = error->render_for_person() + "\n";
        if (error->is_help()) {
            write_stdout(text);
            return written;
        }
        std::fputs(text.c_str(), stderr);
        return refused;
    }
    auto& matches = std::get<arg_parser::Matches>(outcome);
    auto [name, mode_matches] = *matches.take_subcommand();
    const arg_parser::Command jay = command_line::build_root_command();
    for (const Mode& mode : modes) {
        if (mode.name.view() == name) return mode.run(jay, mode_matches);
    }
    return refused;
}

}  // namespace

int main(int argc, char** argv) {
    platform::ignore_broken_pipe_signal();
    platform::use_binary_standard_streams();
    try {
        return run(platform::program_arguments(argc, argv));
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "jay-docs: %s\n", refusal.what());
        return refused;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "jay-docs: %s\n", failure.what());
        return failed;
    }
}
