// A record of results beside the report (the log file): one entry per finished or listed check,
// written as it comes.
#pragma once

#include <string_view>

#include "runner/core/report_formatter.hpp"

namespace runner {

class ResultLog {
public:
    virtual ~ResultLog() = default;
    [[nodiscard]] virtual IoStatus check_finished(const CompletedCheck& check) = 0;
    [[nodiscard]] virtual IoStatus check_listed(const CheckDescriptor& check, std::string_view kind_word) = 0;
};

}  // namespace runner
