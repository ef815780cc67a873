// Arbitrary bytes as a grammar coverage document: the JSON reader reads or refuses it and the
// table prints or refuses it; nothing may crash, recurse without bound or leave a control
// character in the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "text/json.hpp"
#include "tools/coverage_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    (void)text::read_json(document);
    std::ostringstream out;
    std::ostringstream err;
    (void)tools::print_coverage_table(document, out, err);
    for (const char c : out.str()) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7F) std::abort();
    }
    return 0;
}
