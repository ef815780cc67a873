// Matching an argument vector against a command, one level of subcommands at a time.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "arg_parser/arg_parser.hpp"
#include "arg_parser/coverage.hpp"
#include "arg_parser/help.hpp"
#include "arg_parser/positions.hpp"
#include "arg_parser/refusals.hpp"
#include "arg_parser/suggest.hpp"
#include "arg_parser/values.hpp"
#include "text/quoted.hpp"
#include "text/utf8.hpp"
#include "text/word_shape.hpp"

namespace arg_parser {

namespace {

using Step = std::optional<Error>;  // empty: carry on

// Cuts after the last slash or backslash, whatever the platform: "/usr/bin/jay" gives "jay". A
// name ending in a separator gives an empty string, which parse() replaces with the root command's
// name.
std::string file_name_part(std::string_view program) {
    const auto slash = program.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? program : program.substr(slash + 1));
}

// The words after one command's name, matched against that command; a subcommand's words
// go to a matcher of their own.
class CommandMatcher {
public:
    // `coverage`, when given, records what this command's words reach under `element_path`, the
    // command's names from the root (the shown path starts with the program's file name instead).
    CommandMatcher(const Command& command, std::string path, std::span<const std::string> words,
                   Coverage* coverage = nullptr, std::string element_path = {})
        : command_(command),
          path_(std::move(path)),
          words_(words),
          coverage_(coverage),
          element_path_(std::move(element_path)),
          occurrences_(command.args().size(), 0),
          positionals_(command) {}

    // Reads each word once, from left to right. next_ moves past a word before it is interpreted,
    // so an option can take its values from the words after it and the loop resumes behind them.
    // matches_ is moved out at the end, so a matcher serves for one run.
    ParseOutcome run() {
        // Tested before the required arguments are, so a bare command shows its help rather than a
        // list of what is missing. A subcommand's matcher makes the same test on the words after
        // its own name.
        if (words_.empty() && command_.is_help_when_empty()) {
            return fail(ErrorKind::HelpWhenEmpty, refusals::help_when_empty(path_));
        }
        while (next_ < words_.size()) {
            const std::string_view word = words_[next_++];
            // Comes before any classification, so that the lookups and the other refusals below
            // work on valid text.
            if (Step bad = check_utf8(word)) return std::move(*bad);
            // After "--", or once a trailing list has its first value, the word's shape no longer
            // counts: "-x", "--help" and a subcommand's name are all plain values from there on.
            if (!options_ended_ && !positionals_.trailing_started()) {
                switch (text::classify_word(word)) {
                    case text::WordShape::EndOfOptions:
                        // The first "--" is dropped, not stored. A second one no longer gets here
                        // and becomes a positional value.
                        options_ended_ = true;
                        continue;
                    case text::WordShape::LongOption:
                        if (Step error = long_option(word)) return std::move(*error);
                        continue;
                    case text::WordShape::ShortGroup:
                        if (Step error = short_group(word)) return std::move(*error);
                        continue;
                    case text::WordShape::Plain: {
                        // Asked before the positionals are, so a subcommand's name wins even while
                        // a positional still has room. Such a word can be given as a value after
                        // "--".
                        const positions::PlainWord plain = positions::read_plain(command_, word);
                        if (plain.subcommand) return descend(*plain.subcommand, word);
                        if (plain.help_subcommand) return help_subcommand();
                        // Leaves only the switch: the word goes on to positional() below.
                        break;
                    }
                }
            }
            if (Step error = positional(word)) return std::move(*error);
        }
        if (Step error = finish_own_arguments()) return std::move(*error);
        // Reached only when no subcommand was named, since descend() returns from inside the loop.
        // A missing argument of this command is therefore reported before a missing subcommand.
        if (command_.is_subcommand_required()) {
            return fail(ErrorKind::MissingSubcommand, refusals::missing_subcommand(path_));
        }
        return std::move(matches_);
    }

private:
    // Help wins over a refusal met before it, so --help works whatever else is on the line.
    Error refuse(Error bare) const {
        // The look ahead starts at next_, so the refused word must already have been passed. With
        // "--bogus --help" the unknown option is met first, yet the help is what comes back. An
        // error that already asks for help skips the search.
        if (bare.kind() != ErrorKind::HelpRequested && help_flag_follows()) {
            return Error(ErrorKind::HelpRequested, refusals::help_requested(path_))
                .formatted_at(command_, path_);
        }
        return std::move(bare).formatted_at(command_, path_);
    }

    Error fail(ErrorKind kind, std::string message) const { return refuse(Error(kind, std::move(message))); }

    // Only this command's own words count: not a list's values, nor what follows "--" or a
    // subcommand's name.
    bool help_flag_follows() const {
        // While descending_ is set, the words left are the subcommand's, and a "--help" among them
        // must not turn this command's refusal into its own help.
        if (options_ended_ || positionals_.trailing_started() || descending_) return false;
        // Words are compared whole and not parsed as options with values, so "-h" counts here but
        // an "h" inside a group such as "-vh" does not.
        for (std::size_t i = next_; i < words_.size(); ++i) {
            const std::string_view word = words_[i];
            if (word == "--" || command_.find_subcommand(word)) return false;
            if (word == "--help" && is_help_long(command_, "help")) return true;
            if (word == "-h" && is_help_short(command_, 'h')) return true;
        }
        return false;
    }

    Step check_utf8(std::string_view word) const {
        if (text::is_valid_utf8(word)) return std::nullopt;
        return fail(ErrorKind::InvalidUtf8, refusals::invalid_utf8(word));
    }

    // --- options ---

    Step long_option(std::string_view word) {
        const positions::LongWord option = positions::read_long(command_, word);
        if (option.meaning == positions::Meaning::Help) return help_flag("--help", option.value);
        if (option.meaning == positions::Meaning::Unknown) {
            // Leaves out the value: "--colour=red" is shown as "--colour", 2 characters for the
            // dashes and 6 for the name.
            const std::string_view spelled = word.substr(0, 2 + option.name.size());
            // Owns the dashed spellings, because did_you_mean() takes views. They have to live
            // until the hint has been built in the return statement.
            std::vector<std::string> near;
            for (const std::string_view name :
                 suggest::near_names(option.name, suggest::long_names(command_)))
                near.push_back("--" + std::string(name));
            return refuse(Error(ErrorKind::UnknownArgument, refusals::no_option(path_, text::quoted(spelled)))
                              .with_hint(refusals::did_you_mean({near.begin(), near.end()})));
        }
        const Arg* arg = option.arg;
        // Recorded before the value is read, so the spelling counts as reached even when the
        // occurrence is then refused.
        if (coverage_) coverage_->argument(element_path_, *arg, Spelling::Long);
        return occurrence(*arg, option.value);
    }

    // "-a", "-ab" (flags together), "-mv", "-m=v", "-m v".
    Step short_group(std::string_view word) {
        // Starts at 1 to skip the dash. With flags v and x and an option m that takes a value,
        // "-vxm5" counts v, then x, then hands "5" to m and stops. Flags read before a refusal
        // have already been stored, but the error is returned in place of the matches.
        for (std::size_t pos = 1; pos < word.size(); ++pos) {
            const positions::ShortLetter read = positions::read_short_letter(command_, word, pos);
            if (read.meaning == positions::Meaning::Help) return help_flag("-h", read.attached);
            if (read.meaning == positions::Meaning::Unknown) return unknown_option(unknown_short(word, pos));
            const Arg* arg = read.arg;
            if (coverage_) coverage_->argument(element_path_, *arg, Spelling::Short);
            // The attached value may be absent here: for "-m" alone, occurrence() fetches the
            // value from the following words. For a flag written "-v=1" it is present, and
            // occurrence() refuses it.
            if (read.ends_group) return occurrence(*arg, read.attached);
            if (Step error = occurrence(*arg, std::nullopt)) return error;
        }
        return std::nullopt;
    }

    Step unknown_option(const std::string& shown) const {
        return fail(ErrorKind::UnknownArgument, refusals::no_option(path_, shown));
    }

    // The one letter when it can be shown alone, else the whole word.
    static std::string unknown_short(std::string_view word, std::size_t pos) {
        // In "-vq" with q unknown, q is named along with its group. A byte outside printable ASCII
        // may be one part of a longer UTF-8 character and would be broken text by itself, so the
        // whole word is shown instead. The test holds whether char is signed or not.
        const char letter = word[pos];
        const bool printable = letter > ' ' && letter < 0x7F;
        if (pos == 1 || !printable) return text::quoted(word);
        return refusals::unknown_short_in_group(letter, word);
    }

    Step help_flag(std::string_view spelled, std::optional<std::string_view> attached) const {
        // Help takes no value, so "--help=x" is refused like any flag given one. That refusal
        // still goes through refuse(), where a later plain "--help" wins.
        if (attached) return given_to_flag(spelled, *attached);
        return fail(ErrorKind::HelpRequested, refusals::help_requested(path_));
    }

    Step given_to_flag(std::string_view flag, std::string_view value) const {
        return fail(ErrorKind::UnexpectedValue, refusals::flag_given_value(flag, value));
    }

    // Takes values from three places in turn: the word itself, then following words up to the
    // minimum, then optional ones up to the maximum. With a minimum of 2 and a maximum of 3,
    // "--size=1 2 3 4" stores 1 as attached, 2 as required and 3 as optional, and leaves 4 to
    // run().
    Step occurrence(const Arg& arg, std::optional<std::string_view> attached) {
        // Done first, so a forbidden repeat is refused before its value is converted or stored.
        if (Step error = count_occurrence(arg)) return error;
        if (coverage_) coverage_->value(element_path_, arg, ValueSource::Given);
        if (!arg.takes_value()) {
            if (attached) return given_to_flag(display_name(arg), *attached);
            matches_.add_value(arg.id(), true);
            return std::nullopt;
        }
        std::size_t taken = 0;
        // Tests presence, not length: "-m=" passes on an empty text and does not fall back to the
        // next word.
        if (attached) {
            if (Step error = store(arg, *attached)) return error;
            ++taken;
        }
        // Values still owed are taken whatever they look like, so an option that needs one takes
        // even "--help" or "--" as its value.
        for (; taken < arg.min_values(); ++taken) {
            if (next_ == words_.size())
                return fail(ErrorKind::InvalidValue, refusals::needs_a_value(display_name(arg)));
            const std::string_view word = words_[next_++];
            if (Step bad = check_utf8(word)) return bad;
            if (Step error = store(arg, word)) return error;
        }
        // Optional further values stop at the first word that is not a plain value.
        for (; taken < arg.max_values() && next_ < words_.size(); ++taken) {
            // Looks without taking, so the word that ends the list stays for run() to read as an
            // option or to refuse as invalid UTF-8. The shape alone decides here: a subcommand's
            // name also counts as a further value.
            const std::string_view word = words_[next_];
            if (!positions::is_further_value(word) || !text::is_valid_utf8(word)) break;
            ++next_;
            if (Step error = store(arg, word)) return error;
        }
        return std::nullopt;
    }

    // A second value for a single-valued argument would silently replace the first.
    Step count_occurrence(const Arg& arg) {
        // Options and positionals share this table. Zero is what finish_own_arguments() and
        // supply_defaults() read as "not given".
        std::size_t& count = occurrences_[index_of(arg)];
        if (count > 0 && !positions::may_repeat(arg)) {
            return fail(ErrorKind::ArgumentGivenTwice, refusals::given_more_than_once(display_name(arg)));
        }
        ++count;
        return std::nullopt;
    }

    std::size_t index_of(const Arg& arg) const {
        // Pointer subtraction gives the position, so `arg` must be the very element inside
        // command_.args(). A copy of it would yield a meaningless index.
        return static_cast<std::size_t>(&arg - command_.args().data());
    }

    Step store(const Arg& arg, std::string_view word) {
        // Conversion comes first, so matches_ only receives values already in the argument's own
        // type. The bare conversion error gets its command and path from refuse().
        auto converted = convert_word(arg, word);
        if (auto* error = std::get_if<Error>(&converted)) {
            return refuse(std::move(*error));
        }
        matches_.add_value(arg.id(), std::move(std::get<StoredValue>(converted)));
        return std::nullopt;
    }

    // --- positionals ---

    Step positional(std::string_view word) {
        const Arg* current = positionals_.current();
        if (!current) return surplus(word);
        const Arg& arg = *current;
        // A positional counts once however many values it takes. The count tells only that it was
        // given; values_given() tells how much.
        if (positionals_.at_first_value()) {
            ++occurrences_[index_of(arg)];
            if (coverage_) {
                coverage_->argument(element_path_, arg, Spelling::Positional);
                coverage_->value(element_path_, arg, ValueSource::Given);
            }
        }
        if (Step error = store(arg, word)) return error;
        // Moves the cursor only after the value was stored. The next call to current() may then
        // name another positional.
        positionals_.take();
        return std::nullopt;
    }

    Step surplus(std::string_view word) const {
        // After "--" no word can name a subcommand, so there the word is merely left over. Before
        // it, a command with subcommands treats the surplus word as a misspelled one and hints at
        // near names.
        if (!command_.subcommands().empty() && !options_ended_) {
            return refuse(unknown_subcommand(command_, path_, word));
        }
        return fail(ErrorKind::UnexpectedValue, refusals::left_over(word, path_));
    }

    // Static, with the command passed in, because help_subcommand() calls it for commands further
    // down than command_. The caller adds the formatting.
    static Error unknown_subcommand(const Command& command, std::string_view path, std::string_view word) {
        return Error(ErrorKind::UnknownSubcommand, refusals::no_subcommand_named(path, word))
            .with_hint(
                refusals::did_you_mean(suggest::near_names(word, suggest::listed_subcommand_words(command))));
    }

    // --- the end of this command's words ---

    Step finish_own_arguments() {
        // Collects every missing name, in definition order, so one refusal lists them all. A
        // positional with too few values returns at once and so goes ahead of that list.
        std::vector<std::string> missing;
        for (const Arg& arg : command_.args()) {
            const std::size_t count = occurrences_[index_of(arg)];
            if (count == 0 && arg.is_required()) missing.push_back(display_name(arg));
            // Only positionals need this test, since occurrence() has already held options to
            // their minimum. With a minimum of 2, a single word passes positional() and is refused
            // here.
            if (count > 0 && arg.is_positional() && values_given(arg) < arg.min_values()) {
                return fail(ErrorKind::InvalidValue,
                            refusals::needs_at_least(display_name(arg), arg.min_values()));
            }
        }
        if (!missing.empty()) return missing_required(missing);
        // Last, so the checks above see only what the command line gave.
        supply_defaults();
        return std::nullopt;
    }

    std::size_t values_given(const Arg& arg) const {
        const auto* values = matches_.values_of(arg.id());
        return values ? values->size() : 0;
    }

    Error missing_required(const std::vector<std::string>& missing) const {
        return fail(ErrorKind::MissingRequiredArgument, refusals::missing_required(missing));
    }

    // Leaves the counts alone. A flag without a default is stored as false when not given, so its
    // id is present either way; any other argument without a default stays absent from the
    // matches.
    void supply_defaults() {
        for (const Arg& arg : command_.args()) {
            if (occurrences_[index_of(arg)] > 0) continue;
            if (arg.default_value()) {
                matches_.add_value(arg.id(), default_as_stored(arg));
                if (coverage_) coverage_->value(element_path_, arg, ValueSource::Default);
            } else if (arg.action() == Action::SetTrue) {
                matches_.add_value(arg.id(), false);
            }
        }
    }

    // A default its own type refuses is a defect of the definition, not of the command line.
    static StoredValue default_as_stored(const Arg& arg) {
        // Goes through the same conversion as a typed word, so a reader finds the same stored type
        // for both. The caller must have checked that there is a default.
        auto converted = convert_word(arg, *arg.default_value());
        if (auto* error = std::get_if<Error>(&converted)) {
            throw std::logic_error("default of `" + std::string(arg.id()) + "`: " + error->message());
        }
        return std::get<StoredValue>(std::move(converted));
    }

    // --- subcommands ---

    ParseOutcome descend(const Command& sub, std::string_view spelled) {
        // Must be set before finish_own_arguments(), whose refusals look ahead through refuse().
        descending_ = true;
        // This command is settled before the subcommand's words are read, so its own missing
        // arguments are reported ahead of anything wrong further on.
        if (Step error = finish_own_arguments()) return std::move(*error);
        std::string element_path;
        if (coverage_) {
            element_path = Coverage::subcommand_path(element_path_, sub);
            // A spelling other than the defined name means the subcommand was found by an alias,
            // and that alias is recorded instead of the plain command.
            if (spelled != sub.name()) {
                coverage_->alias(element_path, spelled);
            } else {
                coverage_->command(element_path);
            }
        }
        // The new matcher sees only the words after the name and has its own counts and cursor.
        // The path takes the defined name, so an alias typed by the user does not appear in
        // messages.
        ParseOutcome nested = CommandMatcher(sub, path_ + " " + std::string(sub.name()),
                                             words_.subspan(next_), coverage_, std::move(element_path))
                                  .run();
        if (auto* error = std::get_if<Error>(&nested)) return std::move(*error);
        matches_.set_subcommand(sub.name(), std::get<Matches>(std::move(nested)));
        return std::move(matches_);
    }

    // "help [SUBCOMMAND]...": the help of the command the words lead to.
    ParseOutcome help_subcommand() {
        // Walks down the tree without matching arguments, so required ones are not asked for.
        // "help remote add" moves the target from this command to remote and then to add, and the
        // help shown is add's.
        const Command* target = &command_;
        std::string path = path_;
        for (; next_ < words_.size(); ++next_) {
            const std::string_view word = words_[next_];
            if (Step bad = check_utf8(word)) return std::move(*bad);
            const positions::HelpWord read = positions::read_after_help(*target, word);
            if (read.again) continue;
            const Command* sub = read.subcommand;
            // Formatted for the command reached so far, not for command_, and without refuse(): a
            // later "--help" does not replace this error.
            if (!sub) return unknown_subcommand(*target, path, word).formatted_at(*target, path);
            target = sub;
            path += " ";
            path += sub->name();
        }
        return Error(ErrorKind::HelpRequested, refusals::help_requested(path)).formatted_at(*target, path);
    }

    // Held by reference, and both index_of() and the cursor rely on the addresses of its
    // arguments, so the definition must stay in place during the run.
    const Command& command_;
    std::string path_;
    std::span<const std::string> words_;
    Coverage* coverage_;  // none: nothing is recorded
    std::string element_path_;
    // First word not yet taken; it never moves back.
    std::size_t next_ = 0;
    Matches matches_;
    std::vector<std::size_t> occurrences_;  // per argument, in definition order
    positions::PositionalCursor positionals_;
    bool options_ended_ = false;
    bool descending_ = false;  // the words left belong to a subcommand
};

}  // namespace

ParseOutcome parse(const Command& root, std::span<const std::string> argv) {
    return parse(root, argv, nullptr);
}

ParseOutcome parse(const Command& root, std::span<const std::string> argv, Coverage* coverage) {
    // Decoded leniently, because the program's name is only shown and should not stop the parse.
    // An empty argument vector falls back to the root's name too.
    std::string shown = argv.empty() ? std::string() : file_name_part(text::decode_lossy(argv.front()));
    if (shown.empty()) shown = root.name();
    // The first entry is the program itself. Calling subspan(1) on an empty span is undefined,
    // hence the test.
    const std::span<const std::string> words = argv.empty() ? argv : argv.subspan(1);
    if (!coverage) return CommandMatcher(root, std::move(shown), words).run();
    // Starts from the defined name, so recorded paths stay the same when the program file is
    // renamed.
    const std::string element_path(root.name());
    coverage->command(element_path);
    ParseOutcome outcome = CommandMatcher(root, std::move(shown), words, coverage, element_path).run();
    // Recorded here once for the whole tree, since a subcommand's error travels up unchanged
    // through each descend().
    if (const auto* error = std::get_if<Error>(&outcome)) {
        coverage->error(error->kind());
    }
    return outcome;
}

}  // namespace arg_parser
