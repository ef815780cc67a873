#include "runner/options/environment_table.hpp"

#include "runner/options/option_errors.hpp"

namespace runner {
namespace {

constexpr bool variable_ids_follow_rows() {
    for (std::size_t i = 0; i < variable_table.size(); ++i) {
        if (static_cast<std::size_t>(variable_table[i].id) != i) return false;
    }
    return true;
}
static_assert(variable_ids_follow_rows(), "variable_spec indexes the table by id");

constexpr bool names_unique_and_set() {
    for (std::size_t i = 0; i < variable_table.size(); ++i) {
        if (variable_table[i].name.empty()) return false;
        for (std::size_t j = i + 1; j < variable_table.size(); ++j) {
            if (variable_table[i].name == variable_table[j].name) return false;
        }
    }
    return true;
}
static_assert(names_unique_and_set(), "every variable has a name of its own");

// A rule or moment outside its enumeration would read a variable by no known rule, or never.
constexpr bool rules_and_moments_known() {
    for (const VariableSpec& variable : variable_table) {
        if (variable.rule < VariableRule::Switch || variable.rule > VariableRule::ByteCount) return false;
        if (variable.when < ReadMoment::EntryStart || variable.when > ReadMoment::RunWorkers) return false;
    }
    return true;
}
static_assert(rules_and_moments_known(), "every variable is read by a known rule at a known moment");

constexpr std::size_t rows_with(VariableRule rule, ReadMoment when) {
    std::size_t count = 0;
    for (const VariableSpec& variable : variable_table) {
        if (variable.rule == rule && variable.when == when) ++count;
    }
    return count;
}
// A shard is both variables or neither, read together.
static_assert(rows_with(VariableRule::ShardCount, ReadMoment::SettingsDone) == 1 &&
                  rows_with(VariableRule::ShardPosition, ReadMoment::SettingsDone) == 1,
              "the two shard variables are read together");

// The refusals of the unstable options tell the user which variable opens them.
static_assert(option_errors::unstable_ending.find(variable_spec(Variable::UnstableGate).name) !=
              std::string_view::npos);

}  // namespace
}  // namespace runner
