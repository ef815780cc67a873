// One XML element as text, as the JUnit document writes it: <name key="value">children</name>.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace runner {

// The declaration that opens the document.
inline constexpr std::string_view xml_declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Places the angle brackets, the quotes and the end tag, and escapes every attribute value, so
// an element is only its attributes and children in order. Attributes come before any child.
class XmlElement {
public:
    explicit XmlElement(std::string_view name);

    XmlElement& attribute(std::string_view key, std::string_view value);
    XmlElement& number(std::string_view key, std::uint64_t value);
    // Decimal seconds (time="0.0015").
    XmlElement& seconds(std::string_view key, std::chrono::nanoseconds duration);
    // A space before the start tag's ">" or "/>", as some readers' documents have it.
    XmlElement& space_before_tag_end();

    // A finished child element, or text already made XML (CDATA sections); either closes the
    // start tag, so even empty text gives the element an end tag of its own.
    XmlElement& child(const XmlElement& element);
    XmlElement& content(std::string_view xml);
    // Captured output as CDATA, kept safe for the document.
    XmlElement& cdata(std::string_view bytes);

    // The element closed: "<name .../>" without children, otherwise "<name ...>...</name>".
    std::string finished() const;

private:
    void close_start_tag();

    std::string name_;
    std::string text_;
    bool space_before_tag_end_ = false;
    bool start_tag_closed_ = false;
};

}  // namespace runner
