#!/usr/bin/env bash
# What CHECK_BACKTRACE costs: the fixture program's one failing check, and the all-pass check
# program, each with and without the variable. Two measures: instructions under callgrind (the
# same on a busy machine as on an idle one) and whole-process CPU (user + system, from
# /usr/bin/time) and peak memory.
# Usage: bench/trace_cost.sh [BUILD_DIR] [RUNS] [BATCH]   (defaults: build, 15, 20)
# Build first with the test preset: `cmake --preset test && cmake --build build --target
# runner_fixture cli_parse`.
set -euo pipefail
build_dir=${1:-build}
runs=${2:-15}
batch=${3:-20}

for program in runner_fixture cli_parse; do
    [[ -x $build_dir/$program ]] || { echo "missing $build_dir/$program: build it first" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time" >&2; exit 1; }

failing=("$build_dir/runner_fixture" --exact fail_equality)
passing=("$build_dir/cli_parse")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

instructions() {  # VALUE command...: instructions of one run with CHECK_BACKTRACE=VALUE
    local value=$1
    shift
    CHECK_BACKTRACE=$value valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$@" \
        >/dev/null 2>"$scratch/log" || true
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$scratch/log"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# LABEL command...: CPU per run (median of RUNS rounds of BATCH runs each, since the system's
# accounting ticks are coarser than one run) and the largest peak, with the variable off and on.
# The rounds alternate off and on, so that a change of the machine's load falls on both alike.
whole_process() {
    local label=$1
    shift
    : >"$scratch/0" && : >"$scratch/1"
    for ((i = 0; i < runs; i++)); do
        for value in 0 1; do
            # shellcheck disable=SC2016  # the inner shell expands them
            CHECK_BACKTRACE=$value /usr/bin/time -a -o "$scratch/$value" -f 'cpu %U %S %M' \
                sh -c 'for _ in $(seq "$0"); do "$@" >/dev/null 2>&1; done; true' "$batch" "$@"
        done
    done
    local off on off_peak on_peak
    off=$(awk -v n="$batch" '$1 == "cpu" { print ($2 + $3) * 1000 / n }' "$scratch/0" | median)
    on=$(awk -v n="$batch" '$1 == "cpu" { print ($2 + $3) * 1000 / n }' "$scratch/1" | median)
    off_peak=$(awk '$1 == "cpu" && $4 > m { m = $4 } END { print m / 1024 }' "$scratch/0")
    on_peak=$(awk '$1 == "cpu" && $4 > m { m = $4 } END { print m / 1024 }' "$scratch/1")
    awk -v l="$label" -v a="$off" -v b="$on" -v pa="$off_peak" -v pb="$on_peak" 'BEGIN {
        printf "%-20s CPU per run %6.2f ms off, %6.2f ms on (%.2fx); peak %.1f MiB off, %.1f MiB on\n",
            l, a, b, (a > 0 ? b / a : 0), pa, pb }'
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
if command -v valgrind >/dev/null; then
    for case in failing passing; do
        declare -n command=$case
        off=$(instructions 0 "${command[@]}")
        on=$(instructions 1 "${command[@]}")
        awk -v l="$case check run:" -v a="$off" -v b="$on" 'BEGIN {
            printf "%-20s instructions %.2f M off, %.2f M on (%.2fx)\n", l, a / 1e6, b / 1e6, b / a }'
    done
else
    echo "valgrind not found: instruction counts left out"
fi
whole_process "failing check run:" "${failing[@]}"
whole_process "passing check run:" "${passing[@]}"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
