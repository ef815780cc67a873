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

// One entry of the option table: "v" when it takes a value, "r" when it may be repeated ("-"
// otherwise), then the key that names it whichever way it is spelled.
std::string option_flags(const tree::Option& option) {
    std::string flags;
    flags += option.takes_value ? 'v' : '-';
    flags += option.repeatable ? 'r' : '-';
    return flags + " " + option.key();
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
    std::vector<Entry> children;         // value: the subcommand's node
    std::vector<Entry> options;          // value: option_flags
    std::vector<std::string> listed;     // per node: the subcommand words offered
    std::vector<std::string> spellings;  // per node: the option spellings offered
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
                spellings.push_back(spelling);
            }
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
    local -A child option
    local -a listed spellings help_sub trailing_from slots
@DATA@
    local cur=${COMP_WORDS[COMP_CWORD]} word flags key spelling
    local node=0 ended=0 trailing=0 npos=0 pending=0 helping=0 given=' ' i j
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if ((pending)); then
            # bash splits "--name=value" at the "=".
            [[ $word == = ]] || pending=0
            continue
        fi
        key="$node $word"
        if ((helping)); then
            if [[ -n ${child[$key]+set} ]]; then
                node=${child[$key]}
            elif [[ $word != help ]] || ((!help_sub[node])); then
                return 0
            fi
            continue
        fi
        if ((ended || trailing)); then
            ((npos++))
            continue
        fi
        case $word in
        --) ended=1 ;;
        --*)
            flags=${option["$node ${word%%=*}"]-}
            if [[ -n $flags ]]; then
                given+="${flags#* } "
                [[ ${flags:0:1} == v && $word != *=* ]] && pending=1
            fi
            ;;
        -?*)
            for ((j = 1; j < ${#word}; j++)); do
                flags=${option["$node -${word:j:1}"]-}
                [[ -n $flags ]] || break
                given+="${flags#* } "
                if [[ ${flags:0:1} == v ]]; then
                    ((j + 1 == ${#word})) && pending=1
                    break
                fi
            done
            ;;
        *)
            if [[ -n ${child[$key]+set} ]]; then
                node=${child[$key]} npos=0 given=' '
            elif [[ $word == help ]] && ((help_sub[node])); then
                helping=1
            else
                ((npos++))
                ((trailing_from[node] >= 0 && npos > trailing_from[node])) && trailing=1
            fi
            ;;
        esac
    done
    COMPREPLY=()
    if ((helping)); then
        COMPREPLY=($(compgen -W "${listed[node]}" -- "$cur"))
    elif ((pending || trailing)); then
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
    elif ((ended)); then
        return 0
    elif [[ $cur == -* ]]; then
        local offered=()
        for spelling in ${spellings[node]}; do
            flags=${option["$node $spelling"]}
            [[ ${flags:1:1} == r || $given != *" ${flags#* } "* ]] && offered+=("$spelling")
        done
        COMPREPLY=($(compgen -W "${offered[*]}" -- "$cur"))
    else
        local words=${listed[node]}
        ((help_sub[node])) && words+=' help'
        COMPREPLY=($(compgen -W "$words" -- "$cur"))
        if ((slots[node] < 0 || npos < slots[node])); then
            compopt -o filenames 2>/dev/null
            COMPREPLY+=($(compgen -f -- "$cur"))
        fi
    fi
    return 0
}
complete -F @FUNCTION@ @PROGRAM@
)";

constexpr std::string_view zsh_template = R"(#compdef @PROGRAM@
# zsh completion for @PROGRAM@, written from its command-line definition; do not edit.
@FUNCTION@() {
    local -A child option listed spellings help_sub trailing_from slots
@DATA@
    local word flags key spelling
    local -i node=0 ended=0 trailing=0 npos=0 pending=0 helping=0 i j
    local given=' '
    for ((i = 2; i < CURRENT; i++)); do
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
                return 1
            fi
            continue
        fi
        if ((ended || trailing)); then
            ((npos++))
            continue
        fi
        case $word in
        (--) ended=1 ;;
        (--*)
            key="$node ${word%%=*}"
            flags=${option[$key]-}
            if [[ -n $flags ]]; then
                given+="${flags#* } "
                [[ ${flags:0:1} == v && $word != *=* ]] && pending=1
            fi
            ;;
        (-?*)
            for ((j = 1; j < ${#word}; j++)); do
                key="$node -${word:$j:1}"
                flags=${option[$key]-}
                [[ -n $flags ]] || break
                given+="${flags#* } "
                if [[ ${flags:0:1} == v ]]; then
                    ((j + 1 == ${#word})) && pending=1
                    break
                fi
            done
            ;;
        (*)
            if ((${+child[$key]})); then
                node=${child[$key]} npos=0 given=' '
            elif [[ $word == help && ${help_sub[$node]} == 1 ]]; then
                helping=1
            else
                ((npos++))
                ((${trailing_from[$node]} >= 0 && npos > ${trailing_from[$node]})) && trailing=1
            fi
            ;;
        esac
    done
    if ((helping)); then
        compadd -- ${=listed[$node]}
    elif ((pending || trailing)); then
        _files
    elif ((ended)); then
        return 1
    elif [[ $PREFIX == -* ]]; then
        local -a offered
        for spelling in ${=spellings[$node]}; do
            key="$node $spelling"
            flags=${option[$key]}
            [[ ${flags:1:1} == r || $given != *" ${flags#* } "* ]] && offered+=("$spelling")
        done
        compadd -- $offered
    else
        local -a offered
        offered=(${=listed[$node]})
        [[ ${help_sub[$node]} == 1 ]] && offered+=(help)
        compadd -- $offered
        if ((${slots[$node]} < 0 || npos < ${slots[$node]})); then
            _files
        fi
    fi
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
    set -l given
    set -l cur (commandline -ct)
    for word in (commandline -opc)[2..-1]
        if test $pending = 1
            set pending 0
            continue
        end
        set -l at (contains -i -- "$node $word" $child_keys)
        if test $helping = 1
            if test -n "$at"
                set node $child_nodes[$at]
            else if test "$word" != help -o $help_sub[(math $node + 1)] != 1
                return 1
            end
            continue
        end
        if test $ended = 1 -o $trailing = 1
            set npos (math $npos + 1)
            continue
        end
        if test "$word" = --
            set ended 1
        else if string match -q -- '--*' $word
            set -l name (string split -m 1 -- = $word)[1]
            set -l index (contains -i -- "$node $name" $option_keys)
            if test -n "$index"
                set -l flags $option_flags[$index]
                set -a given (string split -m 1 -- ' ' $flags)[2]
                if string match -q -- 'v*' $flags; and not string match -q -- '*=*' $word
                    set pending 1
                end
            end
        else if string match -q -- '-?*' $word
            set -l length (string length -- $word)
            for j in (seq 2 $length)
                set -l index (contains -i -- "$node -"(string sub -s $j -l 1 -- $word) $option_keys)
                test -n "$index"; or break
                set -l flags $option_flags[$index]
                set -a given (string split -m 1 -- ' ' $flags)[2]
                if string match -q -- 'v*' $flags
                    test $j = $length; and set pending 1
                    break
                end
            end
        else if test -n "$at"
            set node $child_nodes[$at]
            set npos 0
            set given
        else if test "$word" = help -a $help_sub[(math $node + 1)] = 1
            set helping 1
        else
            set npos (math $npos + 1)
            set -l from $trailing_from[(math $node + 1)]
            if test $from -ge 0 -a $npos -gt $from
                set trailing 1
            end
        end
    end
    set -l slot $slots[(math $node + 1)]
    if test "$argv[1]" = files
        test $helping = 0 -a $ended = 0; or return 1
        test $pending = 1 -o $trailing = 1; and return 0
        string match -q -- '-*' $cur; and return 1
        test $slot -lt 0 -o $npos -lt $slot
        return
    end
    if test $helping = 1
        for word in (string split -n ' ' -- $listed[(math $node + 1)])
            printf '%s\t%s\n' $word $child_abouts[(contains -i -- "$node $word" $child_keys)]
        end
    else if test $pending = 1 -o $trailing = 1 -o $ended = 1
        return
    else if string match -q -- '-*' $cur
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

std::string bash_data(const Tables& tables) {
    const std::string_view indent = "    ";
    return sh_map("child", tables.children, true, indent) + sh_map("option", tables.options, true, indent) +
           sh_per_node("listed", tables.listed, true, indent) +
           sh_per_node("spellings", tables.spellings, true, indent) +
           sh_per_node("help_sub", tables.help_subcommand, true, indent) +
           sh_per_node("trailing_from", tables.trailing_from, true, indent) +
           sh_per_node("slots", tables.slots, true, indent);
}

std::string zsh_data(const Tables& tables) {
    const std::string_view indent = "    ";
    return sh_map("child", tables.children, false, indent) + sh_map("option", tables.options, false, indent) +
           sh_per_node("listed", tables.listed, false, indent) +
           sh_per_node("spellings", tables.spellings, false, indent) +
           sh_per_node("help_sub", tables.help_subcommand, false, indent) +
           sh_per_node("trailing_from", tables.trailing_from, false, indent) +
           sh_per_node("slots", tables.slots, false, indent);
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

std::string fish_data(const Tables& tables) {
    return fish_list("child_keys", column(tables.children, &Tables::Entry::key)) +
           fish_list("child_nodes", column(tables.children, &Tables::Entry::value)) +
           fish_list("child_abouts", column(tables.children, &Tables::Entry::about)) +
           fish_list("option_keys", column(tables.options, &Tables::Entry::key)) +
           fish_list("option_flags", column(tables.options, &Tables::Entry::value)) +
           fish_list("option_helps", column(tables.options, &Tables::Entry::about)) +
           fish_list("listed", tables.listed) + fish_list("spellings", tables.spellings) +
           fish_list("help_sub", tables.help_subcommand) + fish_list("trailing_from", tables.trailing_from) +
           fish_list("slots", tables.slots);
}

std::string script(std::string_view shape, const Command& root, std::string_view function,
                   std::string (*data)(const Tables&)) {
    const Tables tables = tables_of(tree::walk(root));
    // The tables last, so that no text of the definition is taken for a placeholder.
    std::string text = replaced(std::string(shape), "@HELP_ABOUT@", fish_quoted(help_subcommand_about));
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
