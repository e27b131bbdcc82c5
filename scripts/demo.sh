#!/usr/bin/env bash
# Runs the main demonstration: effectsdemo, the showcase. With a display it opens the real
# window (the splash first: any key closes it); without one it takes the tour on the headless
# screen and writes its frames into out/effectsdemo. Arguments go to effectsdemo (--tour DIR,
# --help).
#
# The build runs in the open: every compile step is printed as it happens. A first run installs
# missing packages and builds the whole tree (a few minutes on two cores); later runs rebuild
# only effectsdemo and what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/Release/build.ninja ]; then
  echo "demo: first build: installing what is missing, configuring, building (Release) ..."
  bash scripts/setup.sh Release
else
  echo "demo: building effectsdemo (Release) ..."
  cmake --build build/Release --target effectsdemo -j "$(nproc)"
fi
echo "demo: build done"
if [ -n "${DISPLAY:-}" ] || [ $# -gt 0 ]; then
  exec build/Release/effectsdemo "$@"
fi
exec build/Release/effectsdemo --tour out/effectsdemo
