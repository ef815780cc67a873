/*
 * Checks FdStream against real descriptors: text stays pending until a flush, and a failed write
 * leaves the system's message in error(). A pipe shows when bytes arrive, and /dev/full supplies
 * the failure.
 */
#include "runner/core/fd_stream.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace runner {
namespace {

// Nothing reaches the descriptor before a flush, and a flush hands everything over at once.
TEST(FdStream, WritesPendingBytesAtEachFlush) {
    std::array<int, 2> pipe_ends{};
    ASSERT_EQ(::pipe(pipe_ends.data()), 0);
    ::fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK);
    FdStream out(pipe_ends[1]);
    out << "{\"type\": " << 1 << "}\n";
    char bytes[64] = {};
    // The read end is non-blocking, so an empty pipe gives -1 at once instead of hanging the test.
    EXPECT_EQ(::read(pipe_ends[0], bytes, sizeof bytes), -1) << "still pending";
    out << std::flush;
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(::read(pipe_ends[0], bytes, sizeof bytes))),
              "{\"type\": 1}\n");
    EXPECT_FALSE(out.error());
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
}

TEST(FdStream, KeepsTheSystemsErrorText) {
    // On Linux this device opens normally but refuses writes as a full disk would, so the error
    // first appears at the flush.
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    FdStream out(full);
    out << "lost" << std::flush;
    EXPECT_TRUE(out.fail());
    ASSERT_TRUE(out.error());
    EXPECT_EQ(out.error()->message, "No space left on device");
    ::close(full);
}

}  // namespace
}  // namespace runner
