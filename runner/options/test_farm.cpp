#include "runner/options/test_farm.hpp"

#include <cstdint>
#include <string>

#include "runner/core/failure_location.hpp"
#include "text/decimal.hpp"
#include "text/utf8.hpp"

namespace runner {
namespace {

std::string shown(std::string_view name, const std::string& value) {
    return std::string(name) + " is `" + text::decode_lossy(value) + "`";
}

std::uint64_t total_shards(const std::string& value) {
    if (const auto total = text::read_decimal(value).value; total && *total > 0) return *total;
    throw Failure(shown(total_shards_variable, value) + ", should be a positive integer.", runner_location());
}

std::uint64_t shard_index(const std::string& value, std::uint64_t total) {
    if (const auto index = text::read_decimal(value).value; index && *index < total) return *index;
    throw Failure(shown(shard_index_variable, value) + ", should be a number from 0 to " +
                      std::to_string(total - 1) + " (" + std::string(total_shards_variable) + " is " +
                      std::to_string(total) + ").",
                  runner_location());
}

// Both variables or neither: half a shard would run the wrong share without a word.
std::optional<Shard> read_shard(const EnvLookup& env) {
    const std::optional<std::string> total = env(total_shards_variable);
    const std::optional<std::string> index = env(shard_index_variable);
    if (!total && !index) return std::nullopt;
    if (!total || !index) {
        const std::string_view set = total ? total_shards_variable : shard_index_variable;
        const std::string_view unset = total ? shard_index_variable : total_shards_variable;
        throw Failure(std::string(set) + " is set but " + std::string(unset) + " is not; a shard needs both.",
                      runner_location());
    }
    Shard shard;
    shard.total = total_shards(*total);
    shard.index = shard_index(*index, shard.total);
    return shard;
}

}  // namespace

void read_test_farm_variables(const EnvLookup& env, RunSettings& settings) {
    settings.shard = read_shard(env);
    if (settings.shard) settings.shard_status_file = env(shard_status_file_variable);
    settings.junit_file = env(junit_file_variable);
    settings.premature_exit_file = env(premature_exit_file_variable);
    if (std::optional<std::string> filter = env(farm_filter_variable)) {
        if (!text::is_valid_utf8(*filter)) {
            throw Failure(shown(farm_filter_variable, *filter) + ", should be valid UTF-8.",
                          runner_location());
        }
        settings.filters.push_back(std::move(*filter));
    }
}

}  // namespace runner
