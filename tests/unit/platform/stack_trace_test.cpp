#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "platform/stack_trace.hpp"

namespace platform {
namespace {

// One call site for both reads, so that their frames can match one for one.
[[gnu::noinline]] std::vector<StackFrame> frames_here(const FramesSuffice& enough) {
    return stack_frames(enough);
}

bool same(const StackFrame& a, const StackFrame& b) {
    return a.address == b.address && a.function == b.function && a.file == b.file && a.line == b.line;
}

// Reading stops once the caller has enough, and what was read is what a whole read gives first.
TEST(StackFrames, ReadUntilEnoughIsThePrefixOfTheWholeRead) {
    const std::vector<StackFrame> whole = frames_here({});
    const std::vector<StackFrame> first =
        frames_here([](std::span<const StackFrame> frames) { return !frames.empty(); });
    ASSERT_GE(whole.size(), 2u);
    ASSERT_FALSE(first.empty());
    ASSERT_LE(first.size(), whole.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(same(first[i], whole[i])) << i;
#ifdef CLI_PARSE_HAVE_LIBBACKTRACE
    // Read with the program's debug information: the innermost frame is the helper above.
    EXPECT_LT(first.size(), whole.size());
    EXPECT_NE(first.front().function.find("frames_here"), std::string::npos) << first.front().function;
    EXPECT_TRUE(first.front().file.ends_with("stack_trace_test.cpp")) << first.front().file;
#endif
}

}  // namespace
}  // namespace platform
