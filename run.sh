#!/usr/bin/env bash
# Builds VELT (release) and runs a demo station on the TNC stand-in: velt-tnc plays an hour of
# traffic around Washington, DC on a pseudo-terminal and velt listens to it as its COM1.
# Extra arguments go to velt (for example: ./run.sh --headless --run-for 60 --screenshot s.png).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh run
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVELT_WARNINGS=OFF -DVELT_TESTS=OFF -DVELT_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target velt velt-tnc
station=${VELT_STATION:-$PWD/station}
if [ ! -f "$station/MAPLIST.vlt" ]; then
  mkdir -p "$station"
  cp -r data/station/. "$station/"
  cp -r data/demo/. "$station/"
fi
link="$station/tnc-link"
./build-release/velt-tnc --pty "$link" --script data/demo/traffic.txt \
  --transmitted "$station/transmitted.txt" &
tnc=$!
trap 'kill $tnc 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
./build-release/velt --home "$station" --com1 "$link" --com2 none /DEM "$@"
