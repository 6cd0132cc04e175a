#!/usr/bin/env bash
# CPU while a GPS streams on COM2 and the station talks to its TNC on COM1: velt-tnc and
# velt-instrument on their pseudo-terminals, the demo station with a GPS read every 5 seconds, and
# X every 5 seconds, so that a status exchange (the station reading the TNC's answers, not the GPS)
# falls in every stretch. Reports the CPU time velt used; a wait that woke at once for the GPS
# port's unread sentences spent a whole core during every exchange.
#
#   bench/gps_port_cpu.sh [path/to/velt] [seconds]
#
# Without a path it uses $VELT_BINARY, then build-release/velt, then build/velt; velt-tnc and
# velt-instrument are taken from beside it.
set -euo pipefail
source "$(dirname "$0")/velt_binary.sh" "${1:-}"
tools="${VELT_TOOLS:-$(dirname "$velt")}"
if [ ! -x "$velt" ] || [ ! -x "$tools/velt-tnc" ] || [ ! -x "$tools/velt-instrument" ]; then
  echo "gps_port_cpu: velt, velt-tnc and velt-instrument are needed" >&2
  exit 2
fi
seconds="${2:-30}"
nmea="$here/tests/data/instruments/realworld/GPSmap-76S.log"
[ -f "$nmea" ] || nmea="${VELT_REALWORLD_DIR:-$here/../../shared/realworld}/nmea/GPSmap-76S.log"

station="$(mktemp -d "${TMPDIR:-/tmp}/velt-gpscpu-XXXXXX")"
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$station"; }
trap cleanup EXIT
cp -r "$here/data/station/." "$here/data/demo/." "$station/"
# The demo configuration with a GPS on COM2 at 4800 baud, read every 5 seconds.
awk 'BEGIN { ORS = "\r\n" } { sub(/\r$/, "") }
     NR == 15 { $0 = "-1 " } NR == 16 { $0 = "COM2:" } NR == 19 { $0 = "4800" } NR == 23 { $0 = " 5 " }
     { print }' "$station/CFIG501.DEM" >"$station/CFIG501.GPS"
echo "# quiet" >"$station/quiet.txt"
"$tools/velt-tnc" --pty "$station/tnc" --script "$station/quiet.txt" >/dev/null 2>&1 &
pids+=($!)
"$tools/velt-instrument" --pty "$station/gps" --input "$nmea" --loop --interval 0.2 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "$station/tnc" ] && [ -e "$station/gps" ] && break; sleep 0.1; done
keys=""
for _ in $(seq $((seconds / 5))); do keys="$keys{wait 5}X"; done
TIMEFORMAT='%R %U %S'
times_line=$( { time "$velt" --headless --home "$station" --com1 "$station/tnc" \
  --com2 "$station/gps" --keys "$keys" --run-for "$seconds" /GPS >/dev/null 2>&1; } 2>&1 )
read -r real user system <<<"$times_line"
cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.3f", u + s }')
echo "velt with a GPS streaming on COM2 for ${real} s: ${user} s user + ${system} s system =" \
  "${cpu} s CPU"
