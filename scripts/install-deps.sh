#!/usr/bin/env bash
# Installs the Debian packages that building and testing VELT need, when any is missing.
set -euo pipefail
packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev zlib1g-dev console-setup-linux
          libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xdotool nlohmann-json3-dev
          multimon-ng  # multimon-ng: the tests decode the station's Morse with it
          gpsbabel)    # gpsbabel: only the velt-gpx test, which reads the GPX back with it
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
