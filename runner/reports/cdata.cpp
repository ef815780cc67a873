/*
 * Turns raw bytes into text that can stand in an XML document. Both as_cdata and xml_attribute
 * first pass their input through xml_safe_text, then apply their own escaping to the result. The
 * CDATA path cuts the text into lines, wraps each in a section and joins them with character
 * references.
 */
#include "runner/reports/cdata.hpp"

#include <vector>

#include "text/utf8.hpp"

namespace runner {
namespace {

bool allowed_in_xml(char32_t c) {
    if (c < 0x20) return c == U'\t' || c == U'\n' || c == U'\r';
    return c != 0xFFFE && c != 0xFFFF;  // surrogates cannot survive the UTF-8 decoding
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    std::string result;
    std::size_t start = 0;
    // The search resumes after each match in the source, so inserted text is not searched again.
    // `from` must not be empty, or the loop would never advance.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        result.append(text, start, at - start);
        result += to;
        start = at + from.size();
    }
    result.append(text, start);
    text = std::move(result);
}

std::string section_content(std::string_view line) {
    std::string content(line);
    // "a]]>b" ends up as one section holding "a]]" and a next one holding ">b". This must run
    // before the "<?" step, whose own inserted "]]>" would otherwise be split too.
    replace_all(content, "]]>", "]]]]><![CDATA[>");
    replace_all(content, "<?", "<]]><![CDATA[?");
    return content;
}

// The views point into `text`, which must outlive them. Text with n line breaks gives n + 1 lines,
// so empty text gives one empty line.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::string xml_safe_text(std::string_view bytes) {
    const std::string decoded = text::decode_lossy(bytes);
    std::string safe;
    safe.reserve(decoded.size());
    text::for_each_code_point(
        decoded, [&](char32_t c) { text::append_utf8(safe, allowed_in_xml(c) ? c : U'\uFFFD'); });
    return safe;
}

std::string as_cdata(std::string_view bytes) {
    const std::string safe = xml_safe_text(bytes);
    const std::vector<std::string_view> lines = lines_of(safe);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Added before the empty check below, so a dropped section still leaves its line break:
        // "a", "", "b" keeps both references between the two sections.
        if (i > 0) out += "&#xA;";
        const std::string content = section_content(lines[i]);
        // The first and last sections stay even when empty, as the document's readers expect.
        const bool outer = i == 0 || i + 1 == lines.size();
        if (content.empty() && !outer) continue;
        out += "<![CDATA[";
        out += content;
        out += "]]>";
    }
    return out;
}

std::string xml_attribute(std::string_view bytes) {
    const std::string safe = xml_safe_text(bytes);
    std::string out;
    out.reserve(safe.size());
    // Going byte by byte is enough: in UTF-8 the bytes of a multi-byte character are never ASCII.
    for (const char c : safe) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            // A parser turns a literal line break or tab in an attribute into a space; a reference
            // survives.
            case '\n':
                out += "&#xA;";
                break;
            case '\r':
                out += "&#xD;";
                break;
            case '\t':
                out += "&#x9;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace runner
