/*
 * Runs expand_capability over tables of capability strings, parameters and expected results. The
 * whole optional is compared, so an empty expansion and a refusal stay distinct. The rows go from
 * complete colour sequences through conditions, operators, variables and printf-style formats to
 * malformed input and the limits on stack and output.
 */
#include "runner/terminfo/terminfo_expansion.hpp"

#include <gtest/gtest.h>

namespace runner::console {
namespace {

struct Expansion {
    std::string capability;
    CapabilityParameters parameters;
    // std::nullopt means the capability must be refused; "" means it expands and writes nothing.
    std::optional<std::string> expected;
};

void expect_all(std::initializer_list<Expansion> rows) {
    for (const auto& [capability, parameters, expected] : rows) {
        // PrintToString shows the ESC bytes in escaped form. The trace names only the first two
        // parameters, though a row may set more.
        SCOPED_TRACE(::testing::PrintToString(capability) + " with " + std::to_string(parameters[0]) + ", " +
                     std::to_string(parameters[1]));
        EXPECT_EQ(expand_capability(capability, parameters), expected);
    }
}

// Three ranges: below 8 writes 3 and the number (1 gives 31), below 16 writes 9 and the number
// less 8 (9 gives 91), and the rest take the 38;5;n form.
const std::string xterm_setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";

TEST(CapabilityExpansion, ColourSequencesOfRealTerminals) {
    expect_all({
        {"\x1b[3%p1%dm", {2}, "\x1b[32m"},
        {xterm_setaf, {1}, "\x1b[31m"},
        {xterm_setaf, {9}, "\x1b[91m"},
        {xterm_setaf, {200}, "\x1b[38;5;200m"},
        {"\x1b[0%?%p6%t;1%;%?%p1%p3%|%t;7%;m", {0, 0, 1, 0, 0, 1}, "\x1b[0;1;7m"},
        {"\x1b(B\x1b[m", {}, "\x1b(B\x1b[m"},
        {"100%%", {}, "100%"},
    });
}

// A false condition must skip to its own %e, passing over a whole inner %?...%; on the way. For
// nested with {0, 1}, stopping at the inner %e would give B instead of C. In chain, a second test
// and %t after %e act as an else-if, and one %; closes it all.
TEST(CapabilityExpansion, ConditionsNestAndChain) {
    const std::string nested = "%?%p1%t%?%p2%tA%eB%;%eC%;.";
    const std::string chain = "%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%eother%;";
    expect_all({
        {nested, {1, 1}, "A."},
        {nested, {1, 0}, "B."},
        {nested, {0, 1}, "C."},
        {chain, {1}, "one"},
        {chain, {2}, "two"},
        {chain, {3}, "other"},
        {"%?%p1%t100%%;%;x", {0}, "x"},  // a skipped "%%" is a pair, so its ';' ends nothing
        {"%?%p1%t100%%;%;x", {1}, "100%;x"},
        {"%?%p1%tyes", {0}, ""},  // an unclosed condition ends with the capability
    });
}

// The operand pushed last is the right one: 7 and 3 give 7-3=4. Results wrap at 32 bits, also for
// the lowest int divided by -1, which plain C++ leaves undefined. %i adds 1 to the first two
// parameters only, so {0, 9, 0} prints 1;10;0.
TEST(CapabilityExpansion, OperatorsConstantsAndVariables) {
    expect_all({
        {"%p1%p2%+%d,%p1%p2%-%d,%p1%p2%*%d,%p1%p2%/%d,%p1%p2%m%d", {7, 3}, "10,4,21,2,1"},
        {"%p1%p2%/%d,%p1%p2%m%d", {7, 0}, "0,0"},  // no number divides by zero
        {"%{2147483647}%{1}%+%d", {}, "-2147483648"},
        {"%p1%p2%/%d", {-2147483647 - 1, -1}, "-2147483648"},
        {"%p1%p2%&%d,%p1%p2%|%d,%p1%p2%^%d,%p1%~%d", {12, 10}, "8,14,6,-13"},
        {"%p1%p2%=%d%p1%p2%<%d%p1%p2%>%d%p1%p2%A%d%p1%{0}%A%d%p1%{0}%O%d%{0}%{0}%O%d%p1%!%d%{0}%!%d",
         {3, 5},
         "010101001"},
        {"%'A'%c%{66}%c", {}, "AB"},
        {"%i%p1%d;%p2%d;%p3%d", {0, 9, 0}, "1;10;0"},
        {"%p1%Pa%p2%PZ%gZ%ga%-%d", {3, 10}, "7"},
        {"%gb%d%gB%d", {}, "00"},  // variables start at 0 in every expansion
    });
}

// The colon makes a following - or + a flag; without it, %- and %+ are the operators.
TEST(CapabilityExpansion, PrintfFormats) {
    expect_all({
        {"%p1%02d|%p1%3d|%p1%:-3d|%p1%.3d|%p1% d|%p1%:+d", {5}, "05|  5|5  |005| 5|+5"},
        {"%p1%x,%p1%X,%p1%o,%p1%#x,%p1%#o", {255}, "ff,FF,377,0xff,0377"},
        {"%p1%d", {-12}, "-12"},
    });
}

TEST(CapabilityExpansion, RefusesWhatItCannotCarryOut) {
    std::string thirty_two, thirty_three;
    // Each %p1 pushes one number and nothing pops it, so this fills the stack exactly, which must
    // still succeed; one more push must not.
    for (std::size_t i = 0; i < max_expansion_stack; ++i) thirty_two += "%p1";
    thirty_three = thirty_two + "%p1";
    expect_all({
        {"\x1b[3%p1%sm", {2}, std::nullopt},  // a number is no text
        {"%p1%l%d", {2}, std::nullopt},
        {"%d", {}, std::nullopt},  // nothing on the stack
        {"%p1%+", {}, std::nullopt},
        {"%t", {}, std::nullopt},
        {"%Pa", {}, std::nullopt},
        {"%c", {}, std::nullopt},
        {"%p0", {}, std::nullopt},
        {"%pa", {}, std::nullopt},
        {"%p", {}, std::nullopt},
        {"%", {}, std::nullopt},
        {"%z", {}, std::nullopt},
        {"%p1%:c", {}, std::nullopt},
        {"%{12", {}, std::nullopt},
        {"%{}", {}, std::nullopt},
        {"%{2147483648}%d", {}, std::nullopt},
        {"%'A", {}, std::nullopt},
        {"%g1", {}, std::nullopt},
        {"%p1%P#", {}, std::nullopt},
        {thirty_two, {}, ""},
        {thirty_three, {}, std::nullopt},
        {"%p1%5000d", {}, std::nullopt},
        {"%p1%4000d", {}, std::string(4000 - 1, ' ') + "0"},
        {"%p1%4000d%p1%100d", {}, std::nullopt},  // beyond the output limit
        {"%?%p1%t%", {1}, std::nullopt},
    });
}

}  // namespace
}  // namespace runner::console
