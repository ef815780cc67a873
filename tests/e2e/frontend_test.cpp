// The front end example as a process: what its README promises of a closed output.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A write to a pipe nobody reads is a failure the program reports with status 1, not a
// SIGPIPE that ends it (status 141 in a shell).
TEST(Frontend, AClosedOutputPipeEndsWithStatusOne) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    ::close(pipe_ends[0]);  // the reader is gone before the program writes
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGPIPE, SIG_DFL);  // as a shell starts it, whatever this test program set
        ::dup2(pipe_ends[1], STDOUT_FILENO);
        ::execl(JAY_FRONTEND_BIN, JAY_FRONTEND_BIN, "send", "target", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe_ends[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
