#!/usr/bin/env bash
# Runs the main job: the demonstration program, on the headless back end when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh Release >/dev/null
exec build/Release/fadedemo "$@"
