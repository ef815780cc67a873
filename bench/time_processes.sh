#!/usr/bin/env bash
# Whole-process wall time of the check program against the thread floor (a program that only
# starts and joins 43 threads with 2 MiB stacks): median of many runs each, and their ratio.
# Usage: bench/time_processes.sh [BUILD_DIR] [RUNS]   (defaults: build, 200)
# Build first with a release configuration, e.g. `cmake --preset default && cmake --build build`.
set -euo pipefail
build_dir=${1:-build}
runs=${2:-200}

# bash's own clock in microseconds: reading it starts no process, where `date` would add two
# to every measurement.
[[ -n ${EPOCHREALTIME:-} ]] || { echo "needs bash 5 (EPOCHREALTIME)" >&2; exit 1; }

median_ns() {  # command...: median wall time of `runs` runs, in nanoseconds
    local times=() start end
    for ((i = 0; i < runs; i++)); do
        start=${EPOCHREALTIME/[.,]/}
        "$@" >/dev/null 2>&1
        end=${EPOCHREALTIME/[.,]/}
        times+=($(((10#$end - 10#$start) * 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
        if (NR % 2) print t[(NR + 1) / 2]; else print int((t[NR / 2] + t[NR / 2 + 1]) / 2) }'
}

for program in cli_parse thread_floor; do
    [[ -x $build_dir/$program ]] || { echo "missing $build_dir/$program: build it first" >&2; exit 1; }
done

"$build_dir/cli_parse" >/dev/null  # must pass, or the timing means nothing
checks=$(median_ns "$build_dir/cli_parse")
floor=$(median_ns "$build_dir/thread_floor")
empty=$(median_ns /bin/true)
awk -v c="$checks" -v f="$floor" -v e="$empty" -v n="$runs" 'BEGIN {
    printf "runs each:            %d\n", n
    printf "empty process median: %.3f ms (the shell starting `true`)\n", e / 1e6
    printf "cli_parse median:     %.3f ms\n", c / 1e6
    printf "thread floor median:  %.3f ms\n", f / 1e6
    printf "ratio:                %.2f\n", c / f
}'
