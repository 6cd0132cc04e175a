#!/usr/bin/env bash
# The long fuzz run: every target (built optimised, with the address and undefined-behaviour
# sanitizers) for SECONDS each, at most JOBS at a time and niced, so that the machine stays usable.
# Each target grows its own corpus in the build folder, starting from fuzz/corpus (the committed
# seeds stay as they are). At the end: the executions of every target and their total, from
# libFuzzer's final statistics; a target that found a fault names its crash file.
#   scripts/fuzz-long.sh [SECONDS] [JOBS] [TARGET...]   (defaults: 600 s, 4 at a time, every target)
# VELT_FUZZ_OPTIONS adds libFuzzer options (-max_len=1024, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-4}
shift $(($# < 2 ? $# : 2))
build=${VELT_FUZZ_BUILD:-build-fuzz-long}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O2 -g" \
  "-DCMAKE_C_FLAGS_DEBUG=-O2 -g" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELT_FUZZ=ON -DVELT_SANITIZE=ON -DVELT_WARNINGS=OFF -DVELT_TESTS=OFF -DVELT_BENCH=OFF >/dev/null
mapfile -t targets < "$build/fuzz_targets.txt"
if (($# > 0)); then targets=("${@/%/_fuzz}"); fi
nice -n 19 cmake --build "$build" -j"${VELT_FUZZ_BUILD_JOBS:-8}" --target "${targets[@]}" >/dev/null
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:malloc_context_size=2
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export build seconds options=${VELT_FUZZ_OPTIONS:-}

run_one() {
  local target=$1 corpus="$build/corpus/${1%_fuzz}"
  mkdir -p "$corpus"
  nice -n 19 "$build/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=60 \
    -artifact_prefix="$build/$target-" $options "$corpus" "fuzz/corpus/${target%_fuzz}" \
    > "$build/$target.long.log" 2>&1 || echo "fuzz: $target found a fault (see $build/$target.long.log)"
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

total=0
for target in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.long.log" | tail -1)
  if grep -q "found a fault\|deadly signal\|ERROR: " "$build/$target.long.log"; then runs="$runs (fault)"; fi
  printf '%-24s %12s\n' "$target" "${runs:-?}"
  [[ $runs == *fault* ]] || total=$((total + ${runs:-0}))
done
printf '%-24s %12s\n' "total (without faults)" "$total"
