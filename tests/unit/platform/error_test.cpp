/*
 * Checks the error types as plain values, without provoking a failing call. Errors are built from
 * errno codes or a Refusal and read back as text, call, path and code; Result and Status must then
 * carry either a success or such an Error.
 */
#include "platform/error.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace platform {
namespace {

// The users' messages carry system_text(), so it must stay word for word what strerror says.
TEST(Error, TextNamesTheCallThePathWhereThereIsOneAndTheSystemsWords) {
    struct Case {
        Error error;
        std::string text;
        std::string system_text;
    };
    const Case cases[] = {
        {Error("open", "/no/such/log", errno_code(ENOENT)),
         "open `/no/such/log`: " + std::string(std::strerror(ENOENT)), std::strerror(ENOENT)},
        {Error("write", errno_code(EPIPE)), "write: " + std::string(std::strerror(EPIPE)),
         std::strerror(EPIPE)},
        {Error("stat", "/dev/null", Refusal::not_regular_file), "stat `/dev/null`: not a regular file",
         "not a regular file"},
    };
    // text() puts the call and the quoted path before the system's words; with no path, as for
    // write, the colon follows the call directly.
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.text(), c.text);
        EXPECT_EQ(c.error.system_text(), c.system_text);
    }
}

TEST(Error, OnlyAShortageAsksToTryAgainLater) {
    EXPECT_TRUE(Error("pthread_create", errno_code(EAGAIN)).out_of_resources());
    EXPECT_FALSE(Error("pthread_create", errno_code(EINVAL)).out_of_resources());
    EXPECT_FALSE(Error("stat", "x", Refusal::not_regular_file).out_of_resources());
}

TEST(Result, HoldsTheValueOrTheErrorAndHandsOverAValueThatCannotBeCopied) {
    Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
    ASSERT_TRUE(made);
    // Calling value() on an rvalue moves the pointer out, since a unique_ptr cannot be copied.
    const std::unique_ptr<int> taken = std::move(made).value();
    EXPECT_EQ(*taken, 7);

    const Result<int> refused = Error("open", "p", errno_code(EACCES));
    ASSERT_FALSE(refused);
    EXPECT_STREQ(refused.error().call(), "open");
    EXPECT_EQ(refused.error().path(), "p");
    EXPECT_EQ(refused.error().code(), std::errc::permission_denied);

    // A default Status means success, and converting an Error to it makes a failure.
    EXPECT_TRUE(Status{});
    const Status failed = Error("write", errno_code(EBADF));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), std::errc::bad_file_descriptor);
}

}  // namespace
}  // namespace platform
