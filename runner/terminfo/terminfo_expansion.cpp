/*
 * Interprets a capability string as a small stack program and collects the bytes it produces. The
 * run loop copies plain characters to the output and hands each '%' to percent_code, which
 * dispatches on the next character. Parameters, constants and variables push values, operators
 * replace them with results, and %c and the printf-like codes pop them for output. The helpers
 * share one read position, one stack and one output buffer; a failure in any code makes the run
 * return nothing, even if some output was already collected. Conditions need no tree: the code
 * jumps forward over the part not wanted.
 */
#include "runner/terminfo/terminfo_expansion.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace runner::console {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}
bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}

// Arithmetic on the stack wraps as 32-bit values do, so no description can reach undefined
// behaviour through an overflow.
std::int32_t wrapped(std::int64_t value) {
    // Keeps the low 32 bits: 2147483647 + 1 arrives as 2147483648 and becomes -2147483648.
    return static_cast<std::int32_t>(value);
}

class Expansion {
public:
    Expansion(std::string_view capability, CapabilityParameters parameters)
        : code_(capability), parameters_(parameters) {}

    std::optional<std::string> run() {
        while (at_ < code_.size()) {
            const char c = code_[at_++];
            const bool done = c == '%' ? percent_code() : append(std::string_view(&c, 1));
            if (!done) return std::nullopt;
        }
        return std::move(out_);
    }

private:
    bool percent_code() {
        if (at_ >= code_.size()) return false;
        const char c = code_[at_++];
        switch (c) {
            case '%':
                return append("%");
            case 'c':
                return character();
            case 'p':
                return parameter();
            case 'P':
                return store();
            case 'g':
                return recall();
            case '\'':
                return character_constant();
            case '{':
                return integer_constant();
            case 'i':
                return increment_first_two();
            case '?':
            // Neither mark does anything when reached in normal flow; %t and %e do the jumping.
            case ';':
                return true;
            case 't':
                return then_part();
            // Falling into %e means the then part before it has run, so the rest up to the
            // matching %; is passed over.
            case 'e':
                return skip_to_end_of_condition(false);
            case 's':
            case 'l':
                return false;  // they need a text parameter
            case '!':
            case '~':
                return unary(c);
            default:
                break;
        }
        // Operators are tested before formats, so '-' and '+' directly after '%' subtract and add.
        if (is_binary_operator(c)) return binary(c);
        // Steps back so that formatted sees this character again, as it may be a flag, a digit or
        // the conversion itself.
        --at_;
        return formatted();
    }

    bool push(std::int32_t value) {
        if (depth_ == stack_.size()) return false;
        stack_[depth_++] = value;
        return true;
    }

    std::optional<std::int32_t> pop() {
        if (depth_ == 0) return std::nullopt;
        return stack_[--depth_];
    }

    bool append(std::string_view text) {
        if (text.size() > max_expansion_size - out_.size()) return false;
        out_.append(text);
        return true;
    }

    std::optional<char> next() {
        if (at_ >= code_.size()) return std::nullopt;
        return code_[at_++];
    }

    bool character() {
        const auto value = pop();
        if (!value) return false;
        // Only the low byte is output: 321 gives 65, the letter A in ASCII.
        const char byte = static_cast<char>(static_cast<unsigned char>(*value));
        return append(std::string_view(&byte, 1));
    }

    // %p1 reads index 0 and %p9 index 8; '0' is refused, since it would index before the array.
    bool parameter() {
        const auto digit = next();
        if (!digit || *digit < '1' || *digit > '9') return false;
        return push(parameters_[static_cast<std::size_t>(*digit - '1')]);
    }

    std::int32_t* variable(std::optional<char> name) {
        if (name && is_lower(*name)) return &dynamic_variables_[static_cast<std::size_t>(*name - 'a')];
        if (name && is_upper(*name)) return &static_variables_[static_cast<std::size_t>(*name - 'A')];
        return nullptr;
    }

    bool store() {
        std::int32_t* target = variable(next());
        const auto value = pop();
        if (target == nullptr || !value) return false;
        *target = *value;
        return true;
    }

    bool recall() {
        const std::int32_t* source = variable(next());
        return source != nullptr && push(*source);
    }

    bool character_constant() {
        const auto value = next();
        const auto close = next();
        if (!value || close != '\'') return false;
        return push(static_cast<unsigned char>(*value));
    }

    bool integer_constant() {
        std::int64_t value = 0;
        bool any_digit = false;
        while (at_ < code_.size() && is_digit(code_[at_])) {
            value = value * 10 + (code_[at_++] - '0');
            // Testing after each digit keeps `value` far from the 64-bit limit; 2147483647 passes,
            // 2147483648 is refused.
            if (value > std::numeric_limits<std::int32_t>::max()) return false;
            any_digit = true;
        }
        return any_digit && next() == '}' && push(static_cast<std::int32_t>(value));
    }

    // Changes this expansion's own copy, so later %p1 and %p2 see the raised values while those
    // already pushed stay as they were. Parameters 4 and 9 then read as 5 and 10.
    bool increment_first_two() {
        parameters_[0] = wrapped(std::int64_t{parameters_[0]} + 1);
        parameters_[1] = wrapped(std::int64_t{parameters_[1]} + 1);
        return true;
    }

    static bool is_binary_operator(char c) {
        return std::string_view("+-*/m&|^=<>AO").find(c) != std::string_view::npos;
    }

    bool unary(char op) {
        const auto value = pop();
        if (!value) return false;
        // '!' turns 0 into 1 and anything else into 0; '~' flips the bits, so 5 becomes -6.
        return push(op == '!' ? std::int32_t{*value == 0} : ~*value);
    }

    bool binary(char op) {
        // The operand pushed last is the right one: %{7}%{2}%- gives 7 - 2 = 5.
        const auto right = pop();
        const auto left = pop();
        if (!right || !left) return false;
        // Any product of two 32-bit values fits in 64 bits, and so does -2147483648 / -1, which is
        // then wrapped back to -2147483648.
        const std::int64_t x = *left, y = *right;
        switch (op) {
            case '+':
                return push(wrapped(x + y));
            case '-':
                return push(wrapped(x - y));
            case '*':
                return push(wrapped(x * y));
            case '/':
                return push(y == 0 ? 0 : wrapped(x / y));  // no number divides by zero
            case 'm':
                return push(y == 0 ? 0 : wrapped(x % y));
            case '&':
                return push(wrapped(x & y));
            case '|':
                return push(wrapped(x | y));
            case '^':
                return push(wrapped(x ^ y));
            case '=':
                return push(x == y);
            case '<':
                return push(x < y);
            case '>':
                return push(x > y);
            case 'A':
                return push(x != 0 && y != 0);
            default:
                return push(x != 0 || y != 0);  // 'O'
        }
    }

    // %t with a false condition goes on after the matching %e or %;, %e reached from a then
    // part after the matching %;. Conditions nest, so inner %? ... %; pairs are passed whole.
    bool then_part() {
        const auto condition = pop();
        if (!condition) return false;
        return *condition != 0 || skip_to_end_of_condition(true);
    }

    // Moves the read position past the wanted mark without carrying anything out. For
    // %?%p1%tA%eB%; with 0 it stops after %e and B is output; with 1, A is output and %e then
    // skips past %;.
    bool skip_to_end_of_condition(bool stop_at_else) {
        std::size_t level = 0;
        while (at_ < code_.size()) {
            if (code_[at_++] != '%') continue;
            if (at_ >= code_.size()) return false;
            // Taking both characters of a code together keeps %% from being misread: in %%; the
            // second '%' does not start a %;.
            const char c = code_[at_++];
            if (c == '?') {
                ++level;
            } else if (c == ';') {
                if (level == 0) return true;
                --level;
            } else if (c == 'e' && level == 0 && stop_at_else) {
                return true;
            }
        }
        return true;  // an unclosed condition ends with the capability
    }

    // %[[:]flags][width[.precision]][doxX]: flags are '#' and ' ', and after ':' also '-' and
    // '+', which would otherwise be the operators.
    bool formatted() {
        // The printf format is rebuilt from accepted characters only and ends in exactly one
        // conversion, matching the single argument passed. The ':' is not copied, as printf does
        // not know it.
        std::string format = "%";
        const bool colon = at_ < code_.size() && code_[at_] == ':';
        if (colon) ++at_;
        const std::string_view flags = colon ? "-+# " : "# ";
        while (at_ < code_.size() && flags.find(code_[at_]) != std::string_view::npos) format += code_[at_++];
        // A leading zero is taken as a digit here: %03d gives width 3 and keeps 03 in the format.
        const auto width = digits(format);
        if (!width) return false;
        std::size_t precision = 0;
        if (at_ < code_.size() && code_[at_] == '.') {
            format += code_[at_++];
            const auto given = digits(format);
            if (!given) return false;
            precision = *given;
        }
        const auto conversion = next();
        if (!conversion || std::string_view("doxX").find(*conversion) == std::string_view::npos) return false;
        format += *conversion;
        const auto value = pop();
        if (!value) return false;
        return append(printed(format, *conversion, *value, *width + precision));
    }

    // Digits of a width or precision, copied into `format`; over max_expansion_size they could
    // only ask for more output than is allowed.
    std::optional<std::size_t> digits(std::string& format) {
        std::size_t value = 0;
        while (at_ < code_.size() && is_digit(code_[at_])) {
            value = value * 10 + static_cast<std::size_t>(code_[at_] - '0');
            if (value > max_expansion_size) return std::nullopt;
            format += code_[at_++];
        }
        return value;
    }

    static std::string printed(const std::string& format, char conversion, std::int32_t value,
                               std::size_t room) {
        // Width and precision are at most 4096 each, so the buffer never exceeds 8224 bytes.
        std::string text(room + 32, '\0');  // sign, prefix and the digits of any 32-bit value
        // %d reads an int while the other three read an unsigned, so -1 prints as ffffffff with x.
        const int length = conversion == 'd' ? std::snprintf(text.data(), text.size(), format.c_str(), value)
                                             : std::snprintf(text.data(), text.size(), format.c_str(),
                                                             static_cast<unsigned>(value));
        // snprintf returns the length without its closing NUL, so the resize also cuts the unused
        // rest; a failure gives an empty text.
        text.resize(length > 0 ? std::min(static_cast<std::size_t>(length), text.size() - 1) : 0);
        return text;
    }

    std::string_view code_;
    std::size_t at_ = 0;
    CapabilityParameters parameters_;
    std::array<std::int32_t, max_expansion_stack> stack_{};
    std::size_t depth_ = 0;
    std::array<std::int32_t, 26> dynamic_variables_{};
    std::array<std::int32_t, 26> static_variables_{};
    std::string out_;
};

}  // namespace

std::optional<std::string> expand_capability(std::string_view capability, CapabilityParameters parameters) {
    return Expansion(capability, parameters).run();
}

}  // namespace runner::console
