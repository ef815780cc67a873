#!/usr/bin/env bash
# Runs the Windows programs under Wine and compares every run with the same run of the Linux
# programs: standard output, standard error, exit status and log file, byte for byte once times,
# thread ids and the program's own path are masked. Wine can end a crashed program with status 0,
# so a run is judged by what it wrote, never by its status alone.
# Usage: compare_with_linux.sh WINDOWS_BIN_DIR LINUX_BIN_DIR WORK_DIR
set -uo pipefail

windows_dir=$1
linux_dir=$2
work=$3
mkdir -p "$work"
export WINEPREFIX="$work/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Arguments reach Wine as UTF-8 only under a UTF-8 locale.
export LC_ALL=C.UTF-8
unset TERM NO_COLOR

# The first start of a prefix sets it up and talks about it; do that once, out of the way.
if [[ ! -d $WINEPREFIX ]]; then
    wine cmd /c exit >/dev/null 2>&1 || true
fi

failures=0
cases=0

# Times, thread ids and the program's own name differ by nature between two runs.
mask() {
    sed -E -e 's/[0-9]+\.[0-9]+s\b/<time>s/g' \
        -e 's/"exec_time": ?[0-9.e+-]+/"exec_time": <time>/g' \
        -e 's/time="[0-9.]+"/time="<time>"/g' \
        -e 's/timestamp="[^"]*"/timestamp="<stamp>"/g' \
        -e "s/thread '([^']*)' \\([0-9]+\\)/thread '\\1' (<id>)/g" \
        -e 's/^Usage: [^ ]+ /Usage: <program> /'
}

# With several worker threads checks finish in any order, on either system: such runs are
# compared line by line as sets (a JUnit document one element a line).
canonical() {
    if ((ordered)); then
        mask
    else
        mask | sed 's/></>\n</g' | LC_ALL=C sort
    fi
}

# [ordered=1] run_both NAME PROGRAM [ENV=VALUE...] -- ARGS...
run_both() {
    local name=$1 program=$2
    shift 2
    local environment=()
    while [[ $1 != -- ]]; do environment+=("$1"); shift; done
    shift
    cases=$((cases + 1))
    local out="$work/$name"
    mkdir -p "$out"
    # The log file option, if any, gets a path of each side's own.
    local linux_args=() windows_args=()
    for argument in "$@"; do
        linux_args+=("${argument//@LOG@/$out/linux.log}")
        windows_args+=("${argument//@LOG@/$out/windows.log}")
    done
    (cd "$out" && env "${environment[@]}" "$linux_dir/$program" "${linux_args[@]}" \
        >linux.out 2>linux.err; echo $? >linux.status)
    (cd "$out" && env "${environment[@]}" wine "$windows_dir/$program.exe" "${windows_args[@]}" \
        >windows.out 2>windows.err; echo $? >windows.status)
    local differs=0
    for part in out err status log; do
        [[ -e $out/linux.$part || -e $out/windows.$part ]] || continue
        if ! diff <(canonical <"$out/linux.$part" 2>/dev/null) <(canonical <"$out/windows.$part" 2>/dev/null) \
            >"$out/$part.diff"; then
            differs=1
            echo "--- $name: $part differs (Linux < > Windows)"
            head -20 "$out/$part.diff"
        fi
    done
    if [[ ! -s $out/linux.out && ! -s $out/linux.err ]]; then
        echo "--- $name: the Linux run wrote nothing; the case proves nothing"
        differs=1
    fi
    if ((differs)); then
        failures=$((failures + 1))
    else
        echo "same: $name"
    fi
}

unstable=(CHECK_UNSTABLE=1)
ordered=0
run_both default cli_parse --
ordered=1 run_both one_thread cli_parse -- --test-threads 1
run_both terse cli_parse -- --format terse
ordered=1 run_both list cli_parse -- --list
run_both filter cli_parse -- parse_send
ordered=1 run_both exact_filter cli_parse -- --exact parse_send
run_both json cli_parse "${unstable[@]}" -- -X unstable-options --format json
ordered=1 run_both json_one_thread cli_parse "${unstable[@]}" -- -X unstable-options --format json --test-threads 1
run_both junit cli_parse "${unstable[@]}" -- -X unstable-options --format junit
ordered=1 run_both list_json cli_parse "${unstable[@]}" -- -X unstable-options --format json --list
run_both logfile cli_parse -- --logfile @LOG@
ordered=1 run_both refused_option cli_parse -- --no-such-option
ordered=1 run_both refused_value cli_parse -- --test-threads many
ordered=1 run_both help cli_parse -- --help

words=(
    "send é✓"
    "send --from ünïcode ∂elta"
    "ring Ω"
    "live --help"
    "--help"
    "send"
    "nonsense"
    "send --no-such-flag x"
    "日本語"
)
index=0
for line in "${words[@]}"; do
    index=$((index + 1))
    read -r -a argv <<<"$line"
    ordered=1 run_both "jay_parse_$index" jay-parse -- "${argv[@]}"
done

# Colour through the console: on a pseudo-terminal with no TERM, the Windows program has no
# description to read and must colour through the console attributes, which Wine's console
# turns into escape sequences.
cases=$((cases + 1))
script -qfec "env -u TERM wine '$windows_dir/cli_parse.exe' --test-threads 1" /dev/null \
    >"$work/console_colour.out" 2>&1 </dev/null
if grep -q $'\e\\[[0-9;]*m' "$work/console_colour.out" &&
    grep -q 'test result: .*ok.* 43 passed' <(sed -E $'s/\e\\[[0-9;?]*[a-zA-Z]//g' "$work/console_colour.out"); then
    echo "same: console colour (escape sequences from the console attributes)"
else
    echo "--- console colour: no colour or no whole report on a console"
    head -c 2000 "$work/console_colour.out" | od -c | head -30
    failures=$((failures + 1))
fi

echo "$((cases - failures)) of $cases runs match"
((failures == 0))
