# complete_zsh.zsh COMPLETION_DIR LINES_FILE: completes each line of LINES_FILE in an interactive
# zsh on a pseudo-terminal, with compinit and the completion function found in COMPLETION_DIR,
# as a person pressing TAB would. Prints "@@ N" before the candidates of line N (from 1), one
# per line; a message shown instead of candidates as "<msg>TEXT", a description shown beside one
# as "<desc>TEXT".
zmodload zsh/zpty || exit 1
emulate -L zsh
local dir=$1 lines_file=$2

zpty shell zsh -f -i || exit 1
# The completion system sees every candidate through compadd; this one records those that
# match the word (without adding them) between two marker lines.
zpty -w shell "PS1='' PROMPT='' RPROMPT=''; unsetopt beep; fpath=(${(q)dir} \$fpath)
autoload -Uz compinit && compinit -u -D
zstyle ':completion:*' list-grouped false
zstyle ':completion:*' insert-tab false
bindkey '^I' complete-word
compadd() {
    if [[ \${@[1,(i)(-|--)]} == *-(O|A|D)\\ * ]]; then
        builtin compadd \"\$@\"
        return
    fi
    local -a __hits
    builtin compadd -A __hits \"\$@\"
    (( \$#__hits )) || return 1
    print -rl -- \"\${(@)__hits/#/<hit>}\"
    local -i __at=\${@[(i)-d]}
    local __name=\${@[__at+1]}
    (( __at < \$# )) && print -rl -- \"\${(@)\${(P)__name}/#/<desc>}\"
    return 0
}
_message() { print -r -- \"<msg>\${@[-1]}\" }
__begin() { print -r -- '<begin>' }
# _main_complete empties both arrays once it has called them: each call arms the next.
__end() { print -r -- '<end>'; compprefuncs=(__begin); comppostfuncs=(__end) }
compprefuncs=(__begin)
comppostfuncs=(__end)
${ZSH_USER_OPTIONS:-}
print -r -- '<ready>'"
local chunk
zpty -r shell chunk '*<ready>*' || exit 1
zpty -r shell chunk '*<ready>*' || exit 1

local -i number=0
local line
while IFS= read -r line; do
    number+=1
    print -r -- "@@ $number"
    zpty -w -n shell "$line"$'\t'
    zpty -r shell chunk '*<end>*' || exit 1
    local -a found
    found=(${(f)chunk//$'\r'/})
    for entry in $found; do
        [[ $entry == '<hit>'* ]] && print -r -- "${entry#<hit>}"
        [[ $entry == '<msg>'* || $entry == '<desc>'* ]] && print -r -- "$entry"
    done
    # compprefuncs run once per completion attempt; a line that completed to nothing still
    # prints both markers. Clear the edited line for the next one.
    zpty -w -n shell $'\x15'
done < $lines_file
zpty -d shell
