#!/usr/bin/env bash
# Start-up, idle CPU and memory of the whole program, headless and in its window (on a private
# Xvfb display), each figure printed beside its goal:
#
#   start-up to the first main-loop pass (median of 7): headless 50 ms, window 100 ms
#   CPU used while idle for 30 s of real time:          headless 0.2 s, window 0.15 s
#   resident memory at the start and the end of a three-hour virtual-time run at 100 lines a
#   second (1,080,000 mixed lines): window 40 MB, flat (the end within 10% of the start)
#
#   bench/startup_idle_memory.sh [BUILD_DIR] [IDLE_SECONDS] [SOAK_LINES]
#
# BUILD_DIR holds velt and bench_decode_bench (default build-release, -DVELT_BENCH=ON).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-release}"
idleSeconds="${2:-30}"
soakLines="${3:-1080000}"
velt="${VELT:-$build/velt}"  # VELT=path measures another build of the program
for program in velt bench_decode_bench; do
  [ -x "$build/$program" ] || { echo "startup_idle_memory: no $build/$program" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "startup_idle_memory: Xvfb is not installed" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/velt-startup-XXXXXX")"
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display"
cp -r "$here/data/station/." "$work/"
cp -r "$here/data/demo/." "$work/"
station=(--home "$work" --com1 none --com2 none /DEM)

# --- start-up: --run-for 0 ends the run at the first pass that finds nothing to do ------------
startupMs() {
  local times=()
  for _ in 1 2 3 4 5 6 7; do
    local start end
    start=$(date +%s%N)
    "$velt" "$@" "${station[@]}" --run-for 0 >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 4p
}
echo "start-up, headless:   $(startupMs --headless) ms (goal 50 ms)"
echo "start-up, window:     $(startupMs) ms (goal 100 ms)"

# --- idle CPU --------------------------------------------------------------------------------
idleCpu() {
  local times
  TIMEFORMAT='%U %S'
  times=$( { time "$velt" "$@" "${station[@]}" --run-for "$idleSeconds" >/dev/null 2>&1; } 2>&1 )
  awk -v s="$idleSeconds" '{ printf "%.3f s in %d s", $1 + $2, s }' <<<"$times"
}
echo "idle CPU, headless:   $(idleCpu --headless) (goal 0.2 s in 30 s)"
echo "idle CPU, window:     $(idleCpu) (goal 0.15 s in 30 s)"

# --- memory over a three-hour run ------------------------------------------------------------
"$build/bench_decode_bench" --write-replay "$work/soak.txt" "$soakLines"
runFor=$(awk -v n="$soakLines" 'BEGIN { printf "%d", n / 100 + 2 }')
rssOf() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }
"$velt" --home "$work" --com1 "replay:$work/soak.txt" --com2 none /DEM \
  --virtual-clock "2026-12-22 14:00:00" --run-for "$runFor" >/dev/null 2>&1 &
pid=$!
# The start figure is taken a quarter of a second in, when the window has long been up (its
# start-up takes well under 100 ms); a run that ends before then says so rather than print a
# figure of a program still starting.
first=""
last=""
samples=0
while kill -0 $pid 2>/dev/null; do
  now=$(rssOf $pid)
  if [ -n "$now" ]; then
    last=$now
    [ "$samples" -eq 5 ] && first=$now
    samples=$((samples + 1))
  fi
  sleep 0.05
done
wait $pid || true
if [ -z "$first" ]; then
  echo "memory, window:       the run ended before the window was up (give more SOAK_LINES)"
  exit 0
fi
awk -v a="$first" -v b="$last" -v n="$soakLines" 'BEGIN {
  printf "memory, window:       %.1f MB at the start, %.1f MB after %d lines (goal 40 MB, flat)\n",
    a / 1024, b / 1024, n }'
