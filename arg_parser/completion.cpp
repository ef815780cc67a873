// The completion scripts. Each is the same small interpreter, written once per shell, over
// tables of the definition: which word leads from a command to which subcommand, which
// spellings are options of which command (taking a value or not, repeatable or not), and how
// many positional words each command takes before its trailing list. Reading the words before
// the cursor the way the matcher does, it knows the command, whether "--" or a trailing list
// has ended the options, whether the last word was an option awaiting its value, and which
// options were given.
#include <string>
#include <string_view>
#include <vector>

#include "arg_parser/command_tree.hpp"
#include "arg_parser/documents.hpp"
#include "arg_parser/help.hpp"

namespace arg_parser {

namespace {

using tree::Node;

// 'text' for bash and zsh.
std::string sh_quoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// 'text' for fish, where a backslash escapes a quote or a backslash inside single quotes.
std::string fish_quoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// A description on one line, as the shells show it beside a candidate.
std::string one_line(std::string_view text) {
    std::string out;
    for (const char c : text) out += (c == '\n' || c == '\t' || c == '\r') ? ' ' : c;
    return out;
}

std::string identifier(std::string_view name) {
    std::string out;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out += plain ? c : '_';
    }
    return out;
}

std::string replaced(std::string text, std::string_view placeholder, std::string_view value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

// One entry of the option table: "v" when it takes a value, "h" for the built-in help flag,
// "-" for a flag; then "r" when it may be repeated ("-" otherwise); then the key that names it
// whichever way it is spelled.
std::string option_flags(const tree::Option& option) {
    std::string flags;
    flags += option.arg == nullptr ? 'h' : option.takes_value ? 'v' : '-';
    flags += option.repeatable ? 'r' : '-';
    return flags + " " + option.key();
}

// What a value is: "f" for a file name, "-" for anything else.
std::string kind_letter(const Arg& arg) {
    return arg.is_path() ? "f" : "-";
}

// The kind and the value name: "f PATH", "- TIMEOUT".
std::string value_entry(const Arg& arg) {
    return kind_letter(arg) + " " + arg.value_name();
}

std::vector<std::string> spellings_of(const tree::Option& option) {
    std::vector<std::string> spellings;
    if (option.short_letter) spellings.push_back(std::string("-") + *option.short_letter);
    if (!option.long_name.empty()) spellings.push_back("--" + option.long_name);
    return spellings;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

// Everything the scripts need, as plain texts in node order.
struct Tables {
    struct Entry {
        std::string key;  // "NODE WORD"
        std::string value;
        std::string about;
    };
    std::vector<Entry> children;            // value: the subcommand's node
    std::vector<Entry> options;             // value: option_flags, about: the help
    std::vector<Entry> values;              // per option that takes a value: value_entry
    std::vector<Entry> positionals;         // "NODE SLOT": value_entry; the last one of a node
                                            // stands for every later slot
    std::vector<std::string> option_kinds;  // per entry of `options`: kind_letter or "-"
    std::vector<std::string> listed;        // per node: the subcommand words offered
    std::vector<std::string> spellings;     // per node: the option spellings offered
    std::vector<std::string> help_subcommand;
    std::vector<std::string> trailing_from;  // -1: no trailing list
    std::vector<std::string> slots;          // -1: any number
};

Tables tables_of(const std::vector<Node>& nodes) {
    Tables tables;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const Node& node = nodes[index];
        const std::string prefix = std::to_string(index) + " ";
        std::vector<std::string> listed;
        for (const tree::Child& child : node.child_words) {
            tables.children.push_back({prefix + std::string(child.word), std::to_string(child.node),
                                       one_line(nodes[child.node].command->about())});
            if (child.listed) listed.emplace_back(child.word);
        }
        std::vector<std::string> spellings;
        for (const tree::Option& option : node.options) {
            for (const std::string& spelling : spellings_of(option)) {
                tables.options.push_back({prefix + spelling, option_flags(option), one_line(option.help)});
                tables.option_kinds.push_back(option.arg ? kind_letter(*option.arg) : "-");
                if (option.takes_value)
                    tables.values.push_back({prefix + spelling, value_entry(*option.arg), {}});
                spellings.push_back(spelling);
            }
        }
        std::size_t slot = 0;
        for (const Arg* arg : node.positionals) {
            const bool last = arg->is_trailing() || arg->max_values() == unbounded;
            for (std::size_t k = 0; k < (last ? 1 : arg->max_values()); ++k, ++slot) {
                tables.positionals.push_back({prefix + std::to_string(slot), value_entry(*arg), {}});
            }
            if (last) break;
        }
        tables.listed.push_back(joined(listed));
        tables.spellings.push_back(joined(spellings));
        tables.help_subcommand.push_back(node.help_subcommand ? "1" : "0");
        tables.trailing_from.push_back(node.trailing_from == unbounded ? "-1"
                                                                       : std::to_string(node.trailing_from));
        tables.slots.push_back(node.slots == unbounded ? "-1" : std::to_string(node.slots));
    }
    return tables;
}

// `name=( 'key' 'value' ... )` for bash (`[key]=value`) and zsh (key value).
std::string sh_map(std::string_view name, const std::vector<Tables::Entry>& entries, bool bash,
                   std::string_view indent) {
    std::string out = std::string(indent) + std::string(name) + "=(\n";
    for (const Tables::Entry& entry : entries) {
        out += std::string(indent) + "    ";
        out += bash ? "[" + sh_quoted(entry.key) + "]=" + sh_quoted(entry.value)
                    : sh_quoted(entry.key) + " " + sh_quoted(entry.value);
        out += "\n";
    }
    return out + std::string(indent) + ")\n";
}

// Per node, indexed from 0 (bash arrays) or by node number as key (zsh).
std::string sh_per_node(std::string_view name, const std::vector<std::string>& values, bool bash,
                        std::string_view indent) {
    std::string out = std::string(indent) + std::string(name) + "=(";
    for (std::size_t index = 0; index < values.size(); ++index) {
        out += bash ? " " + sh_quoted(values[index])
                    : " " + std::to_string(index) + " " + sh_quoted(values[index]);
    }
    return out + " )\n";
}

constexpr std::string_view bash_template =
    R"(# bash completion for @PROGRAM@, written from its command-line definition; do not edit.
@FUNCTION@() {
    # Whatever the user's shell has set: no exit on a failed test, no error on an unset name, no
    # pattern expansion of any word (so failglob and nullglob never apply); all restored on return.
    local -
    set +e +u -f
    local -A child option value_name positional
    local -a listed spellings help_sub trailing_from slots
@DATA@
    # The word up to the cursor: what follows the cursor stays as it is.
    local cur=${2-} word flags key name spelling kind=
    local node=0 ended=0 trailing=0 npos=0 pending=0 helping=0 dead=0 given=' ' i j
    local -a words=()
    # bash splits "--name=value" at the "=": join it again.
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == = && ${#words[@]} -gt 0 && ${words[-1]} == --* && ${words[-1]} != *=* ]]; then
            words[-1]+==
            ((i + 1 < COMP_CWORD)) && i=$((i + 1)) && words[-1]+=${COMP_WORDS[i]}
            continue
        fi
        words+=("$word")
    done
    for word in "${words[@]}"; do
        ((dead)) && break
        if ((pending)); then
            pending=0
            continue
        fi
        key="$node $word"
        if ((helping)); then
            if [[ -n ${child[$key]+set} ]]; then
                node=${child[$key]}
            elif [[ $word != help ]] || ((!help_sub[node])); then
                dead=1
            fi
            continue
        fi
        if ((!ended && !trailing)); then
            case $word in
            --)
                ended=1
                continue
                ;;
            --*)
                name=${word%%=*}
                flags=${option["$node $name"]-}
                if [[ -z $flags || $flags == h* ]] || [[ ${flags:1:1} != r && $given == *" ${flags#* } "* ]]; then
                    dead=1
                    continue
                fi
                given+="${flags#* } "
                if [[ $flags == v* ]]; then
                    [[ $word == *=* ]] || pending=1 kind="$node $name"
                else
                    [[ $word == *=* ]] && dead=1
                fi
                continue
                ;;
            -?*)
                for ((j = 1; j < ${#word}; j++)); do
                    name=-${word:j:1}
                    flags=${option["$node $name"]-}
                    if [[ -z $flags || $flags == h* ]] || [[ ${flags:1:1} != r && $given == *" ${flags#* } "* ]]; then
                        dead=1
                        break
                    fi
                    given+="${flags#* } "
                    if [[ $flags == v* ]]; then
                        ((j + 1 == ${#word})) && pending=1 kind="$node $name"
                        break
                    fi
                    [[ ${word:j+1:1} == = ]] && dead=1 && break
                done
                continue
                ;;
            esac
            if [[ -n ${child[$key]+set} ]]; then
                node=${child[$key]} npos=0 given=' '
                continue
            elif [[ $word == help ]] && ((help_sub[node])); then
                helping=1
                continue
            fi
        fi
        if ((slots[node] >= 0 && npos >= slots[node])); then
            dead=1
            continue
        fi
        npos=$((npos + 1))
        ((trailing_from[node] >= 0 && npos > trailing_from[node])) && trailing=1
    done
    COMPREPLY=()
    ((dead)) && return 0
    ((pending)) || kind=
    local -a offered=()
    if ((helping)); then
        read -ra offered <<<"${listed[node]}"
    elif ((pending)); then
        kind=${value_name[$kind]-}
    elif ((ended || trailing)) || [[ $cur != -* ]]; then
        if ((!ended && !trailing)); then
            read -ra offered <<<"${listed[node]}"
            ((help_sub[node])) && offered+=(help)
        fi
        kind=
        if ((slots[node] < 0 || npos < slots[node])); then
            i=$npos
            while [[ -z ${positional["$node $i"]+set} ]] && ((i > 0)); do i=$((i - 1)); done
            kind=${positional["$node $i"]-}
        fi
    else
        for spelling in ${spellings[node]}; do
            flags=${option["$node $spelling"]}
            [[ ${flags:1:1} == r || $given != *" ${flags#* } "* ]] && offered+=("$spelling")
        done
    fi
    for word in "${offered[@]}"; do
        [[ $word == "$cur"* ]] && COMPREPLY+=("$word")
    done
    if [[ $kind == f* ]]; then
        # The word as the shell will read it: without an opening quote or escaping backslashes.
        word=$cur
        if [[ $word == [\"\']* ]]; then
            word=${word:1}
        else
            word=${word//\\\\/$'\1'}
            word=${word//\\/}
            word=${word//$'\1'/\\}
        fi
        compopt -o filenames 2>/dev/null
        local file
        while IFS= read -r file; do COMPREPLY+=("$file"); done < <(compgen -f -- "$word")
    fi
    return 0
}
complete -F @FUNCTION@ @PROGRAM@
)";

constexpr std::string_view zsh_template = R"(#compdef @PROGRAM@
# zsh completion for @PROGRAM@, written from its command-line definition; do not edit.
@FUNCTION@() {
    # The shell's own defaults here, whatever the user has set; restored on return.
    emulate -L zsh
    local -A child child_about option option_help value_name positional listed spellings help_sub \
        trailing_from slots
@DATA@
    local word flags key name spelling kind=
    local -i node=0 ended=0 trailing=0 npos=0 pending=0 helping=0 dead=0 i j
    local given=' '
    for ((i = 2; i < CURRENT; i++)); do
        ((dead)) && break
        word=${(Q)words[i]}
        if ((pending)); then
            pending=0
            continue
        fi
        key="$node $word"
        if ((helping)); then
            if ((${+child[$key]})); then
                node=${child[$key]}
            elif [[ $word != help || ${help_sub[$node]} != 1 ]]; then
                dead=1
            fi
            continue
        fi
        if ((!ended && !trailing)); then
            case $word in
            (--)
                ended=1
                continue
                ;;
            (--*)
                name=${word%%=*}
                key="$node $name"
                flags=${option[$key]-}
                if [[ -z $flags || $flags == h* ]] || [[ ${flags[2]} != r && $given == *" ${flags#* } "* ]]; then
                    dead=1
                    continue
                fi
                given+="${flags#* } "
                if [[ $flags == v* ]]; then
                    [[ $word == *=* ]] || { pending=1; kind=$key }
                else
                    [[ $word == *=* ]] && dead=1
                fi
                continue
                ;;
            (-?*)
                for ((j = 2; j <= ${#word}; j++)); do
                    name=-${word[j]}
                    key="$node $name"
                    flags=${option[$key]-}
                    if [[ -z $flags || $flags == h* ]] || [[ ${flags[2]} != r && $given == *" ${flags#* } "* ]]; then
                        dead=1
                        break
                    fi
                    given+="${flags#* } "
                    if [[ $flags == v* ]]; then
                        ((j == ${#word})) && { pending=1; kind=$key }
                        break
                    fi
                    [[ ${word[j+1]} == = ]] && { dead=1; break }
                done
                continue
                ;;
            esac
            if ((${+child[$key]})); then
                node=${child[$key]} npos=0 given=' '
                continue
            elif [[ $word == help && ${help_sub[$node]} == 1 ]]; then
                helping=1
                continue
            fi
        fi
        if ((${slots[$node]} >= 0 && npos >= ${slots[$node]})); then
            dead=1
            continue
        fi
        npos+=1
        ((${trailing_from[$node]} >= 0 && npos > ${trailing_from[$node]})) && trailing=1
    done
    ((dead)) && return 1
    ((pending)) || kind=
    local -a offered shown
    if ((helping)); then
        for word in ${=listed[$node]}; do
            offered+=("$word")
            shown+=("$word  -- ${child_about[$node $word]}")
        done
    elif ((pending)); then
        kind=${value_name[$kind]-}
    elif ((ended || trailing)) || [[ $PREFIX != -* ]]; then
        if ((!ended && !trailing)); then
            for word in ${=listed[$node]}; do
                offered+=("$word")
                shown+=("$word  -- ${child_about[$node $word]}")
            done
            if [[ ${help_sub[$node]} == 1 ]]; then
                offered+=(help)
                shown+=("help  -- "@HELP_ABOUT@)
            fi
        fi
        kind=
        if ((${slots[$node]} < 0 || npos < ${slots[$node]})); then
            i=npos
            while ((! ${+positional[$node $i]} && i > 0)); do i=i-1; done
            kind=${positional[$node $i]-}
        fi
    else
        for spelling in ${=spellings[$node]}; do
            key="$node $spelling"
            flags=${option[$key]}
            if [[ ${flags[2]} == r || $given != *" ${flags#* } "* ]]; then
                offered+=("$spelling")
                shown+=("$spelling  -- ${option_help[$key]}")
            fi
        done
    fi
    local -i found=1
    ((${#offered})) && compadd -l -d shown -a offered && found=0
    if [[ $kind == f* ]]; then
        _files && found=0
    elif [[ -n $kind ]]; then
        _message -r "${kind#* }"
    fi
    return found
}
@FUNCTION@ "$@"
)";

constexpr std::string_view fish_template =
    R"(# fish completion for @PROGRAM@, written from its command-line definition; do not edit.
# `@FUNCTION@ words` prints the candidates with their descriptions; `@FUNCTION@ files`
# succeeds where a file name is expected.
function @FUNCTION@
@DATA@
    set -l node 0
    set -l ended 0
    set -l trailing 0
    set -l npos 0
    set -l pending 0
    set -l helping 0
    set -l dead 0
    set -l kind
    set -l given
    set -l cur (commandline -ct)
    for word in (commandline -opc)[2..-1]
        if test $dead = 1
            break
        end
        if test $pending = 1
            set pending 0
            continue
        end
        set -l at (contains -i -- "$node $word" $child_keys)
        if test $helping = 1
            if test -n "$at"
                set node $child_nodes[$at]
            else if test "$word" != help -o $help_sub[(math $node + 1)] != 1
                set dead 1
            end
            continue
        end
        if test $ended = 0 -a $trailing = 0
            if test "$word" = --
                set ended 1
                continue
            else if string match -q -- '--*' $word
                set -l name (string split -m 1 -- = $word)[1]
                set -l index (contains -i -- "$node $name" $option_keys)
                if test -z "$index"
                    set dead 1
                    continue
                end
                set -l flags $option_flags[$index]
                set -l key (string split -m 1 -- ' ' $flags)[2]
                if string match -q -- 'h*' $flags; or begin
                        not string match -q -- '?r*' $flags; and contains -- $key $given
                    end
                    set dead 1
                    continue
                end
                set -a given $key
                if string match -q -- 'v*' $flags
                    if not string match -q -- '*=*' $word
                        set pending 1
                        set kind $option_kinds[$index]
                    end
                else if string match -q -- '*=*' $word
                    set dead 1
                end
                continue
            else if string match -q -- '-?*' $word
                set -l length (string length -- $word)
                for j in (seq 2 $length)
                    set -l index (contains -i -- "$node -"(string sub -s $j -l 1 -- $word) $option_keys)
                    if test -z "$index"
                        set dead 1
                        break
                    end
                    set -l flags $option_flags[$index]
                    set -l key (string split -m 1 -- ' ' $flags)[2]
                    if string match -q -- 'h*' $flags; or begin
                            not string match -q -- '?r*' $flags; and contains -- $key $given
                        end
                        set dead 1
                        break
                    end
                    set -a given $key
                    if string match -q -- 'v*' $flags
                        if test $j = $length
                            set pending 1
                            set kind $option_kinds[$index]
                        end
                        break
                    end
                    if test (string sub -s (math $j + 1) -l 1 -- $word) = '='
                        set dead 1
                        break
                    end
                end
                continue
            else if test -n "$at"
                set node $child_nodes[$at]
                set npos 0
                set given
                continue
            else if test "$word" = help -a $help_sub[(math $node + 1)] = 1
                set helping 1
                continue
            end
        end
        set -l slot $slots[(math $node + 1)]
        if test $slot -ge 0 -a $npos -ge $slot
            set dead 1
            continue
        end
        set npos (math $npos + 1)
        set -l from $trailing_from[(math $node + 1)]
        if test $from -ge 0 -a $npos -gt $from
            set trailing 1
        end
    end
    test $dead = 1; and return 1
    set -l slot $slots[(math $node + 1)]
    set -l plain 1
    if test $helping = 0 -a $pending = 0 -a $ended = 0 -a $trailing = 0
        string match -q -- '-*' $cur; and set plain 0
    end
    if test $pending = 0 -a $helping = 0 -a $plain = 1
        set kind
        if test $slot -lt 0 -o $npos -lt $slot
            set -l i $npos
            while not contains -- "$node $i" $positional_keys; and test $i -gt 0
                set i (math $i - 1)
            end
            set -l index (contains -i -- "$node $i" $positional_keys)
            test -n "$index"; and set kind $positional_kinds[$index]
        end
    end
    if test "$argv[1]" = files
        test "$kind" = f
        return
    end
    if test $helping = 1
        for word in (string split -n ' ' -- $listed[(math $node + 1)])
            printf '%s\t%s\n' $word $child_abouts[(contains -i -- "$node $word" $child_keys)]
        end
    else if test $pending = 1 -o $trailing = 1 -o $ended = 1
        return
    else if test $plain = 0
        for spelling in (string split -n ' ' -- $spellings[(math $node + 1)])
            set -l index (contains -i -- "$node $spelling" $option_keys)
            set -l flags $option_flags[$index]
            if string match -q -- '?r*' $flags; or not contains -- (string split -m 1 -- ' ' $flags)[2] $given
                printf '%s\t%s\n' $spelling $option_helps[$index]
            end
        end
    else
        for word in (string split -n ' ' -- $listed[(math $node + 1)])
            printf '%s\t%s\n' $word $child_abouts[(contains -i -- "$node $word" $child_keys)]
        end
        if test $help_sub[(math $node + 1)] = 1
            printf '%s\t%s\n' help @HELP_ABOUT@
        end
    end
end
complete -c @PROGRAM@ -f -a '(@FUNCTION@ words)'
complete -c @PROGRAM@ -n '@FUNCTION@ files' -F
)";

template <class Field>
std::vector<Tables::Entry> keyed(const std::vector<Tables::Entry>& entries, Field field) {
    std::vector<Tables::Entry> out;
    for (const Tables::Entry& entry : entries) out.push_back({entry.key, entry.*field, {}});
    return out;
}

std::string sh_data(const Tables& tables, bool bash) {
    const std::string_view indent = "    ";
    std::string out = sh_map("child", tables.children, bash, indent) +
                      sh_map("option", tables.options, bash, indent) +
                      sh_map("value_name", tables.values, bash, indent) +
                      sh_map("positional", tables.positionals, bash, indent);
    if (!bash) {
        out += sh_map("child_about", keyed(tables.children, &Tables::Entry::about), bash, indent) +
               sh_map("option_help", keyed(tables.options, &Tables::Entry::about), bash, indent);
    }
    return out + sh_per_node("listed", tables.listed, bash, indent) +
           sh_per_node("spellings", tables.spellings, bash, indent) +
           sh_per_node("help_sub", tables.help_subcommand, bash, indent) +
           sh_per_node("trailing_from", tables.trailing_from, bash, indent) +
           sh_per_node("slots", tables.slots, bash, indent);
}

std::string bash_data(const Tables& tables) {
    return sh_data(tables, true);
}

std::string zsh_data(const Tables& tables) {
    return sh_data(tables, false);
}

std::string fish_list(std::string_view name, const std::vector<std::string>& values) {
    std::string out = "    set -l " + std::string(name);
    for (const std::string& value : values) {
        out += " \\\n        " + fish_quoted(value);
    }
    return out + "\n";
}

template <class Field>
std::vector<std::string> column(const std::vector<Tables::Entry>& entries, Field field) {
    std::vector<std::string> values;
    for (const Tables::Entry& entry : entries) values.push_back(entry.*field);
    return values;
}

std::vector<std::string> kinds_of(const std::vector<Tables::Entry>& entries) {
    std::vector<std::string> kinds;
    for (const Tables::Entry& entry : entries) kinds.push_back(entry.value.substr(0, 1));
    return kinds;
}

std::string fish_data(const Tables& tables) {
    return fish_list("child_keys", column(tables.children, &Tables::Entry::key)) +
           fish_list("child_nodes", column(tables.children, &Tables::Entry::value)) +
           fish_list("child_abouts", column(tables.children, &Tables::Entry::about)) +
           fish_list("option_keys", column(tables.options, &Tables::Entry::key)) +
           fish_list("option_flags", column(tables.options, &Tables::Entry::value)) +
           fish_list("option_helps", column(tables.options, &Tables::Entry::about)) +
           fish_list("option_kinds", tables.option_kinds) +
           fish_list("positional_keys", column(tables.positionals, &Tables::Entry::key)) +
           fish_list("positional_kinds", kinds_of(tables.positionals)) + fish_list("listed", tables.listed) +
           fish_list("spellings", tables.spellings) + fish_list("help_sub", tables.help_subcommand) +
           fish_list("trailing_from", tables.trailing_from) + fish_list("slots", tables.slots);
}

std::string script(std::string_view shape, const Command& root, std::string_view function,
                   std::string (*data)(const Tables&)) {
    const Tables tables = tables_of(tree::walk(root));
    // The tables last, so that no text of the definition is taken for a placeholder.
    std::string text = replaced(
        std::string(shape), "@HELP_ABOUT@",
        shape == zsh_template ? sh_quoted(help_subcommand_about) : fish_quoted(help_subcommand_about));
    text = replaced(std::move(text), "@FUNCTION@", function);
    text = replaced(std::move(text), "@PROGRAM@", root.name());
    return replaced(std::move(text), "@DATA@", data(tables));
}

}  // namespace

std::string bash_completion(const Command& root) {
    return script(bash_template, root, "_" + identifier(root.name()) + "_complete", bash_data);
}

std::string zsh_completion(const Command& root) {
    return script(zsh_template, root, "_" + identifier(root.name()), zsh_data);
}

std::string fish_completion(const Command& root) {
    return script(fish_template, root, "__" + identifier(root.name()) + "_complete", fish_data);
}

}  // namespace arg_parser
