#!/usr/bin/env bash
# Idle CPU benchmark: runs velt headless for 30 seconds of real time on a configured station with
# nothing arriving and no keys, and reports the CPU time the whole process used (budget 0.2 s).
#
#   bench/idle_cpu.sh [path/to/velt] [seconds]
#
# Without a path it uses $VELT_BINARY, then build-release/velt, then build/velt.
set -euo pipefail
source "$(dirname "$0")/velt_binary.sh" "${1:-}"
if [ -z "$velt" ] || [ ! -x "$velt" ]; then
  echo "idle_cpu: no velt binary (give its path, or build build-release first)" >&2
  exit 2
fi
seconds="${2:-30}"
budget="0.2"

station="$(mktemp -d "${TMPDIR:-/tmp}/velt-idle-XXXXXX")"
trap 'rm -rf "$station"' EXIT
cp "$here/tests/data/core/MAPLIST.vlt" "$here/tests/data/core/CFIG501.VLT" "$station/"
mkdir -p "$station/MAPS"
cp "$here/tests/data/core/MAPS/AREA.MAP" "$station/MAPS/"

# The real clock: program time is wall time, so the loop's idling is what is measured.
TIMEFORMAT='%R %U %S'
times_line=$( { time "$velt" --headless --home "$station" --com1 none --com2 none \
  --run-for "$seconds" >/dev/null 2>&1; } 2>&1 )
read -r real user system <<<"$times_line"
cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.3f", u + s }')
echo "velt idle for ${real} s of real time: ${user} s user + ${system} s system = ${cpu} s CPU" \
  "(budget ${budget} s)"
awk -v c="$cpu" -v b="$budget" -v s="$seconds" 'BEGIN { exit !(c * 30 / s <= b) }' || {
  echo "idle_cpu: ABOVE the budget" >&2
  exit 1
}
