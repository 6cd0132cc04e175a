# Sourced by the bench scripts: sets velt to the velt binary to measure — the path given, else
# $VELT_BINARY, else build-release/velt, else build/velt beside this folder (empty when none is).
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
velt="${1:-${VELT_BINARY:-}}"
if [ -z "$velt" ]; then
  for candidate in "$here/build-release/velt" "$here/build/velt"; do
    if [ -x "$candidate" ]; then velt="$candidate"; break; fi
  done
fi
