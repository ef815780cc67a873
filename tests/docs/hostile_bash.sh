# hostile_bash.sh CASES_FILE SCRIPT...: sources each completion SCRIPT, then for each case of
# CASES_FILE (NUL-separated fields: shell options to turn on, COMP_CWORD, the word up to the
# cursor, the count of words, the words) turns the options on in this very shell, calls the
# completion function as bash does and prints "@@" and the candidates, one per line. Prints
# "@@end" when every case has run: a case that ends the shell leaves it out.
cases=$1
shift
for script; do source "$script" || exit 1; done
while IFS= read -r -d '' options; do
    IFS= read -r -d '' cword
    IFS= read -r -d '' cur
    IFS= read -r -d '' count
    COMP_WORDS=()
    for ((k = 0; k < count; k++)); do
        IFS= read -r -d '' word
        COMP_WORDS+=("$word")
    done
    COMP_CWORD=$cword
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    function=$(complete -p "${COMP_WORDS[0]}" | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
    echo "@@"
    COMPREPLY=()
    eval "$options"
    "$function" "${COMP_WORDS[0]}" "$cur" "${COMP_WORDS[COMP_CWORD - 1]}"
    set +e +u +f
    shopt -u failglob nullglob
    ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}"
done <"$cases"
echo "@@end"
