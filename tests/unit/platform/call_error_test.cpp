/*
 * Checks what callers learn from a failed platform call: the call's name, the path it was given
 * and an error code. The early tests build Error, Result and Status values by hand and read them
 * back; the later ones provoke real failures through the log, marker, terminfo and write
 * functions, using a private temporary folder or a pipe.
 */
#include "platform/call_error.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/farm_files.hpp"
#include "platform/log_descriptor.hpp"
#include "platform/terminfo_file.hpp"
#include "platform/write_fully.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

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
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.text(), c.text);
        EXPECT_EQ(c.error.system_text(), c.system_text);
    }
}

// EAGAIN from pthread_create reports a lack of resources that may pass. EINVAL and a refusal do
// not describe a shortage, so waiting is no remedy.
TEST(Error, OnlyAShortageAsksToTryAgainLater) {
    EXPECT_TRUE(Error("pthread_create", errno_code(EAGAIN)).out_of_resources());
    EXPECT_FALSE(Error("pthread_create", errno_code(EINVAL)).out_of_resources());
    EXPECT_FALSE(Error("stat", "x", Refusal::not_regular_file).out_of_resources());
}

TEST(Result, HoldsTheValueOrTheErrorAndHandsOverAValueThatCannotBeCopied) {
    Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
    ASSERT_TRUE(made);
    // A unique_ptr can be moved but not copied, so value() is called on an rvalue to hand over
    // ownership.
    const std::unique_ptr<int> taken = std::move(made).value();
    EXPECT_EQ(*taken, 7);

    const Result<int> refused = Error("open", "p", errno_code(EACCES));
    ASSERT_FALSE(refused);
    EXPECT_STREQ(refused.error().call(), "open");
    EXPECT_EQ(refused.error().path(), "p");
    EXPECT_EQ(refused.error().code(), std::errc::permission_denied);

    EXPECT_TRUE(Status{});
    const Status failed = Error("write", errno_code(EBADF));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code(), std::errc::bad_file_descriptor);
}

// A private folder, removed with everything in it at the end of the test.
class Folder {
public:
    Folder() {
        // mkdtemp writes the final name over the six X's, so it needs a writable buffer rather
        // than a constant string.
        std::string pattern = (fs::temp_directory_path() / "error_test-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(root_); }
    std::string path(const std::string& name) const { return (root_ / name).string(); }

private:
    fs::path root_;
};

// Each way of failing reaches the caller as the call, the path it was given and the system's code.
TEST(Error, FailedCallsSayWhichCallFailedOnWhichPath) {
    const Folder folder;
    // The parent folder `missing` is never made, so even a call that would create the file fails
    // with ENOENT.
    const std::string missing = folder.path("missing/file");
    // The temporary stream closes at the end of the statement, so the 12 bytes are in the file
    // before it is read.
    std::ofstream(folder.path("large"), std::ios::binary) << "twelve bytes";

    const Result<int> log = create_log_file(missing);
    ASSERT_FALSE(log);
    EXPECT_STREQ(log.error().call(), "open");
    EXPECT_EQ(log.error().path(), missing);
    EXPECT_EQ(log.error().code(), std::errc::no_such_file_or_directory);

    const Status touched = touch_file(missing);
    ASSERT_FALSE(touched);
    EXPECT_EQ(touched.error().code(), std::errc::no_such_file_or_directory);

    const Result<PlacedMarker> marker = place_marker(folder.path(""));
    ASSERT_FALSE(marker);
    EXPECT_EQ(marker.error().code(), Refusal::not_regular_file);

    struct Case {
        std::string path;
        std::error_code code;
    };
    const Case terminfo_cases[] = {
        {missing, std::make_error_code(std::errc::no_such_file_or_directory)},
        {folder.path(""), Refusal::not_regular_file},
        {folder.path("large"), std::make_error_code(std::errc::file_too_large)},
    };
    for (const Case& c : terminfo_cases) {
        const Result<std::string> read = read_terminfo_file(c.path, 10);
        ASSERT_FALSE(read) << c.path;
        // The codes from make_error_code are in the generic category, which may differ from that
        // of a reported system error; comparing with a condition matches them by meaning.
        EXPECT_EQ(read.error().code(), c.code.default_error_condition()) << c.path;
        EXPECT_EQ(read.error().path(), c.path);
    }
    // The limit is inclusive: 12 bytes are refused at a limit of 10 and returned whole at 12.
    EXPECT_EQ(read_terminfo_file(folder.path("large"), 12).value(), "twelve bytes");
}

TEST(Error, AFailedWriteNamesTheWriteAndItsError) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const Status written = write_fully(ends[0], "x");  // the reading end
    ::close(ends[0]);
    ::close(ends[1]);
    // Checked after both ends are closed, because a failed ASSERT leaves the test at once and
    // would leave them open.
    ASSERT_FALSE(written);
    EXPECT_STREQ(written.error().call(), "write");
    EXPECT_EQ(written.error().code(), std::errc::bad_file_descriptor);
}

}  // namespace
}  // namespace platform
