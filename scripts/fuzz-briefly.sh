#!/usr/bin/env bash
# Builds every fuzz target (clang, libFuzzer, the address and undefined-behaviour sanitizers) and
# runs each one briefly on its corpus, so that a crash on a known input or soon after shows in
# every test run. Longer runs: build-fuzz/NAME_fuzz -max_total_time=600 fuzz/corpus/NAME
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${VELT_FUZZ_SECONDS:-5}
build=${VELT_FUZZ_BUILD:-build-fuzz}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELT_FUZZ=ON -DVELT_SANITIZE=ON -DVELT_WARNINGS=OFF -DVELT_TESTS=OFF -DVELT_BENCH=OFF >/dev/null
targets=()
for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$build" -j"${VELT_FUZZ_JOBS:-$(nproc)}" --target "${targets[@]}"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  corpus="fuzz/corpus/${target%_fuzz}"
  scratch=$(mktemp -d)
  # New inputs go to a scratch folder, so the committed corpus stays as it is.
  if "$build/$target" -max_total_time="$seconds" -print_final_stats=0 "$scratch" "$corpus" \
      > "$build/$target.log" 2>&1; then
    :
  else
    echo "fuzz: $target found a fault; the end of its log:"; tail -40 "$build/$target.log"
    rm -rf "$scratch"
    exit 1
  fi
  rm -rf "$scratch"
done
echo "fuzz: ${#targets[@]} targets ran ${seconds} s each without a fault"
