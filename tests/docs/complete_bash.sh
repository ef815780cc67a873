# complete_bash.sh SCRIPT LINES_FILE: completes each line of LINES_FILE the way bash's
# programmable completion does: the words in COMP_WORDS, the index of the word being completed
# in COMP_CWORD, the function that `complete -p` names for the command called with the command,
# the word and the word before it, and the candidates read from COMPREPLY. Prints "@@ N" before
# the candidates of line N (from 1), one per line.
source "$1" || exit 1
number=0
while IFS= read -r line; do
    number=$((number + 1))
    echo "@@ $number"
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    registration=$(complete -p "${COMP_WORDS[0]}") || exit 1
    function=$(sed -n 's/.* -F \([^ ]*\) .*/\1/p' <<<"$registration")
    COMPREPLY=()
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}"
done <"$2"
exit 0
