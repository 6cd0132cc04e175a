#!/usr/bin/env bash
# Builds VELT with warnings as errors and the address and undefined-behaviour sanitizers and runs
# every test. Beside them, at a lower priority so that the build and the tests keep their pace, the
# fuzz targets are built in their own clang tree (once per tree: only what changed is built again)
# and run briefly (scripts/fuzz-briefly.sh). Arguments go to ctest: ./test.sh -LE realtime leaves
# out the tests that run in real time.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh test
build=${VELT_TEST_BUILD:-build-test}
mkdir -p "$build"
fuzzLog="$build/fuzz-briefly.log"
# Its own process group, so that it ends with this script however the script ends; half the
# processors, so that the two builds together do not take more memory than a machine has.
fuzzJobs=${VELT_FUZZ_JOBS:-$((($(nproc) + 1) / 2))}
VELT_FUZZ_JOBS=$fuzzJobs setsid nice -n 10 ./scripts/fuzz-briefly.sh >"$fuzzLog" 2>&1 &
fuzz=$!
trap 'kill -- "-$fuzz" 2>/dev/null || true' EXIT
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELT_WARNINGS=ON -DVELT_WERROR=ON -DVELT_SANITIZE=ON -DVELT_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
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
