// Captured output and names made safe for the JUnit document.
#pragma once

#include <string>
#include <string_view>

namespace runner {

// Invalid UTF-8 and every character XML 1.0 forbids (most C0 controls, ESC among them,
// U+FFFE, U+FFFF) replaced by U+FFFD: a parser would otherwise reject the whole document.
std::string xml_safe_text(std::string_view bytes);

// The output as CDATA on one line: "]]>" and "<?" are split across sections and every line
// break is carried as "&#xA;" between sections. Only the empty sections that the line breaks
// themselves create are dropped, so output that holds "<![CDATA[" reads back unchanged.
std::string as_cdata(std::string_view bytes);

// An attribute value: XML's reserved characters and line breaks and tabs as references.
std::string xml_attribute(std::string_view bytes);

}  // namespace runner
