#include "runner/core/output_sink.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace runner {
namespace {

// Each piece reaches the descriptor whole at the write, with nothing held back for later.
TEST(FdSink, HandsEachPieceToTheDescriptorAtOnce) {
    std::array<int, 2> pipe_ends{};
    ASSERT_EQ(::pipe(pipe_ends.data()), 0);
    ::fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK);
    FdSink out(pipe_ends[1]);
    char bytes[64] = {};
    EXPECT_EQ(::read(pipe_ends[0], bytes, sizeof bytes), -1) << "nothing written yet";
    EXPECT_FALSE(out.write("{\"type\": 1}\n"));
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(::read(pipe_ends[0], bytes, sizeof bytes))),
              "{\"type\": 1}\n");
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
}

// The message comes from the write that failed; once failed, later pieces give the same error.
TEST(FdSink, KeepsTheSystemsErrorText) {
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    FdSink out(full);
    const IoStatus first = out.write("lost");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->message, "No space left on device");
    const IoStatus later = out.write("also lost");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->message, "No space left on device");
    ::close(full);
}

}  // namespace
}  // namespace runner
