#!/usr/bin/env bash
# Builds and runs the whole test suite: Release, then AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for config in Release asan; do
  echo "=== ${config} ==="
  bash scripts/setup.sh "$config"
  ctest --test-dir "build/${config}" --output-on-failure -j "$(nproc)" --repeat until-pass:2
done
# The libFuzzer targets (clang) run on request: LX_RUN_FUZZ=1 bash scripts/test.sh
if [ "${LX_RUN_FUZZ:-0}" = "1" ]; then bash scripts/fuzz.sh; fi
echo "all tests passed"
