#!/usr/bin/env bash
# Checks the include direction and the code style, then builds and runs the whole test suite:
# Release (and the installed package, see package_test.sh, and the reference documentation), then
# AddressSanitizer + UndefinedBehaviorSanitizer, then the X11 back end's tests under Xvfb, then
# each libFuzzer target for a few seconds. No test is retried: a flaky test is a defect.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check_layers.sh
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for config in Release asan; do
  echo "=== ${config} ==="
  bash scripts/setup.sh "$config"
  # The style check needs clang-format, which the first setup installs.
  if [ "$config" = Release ]; then bash scripts/check_format.sh; fi
  ctest --test-dir "build/${config}" --output-on-failure -j "$(nproc)"
  if [ "$config" = Release ]; then
    # Install, find_package, pkg-config and the Debian packages, from the Release build.
    bash scripts/package_test.sh "build/${config}"
    bash scripts/docs.sh --strict
  fi
done
if [ -f scripts/x11_test.sh ]; then bash scripts/x11_test.sh build/Release; fi
LX_FUZZ_SECONDS="${LX_FUZZ_SECONDS:-5}" bash scripts/fuzz.sh
echo "all tests passed"
