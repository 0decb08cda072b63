#!/bin/bash
# Runs every libFuzzer target of a fuzz build in turn, each for SECONDS on WORKERS processes
# (libFuzzer's fork mode), over its seed corpus and what earlier runs found, and prints a
# Markdown table of the results, kept also in FUZZ_BUILD_DIR/fuzz_results.md. A campaign goes on
# past a crash, a timeout or an out-of-memory so that it reports all it finds; it ends with
# status 1 when any target found something (the inputs are in FUZZ_BUILD_DIR/fuzz_logs/).
#   fuzz_campaign.sh FUZZ_BUILD_DIR SECONDS WORKERS
set -u
build=$(cd "$1" && pwd)
seconds=$2
workers=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)
results=$build/fuzz_results.md

{
    echo "$(date -u +%Y-%m-%d), $seconds s a target on $workers workers, $(clang --version | head -n 1):"
    echo
    echo "| Target | Runs | Edges | Features | Corpus | OOM / timeout / crash |"
    echo "|---|---|---|---|---|---|"
} >"$results"

found=0
for target in "$build"/tests/fuzz/*_fuzz; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    work=$build/tests/fuzz/${name}_found
    logs=$build/fuzz_logs/$name
    rm -rf "$logs"
    mkdir -p "$work" "$logs"
    echo "fuzzing $name for $seconds s on $workers workers" >&2
    # The bound past the campaign's own time is for a target that does not wrap up.
    (cd "$logs" && timeout $((seconds + 120)) "$target" -fork="$workers" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -ignore_crashes=1 \
        -ignore_timeouts=1 -ignore_ooms=1 -artifact_prefix="$logs/" "$work" \
        "$source_dir/tests/fuzz/corpus/$name" >"$logs/log" 2>&1)
    status=$?
    # The last status line: "#RUNS: cov: E ft: F corp: C exec/s N oom/timeout/crash: O/T/C ..."
    last=$(grep -E '^#[0-9]+: cov:' "$logs/log" | tail -n 1)
    row=$(awk '{ sub(/^#/, "", $1); sub(/:$/, "", $1)
                 print $1 " | " $3 " | " $5 " | " $7 " | " $11 }' <<<"$last")
    artifacts=$(find "$logs" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' \
        -o -maxdepth 1 -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | wc -l)
    if [ -z "$last" ] || [ "$status" != 0 ] || [ "$artifacts" != 0 ]; then
        found=1
        echo "$name: exit status $status, $artifacts inputs kept in $logs" >&2
    fi
    echo "| \`$name\` | ${row:-no result (see $logs/log)} |" >>"$results"
done

cat "$results"
exit $found
