// What the `main` of a program with the `jay` command line needs: the command, or the help or
// the refusal already printed and the status to exit with.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "command_line/model.hpp"

namespace command_line {

inline constexpr int help_status = 0;           // help shown, on standard output
inline constexpr int output_failed_status = 1;  // an output could not be written, or a defect
inline constexpr int refused_status = 2;        // refused by the grammar, the message on standard error

struct ExitStatus {
    int value = help_status;
};

using MainOutcome = std::variant<Cli, ExitStatus>;

// Parses the arguments after the program name; messages name the program "jay" whatever its
// file is called. Help goes to standard output (status 0), a refusal to standard error
// (status 2); when that cannot be written, or the grammar and the model disagree (a defect), a
// line "TOOL: ..." on standard error says why (status 1). `arguments` are UTF-8; on Windows take
// them from the wide command line rather than `argv`.
[[nodiscard]] MainOutcome parse_main_arguments(std::span<const std::string> arguments,
                                               std::string_view tool = "jay");
[[nodiscard]] MainOutcome parse_main_arguments(int argc, const char* const* argv,
                                               std::string_view tool = "jay");

// Writes `text` and one final line break (unless it has one) in one write, flushed. False when
// it cannot, after saying why on standard error ("TOOL: cannot write the output: REASON"), unless
// standard error is the stream that failed.
[[nodiscard]] bool write_output_line(std::FILE* stream, std::string text, std::string_view tool);

}  // namespace command_line
