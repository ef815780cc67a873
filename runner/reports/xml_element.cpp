/*
 * Builds an element by appending to text_, which starts as "<name" and stays open for attributes
 * until the first content adds ">". finished() returns a closed copy and leaves the element
 * unchanged. A parent takes in that copy, so later changes to a child do not reach it.
 */
#include "runner/reports/xml_element.hpp"

#include "runner/reports/cdata.hpp"
#include "runner/reports/json_text.hpp"

namespace runner {

// text_ reads name_, which is initialised first because the class declares it first.
XmlElement::XmlElement(std::string_view name) : name_(name), text_("<" + name_) {}

XmlElement& XmlElement::attribute(std::string_view key, std::string_view value) {
    text_ += ' ';
    text_ += key;
    text_ += "=\"";
    text_ += xml_attribute(value);
    text_ += '"';
    return *this;
}

XmlElement& XmlElement::number(std::string_view key, std::uint64_t value) {
    return attribute(key, std::to_string(value));
}

XmlElement& XmlElement::seconds(std::string_view key, std::chrono::nanoseconds duration) {
    return attribute(key, decimal_seconds(duration));
}

XmlElement& XmlElement::space_before_tag_end() {
    // Only sets a flag, so it must come before the first child to affect ">".
    space_before_tag_end_ = true;
    return *this;
}

void XmlElement::close_start_tag() {
    if (start_tag_closed_) return;
    start_tag_closed_ = true;
    if (space_before_tag_end_) text_ += ' ';
    text_ += '>';
}

XmlElement& XmlElement::child(const XmlElement& element) {
    return content(element.finished());
}

XmlElement& XmlElement::content(std::string_view xml) {
    close_start_tag();
    text_ += xml;
    return *this;
}

XmlElement& XmlElement::cdata(std::string_view bytes) {
    return content(as_cdata(bytes));
}

std::string XmlElement::finished() const {
    if (!start_tag_closed_) return text_ + (space_before_tag_end_ ? " />" : "/>");
    return text_ + "</" + name_ + ">";
}

}  // namespace runner
