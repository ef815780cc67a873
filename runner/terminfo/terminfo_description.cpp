/*
 * Turns the bytes of a compiled terminfo entry into vectors that can be looked up by capability
 * position. A single FieldReader walks the input from front to back, so the sections must be read
 * in file order: header, names, booleans, a possible padding byte, numbers, string offsets, string
 * table. The header's counts decide how much each later step takes. The first step that fails ends
 * the parse with an empty result, so a partly filled description never reaches the caller.
 */
#include "runner/terminfo/terminfo_description.hpp"

namespace runner::console {
namespace {

// The leading zeros make these octal: 0432 is 282 and 01036 is 542, the values that the first
// header field is compared with.
constexpr int legacy_magic = 0432;
constexpr int extended_number_magic = 01036;
// Both marks are negative, which lets a plain sign test separate them from usable values.
constexpr std::int32_t absent = -1;
constexpr std::int32_t cancelled = -2;

// Little-endian fields taken from the front of the bytes; every read checks what is left, so
// no count or offset in the file can move it past the end.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : rest_(bytes) {}

    // Fails without consuming anything when fewer than `count` bytes are left; the returned view
    // points into the caller's bytes.
    std::optional<std::string_view> take(std::size_t count) {
        if (count > rest_.size()) return std::nullopt;
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }

    // Builds the value from the last byte down to the first: bytes 1A 01 give 0x01, then 0x011A,
    // which is 282.
    std::optional<std::int32_t> signed_field(std::size_t width) {
        const auto field = take(width);
        if (!field) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>((*field)[i]);
        // Narrowing to 16 bits restores the sign: FF FF is 65535 in `value` and becomes -1, the
        // absent mark.
        if (width == 2) return static_cast<std::int16_t>(value);
        return static_cast<std::int32_t>(value);
    }

    std::size_t consumed(std::string_view whole) const { return whole.size() - rest_.size(); }

private:
    std::string_view rest_;
};

struct Header {
    std::size_t number_width;
    std::size_t names_size;
    std::size_t boolean_count;
    std::size_t number_count;
    std::size_t string_count;
    std::size_t table_size;
};

std::optional<Header> read_header(FieldReader& reader) {
    std::int32_t fields[6];
    for (std::int32_t& field : fields) {
        const auto value = reader.signed_field(2);
        if (!value) return std::nullopt;
        field = *value;
    }
    if (fields[0] != legacy_magic && fields[0] != extended_number_magic) return std::nullopt;
    // A negative count must be refused here, because the cast to std::size_t below would turn it
    // into a huge one.
    for (int i = 1; i < 6; ++i) {
        if (fields[i] < 0) return std::nullopt;
    }
    const auto size = [&](int i) { return static_cast<std::size_t>(fields[i]); };
    return Header{fields[0] == legacy_magic ? 2u : 4u, size(1), size(2), size(3), size(4), size(5)};
}

// Takes the whole section, so the reader ends up at the booleans even if the NUL comes early. An
// empty list gives one empty name.
std::optional<std::vector<std::string>> read_names(FieldReader& reader, std::size_t size) {
    const auto section = reader.take(size);
    if (!section) return std::nullopt;
    const std::size_t end = section->find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    std::vector<std::string> names;
    std::string_view rest = section->substr(0, end);
    while (true) {
        const std::size_t bar = rest.find('|');
        names.emplace_back(rest.substr(0, bar));
        if (bar == std::string_view::npos) return names;
        rest.remove_prefix(bar + 1);
    }
}

// A number or a string offset holds a non-negative value or one of the two marks.
bool is_value_or_mark(std::int32_t field) {
    return field >= 0 || field == absent || field == cancelled;
}

std::optional<std::int32_t> present(std::int32_t field) {
    if (field < 0) return std::nullopt;
    return field;
}

// The string that starts at `offset` of the table and ends before a NUL inside the table.
std::optional<std::string_view> nul_terminated_at(std::string_view table, std::int32_t offset) {
    const auto start = static_cast<std::size_t>(offset);
    const std::size_t end = start < table.size() ? table.find('\0', start) : std::string_view::npos;
    if (end == std::string_view::npos) return std::nullopt;
    return table.substr(start, end - start);
}

}  // namespace

std::optional<std::int32_t> TerminfoDescription::number(NumberCapability capability) const {
    const auto index = static_cast<std::size_t>(capability);
    return index < numbers.size() ? numbers[index] : std::nullopt;
}

std::optional<std::string_view> TerminfoDescription::string(StringCapability capability) const {
    const auto index = static_cast<std::size_t>(capability);
    if (index >= strings.size() || !strings[index]) return std::nullopt;
    return *strings[index];
}

std::optional<TerminfoDescription> read_terminfo_description(std::string_view bytes) {
    if (bytes.size() > max_terminfo_size) return std::nullopt;
    FieldReader reader(bytes);
    const auto header = read_header(reader);
    if (!header) return std::nullopt;

    TerminfoDescription description;
    auto names = read_names(reader, header->names_size);
    const auto booleans = reader.take(header->boolean_count);
    if (!names || !booleans) return std::nullopt;
    description.names = std::move(*names);
    // Only the byte 1 counts as true; any other value reads as false.
    for (const char flag : *booleans) description.booleans.push_back(flag == 1);
    // Numbers start on an even byte of the file.
    if (reader.consumed(bytes) % 2 != 0 && !reader.take(1)) return std::nullopt;

    for (std::size_t i = 0; i < header->number_count; ++i) {
        const auto value = reader.signed_field(header->number_width);
        if (!value || !is_value_or_mark(*value)) return std::nullopt;
        // A marked entry still takes its place, so that a capability's position stays its index.
        description.numbers.push_back(present(*value));
    }
    // The offsets come before the table they point into, so they are kept until the table has been
    // taken.
    std::vector<std::int32_t> offsets;
    for (std::size_t i = 0; i < header->string_count; ++i) {
        const auto offset = reader.signed_field(2);
        if (!offset || !is_value_or_mark(*offset)) return std::nullopt;
        offsets.push_back(*offset);
    }
    const auto table = reader.take(header->table_size);
    if (!table) return std::nullopt;
    for (const std::int32_t offset : offsets) {
        if (offset < 0) {
            description.strings.emplace_back();
            continue;
        }
        const auto text = nul_terminated_at(*table, offset);
        if (!text) return std::nullopt;
        description.strings.emplace_back(std::string(*text));
    }
    return description;
}

}  // namespace runner::console
