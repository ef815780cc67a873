/*
 * Sorts a word by its leading dashes, testing the exact "--" before words that merely start with
 * it.
 */
#include "text/word_shape.hpp"

namespace text {

WordShape classify_word(std::string_view word) {
    if (word == "--") return WordShape::EndOfOptions;
    if (word.starts_with("--")) return WordShape::LongOption;
    if (word.size() > 1 && word.front() == '-') return WordShape::ShortGroup;
    return WordShape::Plain;
}

}  // namespace text
