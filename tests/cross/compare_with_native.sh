#!/usr/bin/env bash
# Runs a Linux cross-build's programs (through the emulator, if one is given) and compares every
# run with the same run of the machine's own programs: standard output, standard error, exit
# status and the files written, byte for byte once times and thread ids are masked and the
# emulator's own words about a crash are taken out.
# Usage: compare_with_native.sh TARGET_BIN_DIR NATIVE_BIN_DIR WORK_DIR SIZE_BITS [EMULATOR...]
set -uo pipefail

target_dir=$1
native_dir=$2
work=$3
size_bits=$4
shift 4
emulator=("$@")
mkdir -p "$work"
export LC_ALL=C.UTF-8
unset TERM NO_COLOR TERMINFO TERMINFO_DIRS

failures=0
cases=0

# Masking and judging runs, as the other comparisons do.
source "$(dirname "${BASH_SOURCE[0]}")/../compare_runs.sh"
reference=native reference_label=native subject=target subject_label=target
files_folder=files

# [ordered=1] [colour=1] run_both NAME PROGRAM [ENV=VALUE...] -- ARGS...
# "@DIR@" in an argument or a value is a folder of each side's own, whose files are compared
# name by name. "@TOO_MANY@" is one more than the largest unsigned size: 2^64 on the machine, and
# 2^SIZE_BITS on the target, which must refuse it in the same words. With colour=1 the native
# report must hold escape sequences, or the case proves nothing.
run_both() {
    local name=$1 program=$2
    shift 2
    local environment=()
    while [[ $1 != -- ]]; do environment+=("$1"); shift; done
    shift
    cases=$((cases + 1))
    local out="$work/$name"
    rm -rf "$out"
    mkdir -p "$out/native-$files_folder" "$out/target-$files_folder"
    local native_args=() target_args=() native_environment=() target_environment=() argument
    for argument in "$@"; do
        argument=${argument//@DIR@/$out/@SIDE@-$files_folder}
        native_args+=("$(sed 's/@TOO_MANY@/18446744073709551616/g' <<<"${argument//@SIDE@/native}")")
        target_args+=("$(sed "s/@TOO_MANY@/$too_many/g" <<<"${argument//@SIDE@/target}")")
    done
    for argument in "${environment[@]}"; do
        argument=${argument//@DIR@/$out/@SIDE@-$files_folder}
        native_environment+=("${argument//@SIDE@/native}")
        target_environment+=("${argument//@SIDE@/target}")
    done
    # The shell's own words about a crashed program stay out of the comparison's output.
    (cd "$out" && env "${native_environment[@]}" "$native_dir/$program" "${native_args[@]}" \
        >native.out 2>native.err; echo $? >native.status) 2>/dev/null
    (cd "$out" && env "${target_environment[@]}" "${emulator[@]}" "$target_dir/$program" "${target_args[@]}" \
        >target.out 2>target.err; echo $? >target.status) 2>/dev/null
    judge_run "$name" "$out"
}

# One more than the target's largest unsigned size.
if ((size_bits == 64)); then
    too_many=18446744073709551616
else
    too_many=$(printf '%u' $((1 << size_bits)))
fi

unstable=(CHECK_UNSTABLE=1)
ordered=0
run_both default cli_parse --
ordered=1 run_both one_thread cli_parse -- --test-threads 1
run_both terse cli_parse -- --format terse
ordered=1 run_both list cli_parse -- --list
run_both filter cli_parse -- parse_send
ordered=1 run_both exact_filter cli_parse -- --exact parse_send
ordered=1 run_both skip cli_parse -- --skip parse_ --test-threads 1
run_both json cli_parse "${unstable[@]}" -- -X unstable-options --format json
ordered=1 run_both json_one_thread cli_parse "${unstable[@]}" -- -X unstable-options --format json --test-threads 1
run_both junit cli_parse "${unstable[@]}" -- -X unstable-options --format junit
ordered=1 run_both list_json cli_parse "${unstable[@]}" -- -X unstable-options --format json --list
ordered=1 run_both shuffle_seed cli_parse "${unstable[@]}" CHECK_SHUFFLE_SEED=20261216 -- -X unstable-options --test-threads 1
run_both logfile cli_parse -- --logfile @DIR@/run.log
ordered=1 run_both refused_option cli_parse -- --no-such-option
ordered=1 run_both refused_value cli_parse -- --test-threads many
ordered=1 run_both help cli_parse -- --help
# The largest unsigned size is the most threads a program takes: one more is refused, on a
# 32-bit target well below the machine's limit.
ordered=1 run_both threads_above_largest cli_parse -- --list --test-threads @TOO_MANY@
ordered=1 run_both threads_largest_32_bit cli_parse -- --list --test-threads 4294967295

# The farm's files: shards, the status file, the premature-exit marker and the JUnit report.
ordered=1 run_both farm_files cli_parse XML_OUTPUT_FILE=@DIR@/report.xml TEST_PREMATURE_EXIT_FILE=@DIR@/exit \
    TEST_TOTAL_SHARDS=2 TEST_SHARD_INDEX=1 TEST_SHARD_STATUS_FILE=@DIR@/status -- --test-threads 1
run_both farm_filter cli_parse TESTBRIDGE_TEST_ONLY=parse_send --

# Colour through terminal descriptions in both formats: xterm-color in the legacy one (16-bit
# numbers), xterm-256color in the extended one (32-bit numbers), both little-endian whatever the
# target, under names of our own so that only the folder named can colour.
legacy= extended=
for folder in /etc/terminfo /lib/terminfo /usr/share/terminfo; do
    [[ -z $legacy && -f $folder/x/xterm-color ]] && legacy=$folder/x/xterm-color
    [[ -z $extended && -f $folder/x/xterm-256color ]] && extended=$folder/x/xterm-256color
done
if [[ -z $legacy || -z $extended ]]; then
    echo "--- no xterm-color and xterm-256color terminal descriptions on this machine (ncurses-term)"
    exit 1
fi
mkdir -p "$work/terminfo-legacy/c" "$work/terminfo-extended/c"
cp "$legacy" "$work/terminfo-legacy/c/cli-parse-term"
cp "$extended" "$work/terminfo-extended/c/cli-parse-term"
ordered=1 colour=1 run_both colour_legacy_description cli_parse TERM=cli-parse-term \
    "TERMINFO=$work/terminfo-legacy" -- --color always --test-threads 1
ordered=1 colour=1 run_both colour_extended_description cli_parse TERM=cli-parse-term \
    "TERMINFO=$work/terminfo-extended" -- --color always --test-threads 1
ordered=1 run_both no_colour_unknown_terminal cli_parse TERM=no-such-terminal \
    "TERMINFO=$work/terminfo-extended" -- --color always --test-threads 1

# The fixture program: failures, should-fail forms, captured output, ignored checks, benchmarks.
ordered=1 run_both fixture_failures runner_fixture -- --test-threads 1 --skip fatal_
run_both fixture_failures_threads runner_fixture -- --skip fatal_
ordered=1 run_both fixture_show_output runner_fixture -- --test-threads 1 --show-output pass_
ordered=1 run_both fixture_list_ignored runner_fixture -- --list --format terse --ignored
ordered=1 run_both fixture_ignored runner_fixture -- --test-threads 1 --ignored ignored_
ordered=1 run_both fixture_bench runner_fixture -- --bench
ordered=1 run_both fixture_terse runner_fixture -- --test-threads 1 --format terse terse_
ordered=1 run_both fixture_json runner_fixture "${unstable[@]}" -- -X unstable-options --format json --test-threads 1 --skip fatal_
ordered=1 run_both fixture_junit runner_fixture "${unstable[@]}" -- -X unstable-options --format junit --test-threads 1 --skip fatal_
# Crashes: the report names the check on every target.
hazards=(RUNNER_FIXTURE_HAZARDS=1)
for check in fatal_abort fatal_null_dereference fatal_stack_overflow helper_abort helper_stack_overflow; do
    ordered=1 run_both "crash_$check" runner_fixture "${hazards[@]}" -- --exact "$check"
done
# A frame bigger than the whole stack probes its way down into its own guard, however far apart
# the target's probes are, and is reported as running out of stack.
run_both crash_big_frame runner_fixture "${hazards[@]}" -- --test-threads 4 stack_big_frame stack_neighbour
if ! grep -q "^error: test 'stack_big_frame' ran out of stack" "$work/crash_big_frame/target.err"; then
    echo "--- crash_big_frame: the target does not report running out of stack"
    failures=$((failures + 1))
fi

# jay-parse over its grammar cases: each subcommand, help, and refusals.
words=(
    "send é✓"
    "send --from ünïcode ∂elta"
    "send target --deferred"
    "ring Ω"
    "live --help"
    "--help"
    "--version"
    "send"
    "nonsense"
    "send --no-such-flag x"
    "poll myid --timeout 18446744073709551615"
    "poll myid --timeout 18446744073709551616"
    "_psyche-wrapper me 30 4294967295 main"
    "_psyche-wrapper me 30 4294967296 main"
    "日本語"
)
index=0
for line in "${words[@]}"; do
    index=$((index + 1))
    read -r -a argv <<<"$line"
    ordered=1 run_both "jay_parse_$index" jay-parse -- "${argv[@]}"
done

echo "$((cases - failures)) of $cases runs match"
((failures == 0))
