/*
 * Gives the five special members of `Commands` their memberwise definitions, so that including
 * files need only the declarations.
 */
#include "command_line/model.hpp"

namespace command_line {

Commands::Commands(const Commands& other) = default;
Commands::Commands(Commands&& other) noexcept = default;
Commands& Commands::operator=(const Commands& other) = default;
Commands& Commands::operator=(Commands&& other) noexcept = default;
Commands::~Commands() = default;

}  // namespace command_line
