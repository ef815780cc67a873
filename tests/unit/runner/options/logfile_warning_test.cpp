/*
 * Checks the text and the stream of the --logfile warning for each listed format, with and without
 * a listing. logfile_warning works from the settings alone and returns what to write and where, so
 * nothing has to be printed or captured here.
 */
#include "runner/options/logfile_warning.hpp"

#include <gtest/gtest.h>

namespace runner {
namespace {

TEST(LogfileWarning, NeverSpoilsTheReportThatFollows) {
    const std::string warning = "warning: `--logfile` is deprecated";
    const struct {
        OutputFormat format;
        bool list;
        std::string text;
        WarningStream stream;
    } cases[] = {
        // A console report begins with a line break of its own.
        {OutputFormat::Pretty, false, warning, WarningStream::StandardOutput},
        {OutputFormat::Terse, false, warning, WarningStream::StandardOutput},
        // A listing starts at once.
        {OutputFormat::Pretty, true, warning + "\n", WarningStream::StandardOutput},
        {OutputFormat::Terse, true, warning + "\n", WarningStream::StandardOutput},
        // JSON lines and an XML document must stay readable, listing or not.
        {OutputFormat::Json, false, warning + "\n", WarningStream::StandardError},
        {OutputFormat::Json, true, warning + "\n", WarningStream::StandardError},
        {OutputFormat::Junit, false, warning + "\n", WarningStream::StandardError},
        {OutputFormat::Junit, true, warning + "\n", WarningStream::StandardError},
    };
    for (const auto& [format, list, text, stream] : cases) {
        // Gives each case its own number: twice the format's value, plus one for a listing.
        SCOPED_TRACE(static_cast<int>(format) * 2 + list);
        RunSettings settings;
        settings.format = format;
        settings.list = list;
        // Any path would do: it switches the warning on but does not appear in its text.
        settings.logfile = "run.log";
        const std::optional<LogfileWarning> written = logfile_warning(settings);
        // Ends the test if there is no warning, since `written` is dereferenced next.
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(written->text, text);
        EXPECT_EQ(written->stream, stream);
    }
    // Default settings have no logfile, so there is nothing to warn about.
    EXPECT_FALSE(logfile_warning(RunSettings{}).has_value());
}

}  // namespace
}  // namespace runner
