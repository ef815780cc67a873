// The command-line grammar of `jay`, as data for the argument-parser engine; built afresh on
// every call.
#pragma once

#include <cstddef>

#include "arg_parser/arg_parser.hpp"

namespace command_line {

// The whole definition takes its lists from `arena` (the heap without one); the subcommands
// take them from the arena of the command they are added to.
arg_parser::Command build_root_command(arg_parser::DefinitionArena* arena = nullptr);
arg_parser::Command add_top_level_subcommands(arg_parser::Command root);
arg_parser::Command add_live_subcommands(arg_parser::Command live);

// The arena of one parse, on its stack: room for a root definition, so that building one takes
// nothing from the heap (what does not fit goes there).
class ParseArena {
public:
    ParseArena() = default;
    ParseArena(const ParseArena&) = delete;
    ParseArena& operator=(const ParseArena&) = delete;

    arg_parser::DefinitionArena* get() { return &arena_; }

private:
    static constexpr std::size_t room = 20 * 1024;  // the root definition takes about 16 KiB

    alignas(std::max_align_t) std::byte buffer_[room];
    arg_parser::DefinitionArena arena_{buffer_};
};

}  // namespace command_line
