#!/usr/bin/env bash
# Runs the Windows programs under Wine and compares every run with the same run of the Linux
# programs: standard output, standard error, exit status and log file, byte for byte once times,
# thread ids and the program's own path are masked. Wine can end a crashed program with status 0,
# so a run is judged by what it wrote, never by its status alone.
# Usage: compare_with_linux.sh WINDOWS_BIN_DIR LINUX_BIN_DIR WORK_DIR WIDE_LAUNCHER
set -uo pipefail

windows_dir=$1
linux_dir=$2
work=$3
launcher=$4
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
# How many checks a whole run of the check program passes: the expected listing's lines.
check_count=$(grep -c ': test$' "$(dirname "${BASH_SOURCE[0]}")/../expected_checks.txt")

# Masking and judging runs, as the other comparisons do.
source "$(dirname "${BASH_SOURCE[0]}")/../compare_runs.sh"
reference=linux reference_label=Linux subject=windows subject_label=Windows
# A non-ASCII folder name, so paths cross both systems' conversions.
files_folder=répertoire

# The UTF-8 of one UTF-16 code unit (hexadecimal), a surrogate in its three-byte form: the bytes
# a Windows program converts it to, so the Linux side is given the same invalid bytes.
utf8_of_unit() {
    local unit=$((16#$1)) format
    if ((unit < 0x80)); then
        printf -v format '\\x%02x' "$unit"
    elif ((unit < 0x800)); then
        printf -v format '\\x%02x\\x%02x' $((0xC0 | unit >> 6)) $((0x80 | (unit & 0x3F)))
    else
        printf -v format '\\x%02x\\x%02x\\x%02x' $((0xE0 | unit >> 12)) $((0x80 | ((unit >> 6) & 0x3F))) \
            $((0x80 | (unit & 0x3F)))
    fi
    printf '%b' "$format"
}

# TEXT with each "\uXXXX" (the launcher's notation for one code unit) replaced by its bytes.
linux_bytes() {
    local rest=$1 converted="" unit
    while [[ $rest =~ ^(.*)\\u([0-9A-Fa-f]{4})(.*)$ ]]; do
        unit=$(utf8_of_unit "${BASH_REMATCH[2]}")
        converted=$unit${BASH_REMATCH[3]}$converted
        rest=${BASH_REMATCH[1]}
    done
    printf '%s' "$rest$converted"
}

# [ordered=1] [wide=1] [colour=1] [crash=1] run_both NAME PROGRAM [ENV=VALUE...] -- ARGS...
# "@LOG@" in an argument is a log file of each side's own, compared as a part of the run;
# "@DIR@" in an argument or a value is a folder of each side's own with a non-ASCII name, whose
# files are compared name by name. With wide=1 the Windows program is started through the
# launcher, so arguments and values may hold "\uXXXX"; the Linux side gets their bytes. With
# colour=1 the Linux report must hold escape sequences, or the case proves nothing. With crash=1
# the run ends by a crash, whose status is each system's own (a signal on Linux, the exception's
# code or 3 for abort on Windows): everything but the status is compared.
run_both() {
    local name=$1 program=$2
    shift 2
    local environment=()
    while [[ $1 != -- ]]; do environment+=("$1"); shift; done
    shift
    cases=$((cases + 1))
    local out="$work/$name"
    rm -rf "$out"
    mkdir -p "$out/linux-$files_folder" "$out/windows-$files_folder"
    # Each side gets paths of its own; the Linux side gets bytes where Windows gets code units.
    local linux_args=() windows_args=() linux_environment=() windows_environment=() argument
    for argument in "$@"; do
        argument=${argument//@LOG@/$out/@SIDE@.log}
        argument=${argument//@DIR@/$out/@SIDE@-$files_folder}
        linux_args+=("$(linux_bytes "${argument//@SIDE@/linux}")")
        windows_args+=("${argument//@SIDE@/windows}")
    done
    for argument in "${environment[@]}"; do
        argument=${argument//@DIR@/$out/@SIDE@-$files_folder}
        linux_environment+=("$(linux_bytes "${argument//@SIDE@/linux}")")
        windows_environment+=("${argument//@SIDE@/windows}")
    done
    (cd "$out" && env "${linux_environment[@]}" "$linux_dir/$program" "${linux_args[@]}" \
        >linux.out 2>linux.err; echo $? >linux.status)
    if ((${wide:-0})); then
        (cd "$out" && wine "$launcher" "${windows_environment[@]}" -- "$windows_dir/$program.exe" \
            "${windows_args[@]}" >windows.out 2>windows.err; echo $? >windows.status)
    else
        (cd "$out" && env "${windows_environment[@]}" wine "$windows_dir/$program.exe" "${windows_args[@]}" \
            >windows.out 2>windows.err; echo $? >windows.status)
    fi
    judge_run "$name" "$out"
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

# The fixture program's checks fail, must fail, are ignored, print, measure and crash on purpose:
# the failure report, captured output and every outcome in every format. Its checks that need
# what MinGW lacks (fork, quick_exit) are left out of the Windows build. fatal_terminate ends the
# process, so the whole runs skip it; it and the hazards are run one at a time below.
fixture=(--skip fatal_)
ordered=1 run_both fixture_one_thread runner_fixture -- "${fixture[@]}" --test-threads 1
run_both fixture_parallel runner_fixture -- "${fixture[@]}"
ordered=1 run_both fixture_terse runner_fixture -- "${fixture[@]}" --test-threads 1 --format terse
ordered=1 run_both fixture_json runner_fixture "${unstable[@]}" -- -X unstable-options "${fixture[@]}" \
    --test-threads 1 --format json --report-time
ordered=1 run_both fixture_junit runner_fixture "${unstable[@]}" -- -X unstable-options "${fixture[@]}" \
    --test-threads 1 --format junit
ordered=1 run_both fixture_show_output runner_fixture -- "${fixture[@]}" --test-threads 1 --show-output
ordered=1 run_both fixture_ignored runner_fixture -- "${fixture[@]}" --test-threads 1 --include-ignored
ordered=1 run_both fixture_logfile runner_fixture -- "${fixture[@]}" --test-threads 1 --logfile @LOG@
ordered=1 run_both fixture_bench runner_fixture -- "${fixture[@]}" --test-threads 1 --bench
ordered=1 run_both fixture_bench_json runner_fixture "${unstable[@]}" -- -X unstable-options \
    "${fixture[@]}" --test-threads 1 --bench --format json
ordered=1 run_both fixture_list runner_fixture -- --list

# Crashes: the dying check's captured output, then a line naming it. A worker's stack overflow is
# left out: Wine leaves a thread that ran into its guard page no stack to report on and ends it
# silently, so the run waits for it for ever (and a helper's overflow goes unnoticed).
hazards=(RUNNER_FIXTURE_HAZARDS=1)
for format in pretty terse json junit; do
    ordered=1 crash=1 run_both "fixture_abort_$format" runner_fixture "${hazards[@]}" "${unstable[@]}" -- \
        -X unstable-options --format "$format" --exact fatal_abort
done
for check in fatal_null_dereference helper_abort helper_not_handed_on_aborts; do
    ordered=1 crash=1 run_both "fixture_$check" runner_fixture "${hazards[@]}" -- --exact "$check"
done
ordered=1 crash=1 run_both fixture_terminate runner_fixture -- --exact fatal_terminate

# Arguments and variables that are not ASCII, or not even valid UTF-16, started through the
# launcher: each must be judged as Linux judges the same value, given as UTF-8 or, for a lone
# surrogate, as the same invalid bytes. Terminal descriptions under names of our own, so that
# only the folder named can colour.
description=
for candidate in /etc/terminfo /lib/terminfo /usr/share/terminfo; do
    [[ -f $candidate/x/xterm-256color ]] && description=$candidate/x/xterm-256color && break
done
if [[ -z $description ]]; then
    echo "--- no xterm-256color terminal description on this machine to colour with"
    exit 1
fi
for folder in "ti-é" "ti-日本" "home-é/.terminfo"; do
    mkdir -p "$work/$folder/c"
    cp "$description" "$work/$folder/c/cli-parse-term"
done
term=TERM=cli-parse-term
wide=1
ordered=1 run_both lone_surrogate_filter cli_parse -- --list 'pars\uD800e'
ordered=1 run_both jay_parse_lone_surrogate jay-parse -- send 'a\uD800b'
ordered=1 run_both unstable_lone_surrogate cli_parse 'CHECK_UNSTABLE=\uD800' -- -X unstable-options --format json --list
ordered=1 run_both unstable_non_ascii cli_parse 'CHECK_UNSTABLE=é' -- -X unstable-options --format json --list
ordered=1 colour=1 run_both terminfo_accented cli_parse $term "TERMINFO=$work/ti-é" -- --color always --test-threads 1
ordered=1 colour=1 run_both terminfo_japanese cli_parse $term "TERMINFO=$work/ti-日本" -- --color always --test-threads 1
ordered=1 colour=1 run_both home_terminfo cli_parse $term "HOME=$work/home-é" -- --color always --test-threads 1
# A folder that is not there: no colour, and above all no failure to convert the name.
ordered=1 run_both terminfo_lone_surrogate cli_parse $term "TERMINFO=$work/ti-\uD800" -- --color always --test-threads 1
ordered=1 run_both farm_filter_non_ascii cli_parse 'TESTBRIDGE_TEST_ONLY=parse_sénd' --
run_both farm_filter_lone_surrogate cli_parse 'TESTBRIDGE_TEST_ONLY=\uD800' --
ordered=1 run_both shuffle_seed cli_parse "${unstable[@]}" CHECK_SHUFFLE_SEED=20261216 -- -X unstable-options --test-threads 1
ordered=1 run_both shuffle_seed_non_ascii cli_parse "${unstable[@]}" 'CHECK_SHUFFLE_SEED=١٢' -- -X unstable-options
ordered=1 run_both shuffle_seed_lone_surrogate cli_parse "${unstable[@]}" 'CHECK_SHUFFLE_SEED=1\uD800' -- -X unstable-options
ordered=1 run_both files_non_ascii cli_parse 'XML_OUTPUT_FILE=@DIR@/rapport-é.xml' 'TEST_PREMATURE_EXIT_FILE=@DIR@/sortie-ü' \
    TEST_TOTAL_SHARDS=2 TEST_SHARD_INDEX=1 'TEST_SHARD_STATUS_FILE=@DIR@/état-日本' -- \
    --test-threads 1 --logfile '@DIR@/journal-日本.log' parse_
unset wide

# Colour through the console: on a pseudo-terminal with no TERM, the Windows program has no
# description to read and must colour through the console attributes, which Wine's console
# turns into escape sequences.
cases=$((cases + 1))
script -qfec "env -u TERM wine '$windows_dir/cli_parse.exe' --test-threads 1" /dev/null \
    >"$work/console_colour.out" 2>&1 </dev/null
if grep -q $'\e\\[[0-9;]*m' "$work/console_colour.out" &&
    grep -q "test result: .*ok.* $check_count passed" <(sed -E $'s/\e\\[[0-9;?]*[a-zA-Z]//g' "$work/console_colour.out"); then
    echo "same: console colour (escape sequences from the console attributes)"
else
    echo "--- console colour: no colour or no whole report on a console"
    head -c 2000 "$work/console_colour.out" | od -c | head -30
    failures=$((failures + 1))
fi

echo "$((cases - failures)) of $cases runs match"
((failures == 0))
