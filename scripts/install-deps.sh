#!/usr/bin/env bash
# Installs the Debian packages that VELT needs, when any is missing:
#   install-deps.sh run     building and running the station program and the TNC stand-in
#   install-deps.sh test    the above, and the tests, velt-mapgen, the fuzz targets and the window
#                           tests (a window under Xvfb driven by xdotool, with a window manager)
#                           (the default)
#   install-deps.sh bench   the above, and the benchmarks
# As root it runs apt-get itself, otherwise through sudo. Without either it names the packages to
# install and ends with status 1; status 0 means every package is there.
set -euo pipefail
want=${1:-test}
run=(g++ cmake make pkg-config libsdl2-dev libpng-dev console-setup-linux)
test=(libgtest-dev
      nlohmann-json3-dev                # velt-mapgen reads GeoJSON with it
      clang libclang-rt-dev             # the fuzz targets (libFuzzer)
      multimon-ng                       # the tests decode the station's Morse with it
      gpsbabel                          # the velt-gpx test reads the GPX back with it
      libax25-dev                       # the AX.25 address encoding is checked against it
      gpsd gpsd-clients                 # the gpsd test plays receiver logs with gpsfake
      iproute2                          # a dead TCP peer: the test's network namespace loses packets
      xvfb xdotool x11-utils            # the window tests: an X server, keys, xwininfo and xprop
      evilwm)                           # a window manager: the window tests toggle full screen
bench=(libbenchmark-dev)
case "$want" in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" "${test[@]}") ;;
  bench) packages=("${run[@]}" "${test[@]}" "${bench[@]}") ;;
  *) echo "usage: $0 [run|test|bench]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps.sh: these Debian packages are missing: ${missing[*]}" >&2
    echo "install-deps.sh: not root and no sudo here; as root run:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq || true
if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "install-deps.sh: apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
