#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang under AddressSanitizer + UndefinedBehaviorSanitizer
# into build-fuzz/ and runs each for a bounded time (FUZZ_SECONDS, 60 by default), starting
# from its seeds in tests/fuzz/corpus/<target>/. Fails when a target crashes, leaks, times
# out or breaks one of its promises; the input that did it is kept in build-fuzz/fuzz/<target>/.
#   scripts/fuzz.sh [target...]     all targets when none is named
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${FUZZ_SECONDS:-60}
dir=${FUZZ_BUILD_DIR:-build-fuzz}

scripts/install-deps.sh

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGLINTORA_FUZZ=ON -DGLINTORA_SANITIZE=ON -DGLINTORA_BUILD_TESTS=OFF \
    -DGLINTORA_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$dir" --target glintora_fuzzers -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in tests/fuzz/fuzz_*.cpp; do
        name=${source#tests/fuzz/fuzz_}
        targets+=("${name%.cpp}")
    done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp

failed=0
summary=()
for name in "${targets[@]}"; do
    work=$dir/fuzz/$name
    rm -rf "$work"
    mkdir -p "$work/corpus"
    # New inputs go to the first folder; the seeds in the tree stay as they are.
    status=0
    nice "$dir/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "tests/fuzz/corpus/$name" \
        >"$work/log.txt" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log.txt" | tail -1)
    found=$(find "$work/corpus" -type f | wc -l)
    if [ "$status" -ne 0 ]; then
        failed=1
        summary+=("$(printf '%-18s %12s %10s  FAILED (status %s), see %s' "$name" "${runs:-?}" "$found" "$status" "$work/log.txt")")
        tail -40 "$work/log.txt" >&2
    else
        summary+=("$(printf '%-18s %12s %10s  ok' "$name" "${runs:-?}" "$found")")
    fi
done

printf '%-18s %12s %10s  %s\n' target executions "new inputs" result
printf '%s\n' "${summary[@]}"
exit "$failed"
