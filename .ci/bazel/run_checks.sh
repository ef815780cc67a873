#!/usr/bin/env bash
# CI's Bazel step, run by .ci/run: the Bazel build of every library and program, offline with
# Debian's Bazel 4.2.3, then the check program as a Bazel test in four shards. The runner must
# keep Bazel's test protocol: every check runs in exactly one shard, each shard's test.xml is the
# runner's own JUnit document, --test_filter reaches the runner, a failing check fails its shard
# and names itself in test.xml, and a check that ends the process leaves the premature-exit
# marker.
set -euo pipefail
cd "$(dirname "$0")/../.."

# The package of the check program's targets, and the fixture's.
checks=checks
fixture=tests

bazel=(.ci/bazel/offline)
# Frugal (.bazelrc's ci config), and with a cache that outlives this clone, since CI clones anew.
options=(--config=ci --disk_cache="${XDG_CACHE_HOME:-$HOME/.cache}/cli_parse-bazel")
# The tests run every time: a cached result would show the files of an earlier run.
test_options=(--nocache_test_results)
scratch=$(mktemp -d)
trap '"${bazel[@]}" shutdown; rm -rf "$scratch"' EXIT

fail() {
    echo "bazel step: $*" >&2
    exit 1
}

"${bazel[@]}" build "${options[@]}" //...
testlogs=$("${bazel[@]}" info "${options[@]}" bazel-testlogs)
bin=$("${bazel[@]}" info "${options[@]}" bazel-bin)

# The check names in each shard's test.xml, one a line; fails unless the document is from this
# run and is the runner's (one suite named "test" whose cases are checks, not Bazel's own suite
# named after the target).
checks_in() {
    local document=$1
    [[ $document -nt $scratch/started ]] || fail "$document is missing or from an earlier run"
    [[ $(xmllint --xpath 'count(/testsuites/testsuite)' "$document") == 1 &&
        $(xmllint --xpath 'string(/testsuites/testsuite/@name)' "$document") == test ]] ||
        fail "$document is not the runner's JUnit document"
    xmllint --xpath '/testsuites/testsuite/testcase/@name' "$document" 2>/dev/null |
        sed -n 's/^ *name="\(.*\)"$/\1/p'
}

# Runs the 43 checks (or those FILTER selects) in four shards and compares what the shards ran
# with the program's own listing: each selected check once, and every shard with its share.
sharded_run() {
    local filter=$1
    local filter_option=()
    [[ -n $filter ]] && filter_option=(--test_filter="$filter")
    touch "$scratch/started"
    "${bazel[@]}" test "${options[@]}" "${test_options[@]}" "${filter_option[@]}" "//$checks:cli_parse_test"
    "$bin/$checks/cli_parse" --list ${filter:+"$filter"} | sed -n 's/: test$//p' | sort >"$scratch/expected"
    [[ -s $scratch/expected ]] || fail "the program lists no checks for filter '$filter'"
    : >"$scratch/ran"
    for shard in 1 2 3 4; do
        checks_in "$testlogs/$checks/cli_parse_test/shard_${shard}_of_4/test.xml" >"$scratch/shard"
        [[ -s $scratch/shard || -n $filter ]] || fail "shard $shard ran no check"
        cat "$scratch/shard" >>"$scratch/ran"
    done
    sort "$scratch/ran" -o "$scratch/ran"
    if ! diff -u "$scratch/expected" "$scratch/ran"; then
        fail "the shards did not run each check once (filter '$filter')"
    fi
    echo "bazel step: $(wc -l <"$scratch/ran") checks ran once each over 4 shards${filter:+ (filter '$filter')}"
}
sharded_run ""
sharded_run parse_send

# A failing check: its shard, and only its, fails, and its test.xml names the check with its
# failure and output.
status=0
touch "$scratch/started"
# Its output stays in its log: the console shows no failure report that is not one.
label=//$fixture:runner_fixture_failing_shard_test
"${bazel[@]}" test "${options[@]}" "${test_options[@]}" --test_output=summary \
    --build_event_json_file="$scratch/events.json" "$label" || status=$?
[[ $status == 3 ]] || fail "the failing fixture test ended with status $status, not 3 (tests failed)"
failed=$(jq -r --arg target "$label" 'select(.id.testResult.label == $target)
    | select(.testResult.status == "FAILED") | .id.testResult.shard' "$scratch/events.json")
[[ $failed =~ ^[12]$ ]] || fail "not exactly one failing shard: '$failed'"
document=$testlogs/$fixture/runner_fixture_failing_shard_test/shard_${failed}_of_2/test.xml
[[ $(checks_in "$document") == fail_equality ]] || fail "$document does not hold fail_equality alone"
[[ $(xmllint --xpath 'count(//testcase[@name="fail_equality"]/failure)' "$document") == 1 ]] ||
    fail "$document does not show fail_equality's failure"
grep -q 'about to compare' "$document" || fail "$document lacks fail_equality's output"
echo "bazel step: the failing check failed shard $failed of 2, named in its test.xml"

# A check that calls _exit(0): the marker stays. Bazel 4.2.3 still calls the test passed, later
# versions fail it; the file is what tells.
marker=$testlogs/$fixture/runner_fixture_premature_exit_test/test.exited_prematurely
touch "$scratch/started"
status=0
"${bazel[@]}" test "${options[@]}" "${test_options[@]}" "//$fixture:runner_fixture_premature_exit_test" ||
    status=$?
[[ $status == 0 || $status == 3 ]] || fail "the premature-exit fixture test ended with status $status"
[[ $marker -nt $scratch/started ]] || fail "no premature-exit marker after a check called _exit(0)"
echo "bazel step: a check's _exit(0) left the premature-exit marker"
