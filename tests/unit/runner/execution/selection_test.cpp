/*
 * Feeds one fixed registry and varying RunSettings to select_checks and compares the names that
 * remain. Filters, skips, exact matching and the should-fail and ignored switches are set by small
 * functions in a table, each applied to fresh settings. The registry is shared and const, and its
 * order is the order expected of every selection.
 */
#include "runner/execution/selection.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace runner {
namespace {

CheckDescriptor named(std::string_view name, bool ignore = false,
                      ShouldFailMode should_fail = ShouldFailMode::No) {
    CheckDescriptor check;
    check.name = name;
    check.ignore = ignore;
    check.should_fail.mode = should_fail;
    return check;
}

// Each name is there for a reason: several share a substring, parse_send is both a whole name and
// the start of another, shaky is the only ignored check and must_fail the only one expected to
// fail.
const CheckDescriptor registry[] = {
    named("parse_deliver_alias"), named("parse_live_list"), named("parse_send"),
    named("parse_send_deferred"), named("shaky", true),     named("must_fail", false, ShouldFailMode::Yes),
};

struct Case {
    const char* what;
    std::function<void(RunSettings&)> set;
    std::vector<std::string> kept;
};

std::vector<std::string> names_of(const Selection& selection) {
    std::vector<std::string> names;
    for (const CheckDescriptor* check : selection.checks) names.emplace_back(check->name);
    return names;
}

TEST(SelectChecks, FiltersSkipsAndFlagsKeepRegistryOrder) {
    // shaky is in the list because an ignored check is still selected by default; it only keeps
    // its flag.
    const std::vector<std::string> all{"parse_deliver_alias", "parse_live_list", "parse_send",
                                       "parse_send_deferred", "shaky",           "must_fail"};
    // The skip \"li\" hits deliver and alias as well as live and list, so of the four parse names
    // two remain. With exact set, \"li\" equals no whole name and drops nothing. The filter \"a\"
    // matches all six names, so must_fail goes missing through exclude_should_fail alone. Several
    // filters are joined by \"or\", and their own order does not affect the result.
    const Case cases[] = {
        {"everything", [](RunSettings&) {}, all},
        {"substring filter",
         [](RunSettings& s) { s.filters = {"send"}; },
         {"parse_send", "parse_send_deferred"}},
        {"exact filter",
         [](RunSettings& s) {
             s.filters = {"parse_send"};
             s.exact = true;
         },
         {"parse_send"}},
        {"any filter",
         [](RunSettings& s) {
             s.filters = {"live", "alias"};
         },
         {"parse_deliver_alias", "parse_live_list"}},
        {"skip by substring drops deliver too",
         [](RunSettings& s) {
             s.filters = {"parse"};
             s.skip = {"li"};
         },
         {"parse_send", "parse_send_deferred"}},
        {"exact skip drops nothing partial",
         [](RunSettings& s) {
             s.skip = {"li"};
             s.exact = true;
         },
         all},
        {"case matters", [](RunSettings& s) { s.filters = {"SEND"}; }, {}},
        {"without should-fail",
         [](RunSettings& s) {
             s.filters = {"a"};
             s.exclude_should_fail = true;
         },
         {"parse_deliver_alias", "parse_live_list", "parse_send", "parse_send_deferred", "shaky"}},
        {"only ignored", [](RunSettings& s) { s.run_ignored = RunIgnored::Only; }, {"shaky"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunSettings settings;
        c.set(settings);
        const Selection selection = select_checks(registry, settings);
        EXPECT_EQ(names_of(selection), c.kept);
        // Whatever removed a check, it counts as filtered out: the \"send\" filter keeps 2 of 6,
        // which leaves 4.
        EXPECT_EQ(selection.filtered_out, std::size(registry) - c.kept.size());
    }
}

TEST(SelectChecks, IgnoredFlagClearedOnlyWhenAskedFor) {
    const auto shaky_ignored = [](RunIgnored mode) {
        RunSettings settings;
        settings.filters = {"shaky"};
        settings.run_ignored = mode;
        // The flag is read from what at() returns, since the const registry entry stays marked as
        // ignored whatever the mode.
        return select_checks(registry, settings).at(0).ignore;
    };
    EXPECT_TRUE(shaky_ignored(RunIgnored::No));
    EXPECT_FALSE(shaky_ignored(RunIgnored::Include));
    EXPECT_FALSE(shaky_ignored(RunIgnored::Only));
}

}  // namespace
}  // namespace runner
