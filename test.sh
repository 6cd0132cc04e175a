#!/usr/bin/env bash
# Builds VELT with warnings as errors and the address and undefined-behaviour sanitizers, then runs
# every test while the fuzz targets are built (once per build tree, with clang) and run briefly
# beside them (scripts/fuzz-briefly.sh, at a lower priority, so that the tests keep their pace).
# Arguments go to ctest: ./test.sh -LE realtime leaves out the tests that run in real time.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh test
build=${VELT_TEST_BUILD:-build-test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELT_WARNINGS=ON -DVELT_WERROR=ON -DVELT_SANITIZE=ON -DVELT_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
fuzzLog="$build/fuzz-briefly.log"
nice -n 10 ./scripts/fuzz-briefly.sh >"$fuzzLog" 2>&1 &
fuzz=$!
# The fuzz run ends with the script, however the tests end.
trap 'kill "$fuzz" 2>/dev/null || true' EXIT
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
tests=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@" || tests=$?
fuzzed=0
wait "$fuzz" || fuzzed=$?
trap - EXIT
if [ "$fuzzed" -ne 0 ]; then
  cat "$fuzzLog"
else
  tail -1 "$fuzzLog"
fi
[ "$tests" -eq 0 ] && [ "$fuzzed" -eq 0 ]
