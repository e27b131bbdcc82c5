#!/usr/bin/env bash
# Runs the main job: effectsdemo, the showcase. With a display it opens the real window; without
# one it takes the tour on the headless back end and writes its frames into out/effectsdemo (or
# the folder given with --tour DIR). The build's progress is shown: a first run builds for a few
# minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "demo: building (Release) ..."
bash scripts/setup.sh Release
if [ -n "${DISPLAY:-}" ] || [ $# -gt 0 ]; then
  exec build/Release/effectsdemo "$@"
fi
exec build/Release/effectsdemo --tour out/effectsdemo
