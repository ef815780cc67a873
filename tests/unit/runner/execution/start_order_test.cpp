/*
 * Checks that the start order of a shuffled run can be reproduced. It first compares the hash with
 * known vectors, then the shuffle with fixed orders for given names and seeds, and last the choice
 * of the seed from the settings.
 */
#include "runner/execution/start_order.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace runner {
namespace {

std::string bytes_up_to(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

// The published SipHash-2-4 vectors: key 00..0f, message 00..(n-1). They cover the empty
// tail, a whole word with nothing left over, and the longest tail.
TEST(SipHash, MatchesThePublishedVectors) {
    // The key bytes 00 to 07 and 08 to 0f, each read as a little-endian word, which puts the
    // lowest byte at the right end.
    const std::uint64_t key0 = 0x0706050403020100ULL;
    const std::uint64_t key1 = 0x0f0e0d0c0b0a0908ULL;
    const struct {
        int length;
        std::uint64_t hash;
    } vectors[] = {
        {0, 0x726fdb47dd0e0e31ULL},
        {8, 0x93f5f5799a932462ULL},
        {15, 0xa129ca6149be45e5ULL},
        {63, 0x958a324ceb064572ULL},
    };
    for (const auto& [length, hash] : vectors) {
        SCOPED_TRACE(length);
        // 2 and 4 are the rounds per message word and at the end. Length 8 is one word with no
        // tail, 15 is one word and 7 bytes, and 63 is seven words and 7 bytes.
        EXPECT_EQ(siphash(bytes_up_to(length), key0, key1, 2, 4), hash);
    }
}

std::vector<std::string> shuffled_names(std::vector<std::string> names, std::uint64_t seed) {
    // Sized once up front and never grown, so the pointers collected below stay valid while
    // shuffle_checks reorders them.
    std::vector<CheckDescriptor> descriptors(names.size());
    std::vector<const CheckDescriptor*> checks;
    for (std::size_t i = 0; i < names.size(); ++i) {
        descriptors[i].name = names[i];
        checks.push_back(&descriptors[i]);
    }
    shuffle_checks(checks, seed);
    std::vector<std::string> order;
    for (const CheckDescriptor* check : checks) order.emplace_back(check->name);
    return order;
}

// Orders computed independently of this code for the same names and seeds.
TEST(ShuffleOrder, IsFixedBySeedAndNames) {
    const std::vector<std::string> names{"alpha", "beta", "delta", "gamma", "omega"};
    EXPECT_EQ(shuffled_names(names, 0),
              (std::vector<std::string>{"delta", "alpha", "beta", "gamma", "omega"}));
    EXPECT_EQ(shuffled_names(names, 42),
              (std::vector<std::string>{"alpha", "gamma", "beta", "delta", "omega"}));
    EXPECT_EQ(shuffled_names(names, UINT64_MAX),
              (std::vector<std::string>{"omega", "delta", "gamma", "beta", "alpha"}));
}

TEST(ShuffleOrder, EmptyAndSingleListsStayAsTheyAre) {
    EXPECT_TRUE(shuffled_names({}, 7).empty());
    EXPECT_EQ(shuffled_names({"only"}, 7), std::vector<std::string>{"only"});
}

TEST(ShuffleSeed, GivenSeedWinsAndNoShuffleMeansNoSeed) {
    RunSettings settings;
    EXPECT_EQ(shuffle_seed(settings), std::nullopt);
    settings.shuffle_seed = 9;
    EXPECT_EQ(shuffle_seed(settings), 9u);
    // A given seed would win over the switch, so it has to be cleared before shuffle alone can be
    // tried.
    settings.shuffle_seed.reset();
    settings.shuffle = true;
    // value_or(0) turns a missing seed into 0, so this one comparison rejects both no seed and a
    // seed of zero.
    EXPECT_GT(shuffle_seed(settings).value_or(0), 0u);
}

}  // namespace
}  // namespace runner
