/*
 * Checks how command values and single fields turn into one-line text, and how rendering behaves
 * when its output fails. Two tests compare rendered() with tables of expected strings, one for
 * whole commands and bare values, one for texts that need escaping. The last takes rendered() as
 * its reference and sends the same command through render() into a sink that fails at a chosen
 * write, moving that point forward one write at a time.
 */
#include "command_line/rendering.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace command_line {
namespace {

namespace c = commands;

// Wraps a live subcommand in its two outer layers, so that a table row spells out just the inner
// one.
Commands live_command(LiveCommands command) {
    return Commands{c::Live{std::move(command)}};
}

// Shared by both tables. In the escaping test `actual` holds the raw input text, which is rendered
// inside the loop.
struct Case {
    std::string actual;
    std::string expected;
};

TEST(Rendering, WritesValuesInTheOneLineForm) {
    const Case cases[] = {
        {rendered(Commands{c::Whoami{}}), "Whoami"},
        {rendered(Commands{c::GsdSetup{}}), "GsdSetup"},
        {rendered(live_command({live::ListPsyches{}})), "Live { command: ListPsyches }"},
        {rendered(live_command({live::List{}})), "Live { command: List }"},
        {rendered(Commands{c::List{true}}), "List { online: true }"},
        {rendered(Commands{c::Setup{"testid", "listen"}}), R"(Setup { id: "testid", mode: "listen" })"},
        {rendered(Commands{c::Poll{"myid", "listen", false, false, false, 500, std::nullopt, std::nullopt}}),
         R"(Poll { id: "myid", mode: "listen", setup: false, live: false, psyche: false, timeout: 500, session_id: None, pulse_interval: None })"},
        {rendered(Commands{c::Send{"target", std::nullopt, std::nullopt, false}}),
         R"(Send { target: "target", from: None, reply_to: None, deferred: false })"},
        {rendered(Commands{c::Stop{"myid", false}}), R"(Stop { id: Some("myid"), all: false })"},
        {rendered(Commands{c::Stop{"", true}}), R"(Stop { id: Some(""), all: true })"},
        {rendered(live_command({live::Start{"waffle", 600}})),
         R"(Live { command: Start { id: "waffle", period: Some(600) } })"},
        {rendered(live_command({live::AmendSignoff{"quill", {"extra", "work", "done"}}})),
         R"(Live { command: AmendSignoff { self_id: "quill", message: ["extra", "work", "done"] } })"},
        {rendered(live_command({live::TimedPulse{"me", "10m", {}}})),
         R"(Live { command: TimedPulse { self_id: "me", time_spec: "10m", message: [] } })"},
        {rendered(live_command({live::Signoff{"myid", "text", "done"}})),
         R"(Live { command: Signoff { id: "myid", has_psyche: Some("text"), message: Some("done") } })"},
        {rendered(Commands{c::PsycheWrapper{"me", std::numeric_limits<std::uint64_t>::max(),
                                            std::numeric_limits<std::uint32_t>::max(), "main"}}),
         R"(PsycheWrapper { self_id: "me", period: 18446744073709551615, gen: 4294967295, session_name: "main" })"},
        {rendered(Commands{c::EchoCommune{"u", "s", "p"}}),
         R"(EchoCommune { session_uuid: "u", self_id: "s", psyche_id: "p" })"},
        // Field values on their own, as the equality messages show them.
        {rendered(std::string("")), R"("")"},
        {rendered(std::optional<std::string>()), "None"},
        {rendered(std::optional<std::string>("")), R"(Some(""))"},
        {rendered(std::optional<std::uint64_t>(0)), "Some(0)"},
        {rendered(std::uint64_t{0}), "0"},
        {rendered(std::vector<std::string>{}), "[]"},
        {rendered(true), "true"},
        // Literals on the expected side of a comparison: a string literal must not become `true`,
        // and a plain int must still render.
        {rendered("from"), R"("from")"},
        {rendered(500), "500"},
        {rendered(std::string_view("a b")), R"("a b")"},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
}

TEST(Rendering, EscapesTextsByTheTable) {
    // The NUL row passes its length, 6, because a string built from the bare literal would end
    // before the \0. The bell row is split in two literals because a hexadecimal escape takes in
    // the hexadecimal digits that follow, and the d and e of `del` would join \x07.
    const Case cases[] = {
        {"a\"b\\c\t", R"("a\"b\\c\t")"},
        {"it's", R"("it's")"},
        {std::string("x\ny\rz\0", 6), R"("x\ny\rz\0")"},
        {"bell\x07"
         "del\x7f",
         R"("bell\u{7}del\u{7f}")"},
        {"e\xcc\x81", R"("e\u{301}")"},                        // combining acute accent
        {"\xc2\xad\xc2\xa0", R"("\u{ad}\u{a0}")"},             // soft hyphen, no-break space
        {"\xe2\x80\xa8", R"("\u{2028}")"},                     // line separator
        {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},          // emoji stands as it is
        {"\xc3\xa9\xe2\x9c\x93", "\"\xc3\xa9\xe2\x9c\x93\""},  // é and ✓ stand as they are
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(rendered(text), expected);
        // The same text goes into a plain field and an optional one, so escaping must come out
        // alike directly and inside Some(...).
        EXPECT_EQ(rendered(Commands{c::Ring{text, text}}),
                  "Ring { target: " + expected + ", from: Some(" + expected + ") }");
    }
}

// Fails every write from the `fail_at`-th on (counting from 0) and records any write after that.
class FailingSink final : public TextSink {
public:
    explicit FailingSink(int fail_at) : fail_at_(fail_at) {}
    SinkStatus write(std::string_view piece) override {
        // The count goes up on failing calls too. With fail_at 2, the first two calls are stored,
        // and the third finds 2 < 2 false and fails without storing its piece.
        if (writes_++ < fail_at_) {
            text_.append(piece);
            return {};
        }
        // writes_ has already been raised here: the first failing call sees fail_at_ + 1 and
        // leaves the flag alone, while a further call sees a larger count and sets it.
        if (writes_ > fail_at_ + 1) wrote_after_failure_ = true;
        return SinkError{"disk full"};
    }
    const std::string& text() const { return text_; }
    bool wrote_after_failure() const { return wrote_after_failure_; }

private:
    int fail_at_;
    int writes_ = 0;
    bool wrote_after_failure_ = false;
    std::string text_;
};

TEST(Rendering, StopsAtTheFirstFailedWriteAndReportsIt) {
    const Commands value = live_command({live::ContextSave{"selfid", {"summary", "text"}}});
    const std::string whole = rendered(value);
    // The loop needs no upper bound: once fail_at reaches the number of writes that rendering
    // makes, nothing fails and the loop breaks.
    for (int fail_at = 0;; ++fail_at) {
        FailingSink sink(fail_at);
        const SinkStatus status = render(sink, value);
        // An empty status means success; a filled one holds the SinkError.
        if (!status) {
            EXPECT_EQ(sink.text(), whole);  // every write succeeded
            break;
        }
        SCOPED_TRACE(fail_at);
        EXPECT_EQ(status->message, "disk full");
        EXPECT_FALSE(sink.wrote_after_failure());
        EXPECT_TRUE(whole.starts_with(sink.text()));
    }
}

}  // namespace
}  // namespace command_line
