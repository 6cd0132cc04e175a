#!/usr/bin/env bash
# Builds VELT with warnings as errors and the address and undefined-behaviour sanitizers, runs the
# fuzz targets briefly, then runs every test. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh test
build=${VELT_TEST_BUILD:-build-test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVELT_WARNINGS=ON -DVELT_WERROR=ON -DVELT_SANITIZE=ON -DVELT_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
./scripts/fuzz-briefly.sh
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
