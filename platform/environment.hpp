// The process environment, read as bytes. Everything else receives the values as data.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of `name`, or nothing when it is unset. On Windows the wide value is converted to
// UTF-8, so that the bytes are the same as on other systems whatever the code page.
std::optional<std::string> environment_variable(std::string_view name);

}  // namespace platform
