#!/usr/bin/env bash
# Draws docs/rueckmeldebogen-seite-1.png, the README's picture of a feedback sheet: the
# sample participant examples/Quendral.dat (blocks 1, 2 and 4 worked) as "Anna Muster" in
# the sample course examples/kurs, the first page of the sheet that quendral-batch --boegen
# writes, rendered by pdftoppm.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target quendral-batch >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/Projektmanagement"
cp -p examples/kurs/*.dat "$work/Projektmanagement/"
cp -p examples/Quendral.dat "$work/Projektmanagement/Muster_Anna.dat"
env -u DISPLAY -u WAYLAND_DISPLAY build/dev/apps/quendral-batch/quendral-batch \
  -o /dev/null --boegen "$work/boegen" "$work/Projektmanagement"
pdftoppm -r 90 -png -f 1 -l 1 -singlefile "$work/boegen/Muster Anna.pdf" \
  docs/rueckmeldebogen-seite-1
