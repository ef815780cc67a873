// Whether a pipe's name marks it as the pseudo-terminal of an MSYS or Cygwin terminal, such as
// "\msys-1888ae32e00d56aa-pty0-to-master". A pure function of the name, so it is tested anywhere.
#pragma once

#include <string_view>

namespace platform {

constexpr bool is_msys_pty_pipe_name(std::u16string_view name) {
    const bool msys = name.find(u"msys-") != std::u16string_view::npos ||
                      name.find(u"cygwin-") != std::u16string_view::npos;
    return msys && name.find(u"-pty") != std::u16string_view::npos;
}

}  // namespace platform
