#!/usr/bin/env bash
# What the runner costs per check, against the floor of bare threads that do nothing: CPU time
# (user + system) and peak memory of `many_checks N` with the default worker count and with
# `--test-threads 1`, and of `thread_floor N 1` (one thread after another, the floor of one worker)
# and `thread_floor N 2` (two alive at a time, the floor of the default two workers), for N =
# 1,000, 10,000 and 100,000. Each floor is also run with `calls`: its threads then make the
# system calls a worker must make and a line is written per thread, which shows how much of the
# runner's extra is its own code. The programs run interleaved, round after round, so that a change in
# the machine's load falls on all of them alike; the figures are the medians over the rounds.
# Usage: bench/many_checks.sh [BUILD_DIR] [ROUNDS] [N...]   (defaults: build, 5, 1000 10000 100000)
# Build first with the test preset:
# `cmake --preset test && cmake --build build --target many_checks thread_floor process_usage`.
set -euo pipefail
build_dir=${1:-build}
rounds=${2:-5}
shift $(($# > 2 ? 2 : $#))
sizes=("$@")
((${#sizes[@]})) || sizes=(1000 10000 100000)

for program in many_checks thread_floor process_usage; do
    [[ -x $build_dir/$program ]] || { echo "missing $build_dir/$program: build it first" >&2; exit 1; }
done

samples=$(mktemp)
trap 'rm -f "$samples"' EXIT

# measure LABEL N COMMAND...: one sample line "LABEL N cpu_seconds peak_kib"
measure() {
    local label=$1 n=$2
    shift 2
    echo "$label $n $("$build_dir/process_usage" "$@")" >>"$samples"
}

for n in "${sizes[@]}"; do
    "$build_dir/many_checks" "$n" >/dev/null || { echo "many_checks $n failed" >&2; exit 1; }
done
for ((round = 0; round < rounds; round++)); do
    for n in "${sizes[@]}"; do
        measure floor "$n" "$build_dir/thread_floor" "$n" 1
        measure floor2 "$n" "$build_dir/thread_floor" "$n" 2
        measure calls "$n" "$build_dir/thread_floor" "$n" 1 calls
        measure calls2 "$n" "$build_dir/thread_floor" "$n" 2 calls
        measure default "$n" "$build_dir/many_checks" "$n"
        measure one "$n" "$build_dir/many_checks" "$n" --test-threads 1
    done
done

echo "load: $(cut -d' ' -f1-3 /proc/loadavg), processors: $(nproc), rounds: $rounds"
printf '%-8s %-28s %12s %10s %14s\n' N program "CPU/check" "× its floor" "peak/check"
for n in "${sizes[@]}"; do
    median() {  # LABEL FIELD
        awk -v l="$1" -v n="$n" -v f="$2" '$1 == l && $2 == n { print $f }' "$samples" | sort -g |
            awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
    }
    # Each runs against the floor of its own mode: one at a time, or two alive at a time.
    for label in floor floor2 calls calls2 default one; do
        case $label in
            floor) name="thread_floor N 1" floor=$(median floor 3) ;;
            floor2) name="thread_floor N 2" floor=$(median floor2 3) ;;
            calls) name="thread_floor N 1 calls" floor=$(median floor 3) ;;
            calls2) name="thread_floor N 2 calls" floor=$(median floor2 3) ;;
            default) name="many_checks N" floor=$(median floor2 3) ;;
            one) name="many_checks N --test-threads 1" floor=$(median floor 3) ;;
        esac
        awk -v n="$n" -v name="$name" -v cpu="$(median "$label" 3)" -v peak="$(median "$label" 4)" -v floor="$floor" 'BEGIN {
            printf "%-8d %-28s %9.1f µs %9.2f× %10.2f KiB\n", n, name, cpu / n * 1e6, cpu / floor, peak / n
        }'
    done
done
