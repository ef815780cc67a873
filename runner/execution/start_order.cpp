/*
 * Turns a seed and the list of chosen checks into a repeatable start order. The seed comes from
 * the settings or the clock; the names are hashed once, and that hash together with a running
 * state drives a swap-based shuffle in place. Every hash goes through the one SipHash routine with
 * bytes laid out little-endian, so the order does not depend on the machine's byte order.
 */
#include "runner/execution/start_order.hpp"

#include <bit>
#include <chrono>
#include <string>
#include <utility>

#include "runner/execution/failure_report.hpp"

namespace runner {

namespace {

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
    void absorb(std::uint64_t word, int rounds) {
        v3 ^= word;
        for (int i = 0; i < rounds; ++i) round();
        v0 ^= word;
    }
};

// `count` must be at most 8: a ninth byte would shift by 64, which is undefined. Zero bytes give
// 0.
std::uint64_t load_le(const unsigned char* bytes, std::size_t count) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < count; ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
    return word;
}

void append_le(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Depends on the order of the list as well as its names. The leading count and the 0xFF after each
// name keep lists apart whose joined text is equal, such as "ab", "c" and "a", "bc".
std::uint64_t names_hash(const std::vector<const CheckDescriptor*>& checks) {
    std::string bytes;
    append_le(bytes, checks.size());
    for (const CheckDescriptor* check : checks) {
        append_le(bytes, 2);
        bytes.append(check->name);
        bytes.push_back(static_cast<char>(0xFF));
        append_le(bytes, 0);
    }
    return shuffle_hash(bytes);
}

}  // namespace

std::uint64_t siphash(std::string_view bytes, std::uint64_t key0, std::uint64_t key1, int compression_rounds,
                      int finalization_rounds) {
    SipState state{key0 ^ 0x736f6d6570736575ULL, key1 ^ 0x646f72616e646f6dULL, key0 ^ 0x6c7967656e657261ULL,
                   key1 ^ 0x7465646279746573ULL};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t whole = bytes.size() / 8 * 8;
    for (std::size_t at = 0; at < whole; at += 8) {
        state.absorb(load_le(data + at, 8), compression_rounds);
    }
    // The 0 to 7 bytes left over, with the length modulo 256 in the top byte. For 11 bytes,
    // `whole` is 8, three bytes fill bits 0 to 23 and 11 sits in bits 56 to 63. A length divisible
    // by 8 still absorbs this word.
    const std::uint64_t last =
        load_le(data + whole, bytes.size() - whole) | (std::uint64_t{bytes.size() & 0xFF} << 56);
    state.absorb(last, compression_rounds);
    state.v2 ^= 0xFF;
    for (int i = 0; i < finalization_rounds; ++i) state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

std::uint64_t shuffle_hash(std::string_view bytes) {
    return siphash(bytes, 0, 0, 1, 3);
}

std::optional<std::uint64_t> shuffle_seed(const RunSettings& settings) {
    if (settings.shuffle_seed) return settings.shuffle_seed;
    if (!settings.shuffle) return std::nullopt;
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    if (since_epoch.count() < 0) {
        throw Failure("Failed to get system time: the clock reads before 1970-01-01 00:00:00 UTC",
                      runner_location());
    }
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
}

void shuffle_checks(std::vector<const CheckDescriptor*>& checks, std::uint64_t seed) {
    // Taken before the first swap, since swapping changes the order being hashed.
    const std::uint64_t names = names_hash(checks);
    std::uint64_t state = seed;
    const std::size_t count = checks.size();
    std::string block;
    for (std::size_t i = 0; i < count; ++i) {
        block.clear();
        append_le(block, state);
        append_le(block, names);
        state = shuffle_hash(block);
        // The divisor is at least 1, and j stays within [i, count): with 5 checks and i = 3, j is
        // 3 or 4. Positions before i are settled.
        const std::size_t j = i + static_cast<std::size_t>(state % (count - i));
        std::swap(checks[i], checks[j]);
    }
}

}  // namespace runner
