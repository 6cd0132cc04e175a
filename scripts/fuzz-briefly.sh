#!/usr/bin/env bash
# Builds every fuzz target (clang, libFuzzer, the address and undefined-behaviour sanitizers) and
# runs each one briefly on its corpus, the targets side by side, so that a crash on a known input
# or soon after shows in every test run. Longer runs: build-fuzz/NAME_fuzz -max_total_time=600
# fuzz/corpus/NAME (scripts/fuzz-long.sh runs them all).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${VELT_FUZZ_SECONDS:-3}
build=${VELT_FUZZ_BUILD:-build-fuzz}
jobs=${VELT_FUZZ_JOBS:-$(nproc)}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELT_FUZZ=ON -DVELT_SANITIZE=ON -DVELT_WARNINGS=OFF -DVELT_TESTS=OFF -DVELT_BENCH=OFF >/dev/null
mapfile -t targets < "$build/fuzz_targets.txt"
cmake --build "$build" -j"$jobs" --target fuzz_all
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export build seconds

# One target: new inputs go to a scratch folder, so the committed corpus stays as it is. A fault
# prints the end of the target's log.
run_one() {
  local target=$1 scratch
  scratch=$(mktemp -d)
  if "$build/$target" -max_total_time="$seconds" -print_final_stats=0 -timeout=25 \
      -artifact_prefix="$build/$target-" "$scratch" "fuzz/corpus/${target%_fuzz}" \
      > "$build/$target.log" 2>&1; then
    rm -rf "$scratch"
  else
    rm -rf "$scratch"
    echo "fuzz: $target found a fault; the end of its log:"
    tail -40 "$build/$target.log"
    return 1
  fi
}
export -f run_one
if ! printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'; then
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds} s each without a fault"
