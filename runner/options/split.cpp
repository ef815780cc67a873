/*
 * Sorts raw arguments into filters and, for each option, the values it was given with. run()
 * classifies one word at a time and passes options to long_option or short_group, which look them
 * up in the option table and use the kind to decide whether a value follows. The cursor next_ is
 * shared: taking a value from the next argument moves it, so run() does not see that word again.
 * Whether a value makes sense is not judged here.
 */
#include "runner/options/split.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "runner/options/option_errors.hpp"
#include "text/utf8.hpp"
#include "text/word_shape.hpp"

namespace runner {
namespace {

// Bytes of the character that starts at `text[0]`, so a non-ASCII letter is named whole.
std::size_t character_length(std::string_view text) {
    // `text` must not be empty, since front() is read.
    const auto lead = static_cast<unsigned char>(text.front());
    // A stray continuation byte counts as one.
    const std::size_t length = std::max<std::size_t>(text::utf8_sequence_length(lead), 1);
    // A character cut off at the end may announce more bytes than are left; the limit keeps the
    // caller's remove_prefix within the text.
    return std::min(length, text.size());
}

// Counts a character, not bytes: "--é" names one letter.
bool is_one_character(std::string_view name) {
    return !name.empty() && character_length(name) == name.size();
}

class Splitter {
public:
    explicit Splitter(std::span<const std::string> args) : args_(args) {}

    // After the end-of-options word everything is a filter, so in `-- --list` the word "--list" is
    // one. The result is moved out at the end, so a Splitter runs once.
    std::variant<SplitArguments, OptionError> run() {
        bool options_ended = false;
        for (next_ = 0; next_ < args_.size();) {
            const std::string& arg = args_[next_++];
            // A plain word is a filter: a lone "-" and the empty word too.
            const text::WordShape shape = options_ended ? text::WordShape::Plain : text::classify_word(arg);
            std::optional<OptionError> error;
            switch (shape) {
                case text::WordShape::Plain:
                    result_.filters.push_back(arg);
                    break;
                case text::WordShape::EndOfOptions:
                    options_ended = true;
                    break;
                case text::WordShape::LongOption:
                    error = long_option(std::string_view(arg).substr(2));
                    break;
                case text::WordShape::ShortGroup:
                    error = short_group(std::string_view(arg).substr(1));
                    break;
            }
            if (error) return *error;
        }
        // Checked after all words are read, so in `--quiet --quiet --bogus` the unknown option is
        // reported and not the repetition.
        if (auto error = repeated_option()) return *error;
        return std::move(result_);
    }

private:
    std::optional<OptionError> long_option(std::string_view text) {
        // Only the first '=' separates: "--skip=a=b" gives the value "a=b". "--logfile=" gives an
        // empty value, which is not the same as a missing one.
        const std::size_t equals = text.find('=');
        const std::string_view name = text.substr(0, equals);
        std::optional<std::string_view> inline_value;
        if (equals != std::string_view::npos) inline_value = text.substr(equals + 1);

        // A one-character name is looked up as a short letter, so "--h" means the same as "-h".
        const std::optional<OptionId> id =
            is_one_character(name) ? find_short_option(name) : find_long_option(name);
        if (!id) return option_errors::unrecognized(name);
        if (option_spec(*id).kind == OptionKind::Flag) {
            if (inline_value) return option_errors::takes_no_argument(name);
            // A flag is recorded with an empty value so that repeated_option can count it.
            record(*id, "");
            return std::nullopt;
        }
        if (inline_value) {
            record(*id, *inline_value);
            return std::nullopt;
        }
        return take_next_argument(*id, name);
    }

    // Flags may be joined: "-qh" records Quiet, then Help. An '=' has no special role here, so
    // "-X=a" gives the value "=a".
    std::optional<OptionError> short_group(std::string_view letters) {
        while (!letters.empty()) {
            const std::string_view letter = letters.substr(0, character_length(letters));
            letters.remove_prefix(letter.size());
            const std::optional<OptionId> id = find_short_option(letter);
            if (!id) return option_errors::unrecognized(letter);
            if (option_spec(*id).kind == OptionKind::Flag) {
                record(*id, "");
                continue;
            }
            // A value-taking letter swallows the rest of its group ("-Xunstable-options").
            if (!letters.empty()) {
                record(*id, letters);
                return std::nullopt;
            }
            return take_next_argument(*id, letter);
        }
        return std::nullopt;
    }

    // The next argument is the value whatever it looks like, so "--test-threads -1" reads "-1".
    std::optional<OptionError> take_next_argument(OptionId id, std::string_view name) {
        // run() has already stepped past the option, so next_ is the word after it, or the end.
        if (next_ >= args_.size()) return option_errors::argument_missing(name);
        record(id, args_[next_++]);
        return std::nullopt;
    }

    // Occurrences are counted by id, so "-q --quiet" is a repetition. With several repeated
    // options, the first in table order is named.
    std::optional<OptionError> repeated_option() const {
        for (const OptionSpec& option : option_table()) {
            if (option.kind != OptionKind::Repeatable && result_.values(option.id).size() > 1) {
                return option_errors::given_more_than_once(display_name(option));
            }
        }
        return std::nullopt;
    }

    void record(OptionId id, std::string_view value) {
        // Indexed by the id's value, as in option_spec; values of one option keep the order of the
        // command line.
        result_.occurrences[static_cast<std::size_t>(id)].emplace_back(value);
    }

    std::span<const std::string> args_;
    std::size_t next_ = 0;
    SplitArguments result_;
};

}  // namespace

std::variant<SplitArguments, OptionError> split_arguments(std::span<const std::string> args) {
    return Splitter(args).run();
}

}  // namespace runner
