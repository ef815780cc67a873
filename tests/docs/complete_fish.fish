# complete_fish.fish SCRIPT LINES_FILE: completes each line of LINES_FILE with fish's own
# `complete -C`, after loading SCRIPT. Prints "@@ N" before the candidates of line N (from 1),
# one per line, without their descriptions.
source $argv[1]; or exit 1
set -l number 0
while read -l line
    set number (math $number + 1)
    echo "@@ $number"
    complete -C "$line" | string replace -r '\t.*' ''
end <$argv[2]
exit 0
