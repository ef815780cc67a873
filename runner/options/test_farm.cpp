/*
 * Reads the variables a test farm sets and puts what they ask for into the run settings. The shard
 * pair comes first and is checked as a unit, then the output files, then the filter. A bad value
 * leaves as a thrown Failure, so settings written before that point keep their new values.
 */
#include "runner/options/test_farm.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "runner/core/failure_location.hpp"
#include "runner/options/environment_table.hpp"
#include "runner/options/variable_errors.hpp"
#include "text/decimal.hpp"
#include "text/utf8.hpp"

namespace runner {
namespace {

using enum ReadMoment;
using enum VariableRule;

constexpr std::string_view total_shards = variable_name<Variable::TotalShards, SettingsDone, ShardCount>();
constexpr std::string_view shard_index = variable_name<Variable::ShardIndex, SettingsDone, ShardPosition>();

std::uint64_t total_of(const std::string& value) {
    // Zero ends in the same refusal as text that gives no number, so a returned total is at least
    // 1.
    if (const auto total = text::read_decimal(value).value; total && *total > 0) return *total;
    throw Failure(variable_errors::not_positive(total_shards, value), runner_location());
}

std::uint64_t index_of(const std::string& value, std::uint64_t total) {
    // Positions count from zero: with a total of 3, the values 0, 1 and 2 pass and 3 is refused.
    if (const auto index = text::read_decimal(value).value; index && *index < total) return *index;
    throw Failure(variable_errors::shard_index_beyond(shard_index, value, total_shards, total),
                  runner_location());
}

// Both variables or neither: half a shard would run the wrong share without a word.
std::optional<Shard> read_shard(const EnvLookup& env) {
    const std::optional<std::string> total = env(total_shards);
    const std::optional<std::string> index = env(shard_index);
    if (!total && !index) return std::nullopt;
    if (!total || !index) {
        // The variable that is set goes first, so the message names the missing one second.
        throw Failure(total ? variable_errors::half_a_shard(total_shards, shard_index)
                            : variable_errors::half_a_shard(shard_index, total_shards),
                      runner_location());
    }
    Shard shard;
    shard.total = total_of(*total);
    // The index needs a checked total, both as its bound and for the range in its error text.
    shard.index = index_of(*index, shard.total);
    return shard;
}

}  // namespace

void read_test_farm_variables(const EnvLookup& env, RunSettings& settings) {
    settings.shard = read_shard(env);
    if (settings.shard) {
        // The status file is looked up only when a shard was read; without one the setting is left
        // alone.
        settings.shard_status_file = env(variable_name<Variable::ShardStatusFile, SettingsDone, Bytes>());
    }
    settings.junit_file = env(variable_name<Variable::JunitFile, SettingsDone, Bytes>());
    settings.premature_exit_file = env(variable_name<Variable::PrematureExitFile, SettingsDone, Bytes>());
    constexpr std::string_view filter_name = variable_name<Variable::FarmFilter, SettingsDone, StrictText>();
    if (std::optional<std::string> filter = env(filter_name)) {
        // Checked before the move below, since the error text still needs the value.
        if (!text::is_valid_utf8(*filter)) {
            throw Failure(variable_errors::not_utf8(filter_name, *filter), runner_location());
        }
        settings.filters.push_back(std::move(*filter));
    }
}

}  // namespace runner
