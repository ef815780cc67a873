#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "platform/pipe_name.hpp"
#include "platform/processors.hpp"
#include "platform/threads.hpp"
#include "platform/wide_text.hpp"
#include "text/utf8.hpp"

namespace platform {
namespace {

TEST(PipeName, MarksOnlyMsysAndCygwinPseudoTerminals) {
    struct Case {
        std::u16string_view name;
        bool terminal;
    };
    const Case cases[] = {
        {u"\\msys-1888ae32e00d56aa-pty0-to-master", true},
        {u"\\cygwin-e022582115c10879-pty3-from-master", true},
        {u"\\msys-1888ae32e00d56aa-pipe-0x12", false},  // an MSYS pipe, not a terminal
        {u"\\some-other-pty0", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_msys_pty_pipe_name(c.name), c.terminal) << std::string(c.name.begin(), c.name.end());
    }
}

TEST(WideText, RoundTripsEveryPlane) {
    const std::string text = "a\xC3\xA9\xE2\x9C\x93\xF0\x9F\x98\x80";  // a é ✓ 😀
    const std::u16string wide = utf16_from_utf8(text);
    EXPECT_EQ(wide, (std::u16string{u'a', 0x00E9, 0x2713, 0xD83D, 0xDE00}));
    EXPECT_EQ(utf8_from_utf16(wide), text);
}

// Invalid UTF-16 must arrive as invalid UTF-8 (so it is refused as on other systems), and a name
// read from the system must convert back to the same units, so that it opens the same file.
TEST(WideText, LoneSurrogatesKeepTheirThreeByteFormBothWays) {
    struct Case {
        std::u16string wide;
        std::string utf8;
    };
    const Case cases[] = {
        {{0xD800}, "\xED\xA0\x80"},  // a high one alone
        {{0xDFFF}, "\xED\xBF\xBF"},  // a low one alone
        {{u'a', 0xD800, u'b'},
         "a\xED\xA0\x80"
         "b"},                                                       // inside a word
        {{0xDC00, 0xD800, u'z'}, "\xED\xB0\x80\xED\xA0\x80z"},       // a low one before a high one
        {{0xD83D, 0xD83D, 0xDE00}, "\xED\xA0\xBD\xF0\x9F\x98\x80"},  // a high one, then a pair
        {{0xE9, 0xD800}, "\xC3\xA9\xED\xA0\x80"},                    // at the end, after é
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_from_utf16(c.wide), c.utf8) << ::testing::PrintToString(c.utf8);
        EXPECT_EQ(utf16_from_utf8(c.utf8), c.wide) << ::testing::PrintToString(c.utf8);
    }
    // Every UTF-8 check refuses the three-byte form.
    EXPECT_FALSE(text::is_valid_utf8(utf8_from_utf16(std::u16string{u'p', 0xD800, u'e'})));
}

TEST(WideText, OtherBrokenUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(utf16_from_utf8("x\xFFy"), (std::u16string{u'x', 0xFFFD, u'y'}));
    // A surrogate form cut short, in the middle and at the end: one U+FFFD per byte, as the lossy
    // decoding replaces it, never a unit taken from a partial form.
    EXPECT_EQ(utf16_from_utf8("\xED\xA0z"), (std::u16string{0xFFFD, 0xFFFD, u'z'}));
    EXPECT_EQ(utf16_from_utf8("\xED\xA0"), (std::u16string{0xFFFD, 0xFFFD}));
}

void record_id(void* out) {
    *static_cast<std::uint64_t*>(out) = current_thread_id();
}

TEST(Threads, StartedThreadRunsWithItsOwnIdAndIsJoined) {
    std::uint64_t seen = 0;
    const Result<ThreadHandle> started = start_thread(record_id, &seen, 1);  // raised to the system's minimum
    ASSERT_TRUE(started) << started.error().text();
    join_thread(*started);
    EXPECT_NE(seen, 0u);
    EXPECT_NE(seen, current_thread_id());
    EXPECT_GE(available_processors(), 1u);
}

void record_stack_place(void* out) {
    const int local = 0;
    *static_cast<std::uintptr_t*>(out) = reinterpret_cast<std::uintptr_t>(&local);
}

// A kept stack must never serve two live threads, and should serve the next one.
TEST(Threads, KeptStackServesTheNextThreadButNeverTwoAtOnce) {
    constexpr std::size_t size = 64 * 1024;
    const auto same_stack = [](std::uintptr_t a, std::uintptr_t b) { return (a > b ? a - b : b - a) < size; };
    ThreadStacks stacks;
    std::uintptr_t first = 0;
    std::uintptr_t second = 0;
    std::uintptr_t third = 0;
    const Result<ThreadHandle> one = start_thread(record_stack_place, &first, size, &stacks);
    const Result<ThreadHandle> two = start_thread(record_stack_place, &second, size, &stacks);
    ASSERT_TRUE(one && two);
    join_thread(*one, &stacks);
    join_thread(*two, &stacks);
    EXPECT_FALSE(same_stack(first, second));
    const Result<ThreadHandle> three = start_thread(record_stack_place, &third, size, &stacks);
    ASSERT_TRUE(three);
    join_thread(*three, &stacks);
#if !defined(_WIN32) && !defined(__SANITIZE_THREAD__)  // there the system makes every stack
    EXPECT_TRUE(same_stack(third, first) || same_stack(third, second));
#endif
}

}  // namespace
}  // namespace platform
