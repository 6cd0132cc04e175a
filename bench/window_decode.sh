#!/usr/bin/env bash
# Decoding speed of the whole program, headless and with its window shown (under Xvfb): the demo
# station takes a generated busy channel (100,000 mixed lines, 100 a second) from a replay file
# on the virtual clock, so it works as fast as it can; the CPU time of the process gives the
# lines per second beside their goals (250,000 headless, 50,000 with the window).
#
#   bench/window_decode.sh [BUILD_DIR] [LINES]
#
# BUILD_DIR holds velt and bench_decode_bench (default build-release, built with -DVELT_BENCH=ON);
# VELT=path runs another build of velt on the same traffic, to compare.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-release}"
lines="${2:-100000}"
for program in velt bench_decode_bench; do
  [ -x "$build/$program" ] || { echo "window_decode: no $build/$program" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/velt-window-decode-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp -r "$here/data/station/." "$work/"
cp -r "$here/data/demo/." "$work/"
"$build/bench_decode_bench" --write-replay "$work/traffic.txt" "$lines"
velt="${VELT:-$build/velt}"  # VELT=path measures another build of the program
runFor=$(awk -v n="$lines" 'BEGIN { printf "%d", n / 100 + 2 }')

# CPU seconds (user + system) of velt alone in one run: "$@" is what starts it (velt, or
# xvfb-run and velt), the rest of its arguments follow.
cpuOf() {
  "$@" bash -c 'TIMEFORMAT="%U %S"; { time "$0" "$@" >/dev/null 2>&1; } 2>&1' "$velt" \
    --home "$work" --com1 "replay:$work/traffic.txt" --com2 none /DEM \
    --virtual-clock "2026-12-22 14:00:00" --run-for "$runFor" "${extra[@]}" |
    awk '{ printf "%.3f", $1 + $2 }'
}

report() {
  local what=$1 cpu=$2 goal=$3
  awk -v w="$what" -v c="$cpu" -v n="$lines" -v g="$goal" 'BEGIN {
    printf "%-22s %8.0f lines/s  (%d lines in %.2f s of CPU; goal %d lines/s)\n", w, n / c, n, c, g }'
}

extra=(--headless)
report "headless" "$(cpuOf env)" 250000
if command -v xvfb-run >/dev/null; then
  extra=()
  report "window (Xvfb)" "$(cpuOf xvfb-run -a -s "-screen 0 1024x768x24")" 50000
else
  echo "window (Xvfb)          skipped: xvfb-run is not installed"
fi
