#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly over its seed corpus
# (fuzz/corpus/<name>, made by fuzz/make_corpus.py). New inputs go to a temporary folder, so the
# committed corpus stays as it is; a failing input is kept in build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${LX_FUZZ_SECONDS:-10}"
BUILD_DIR=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLX_FUZZ=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1"
# Undefined behaviour stops the run like a crash instead of being reported and passed over.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ARTIFACTS="$BUILD_DIR/artifacts"
mkdir -p "$ARTIFACTS"
for target in "$BUILD_DIR"/*_fuzz; do
  name=$(basename "$target")
  corpus="fuzz/corpus/${name%_fuzz}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "=== fuzz ${name} (${SECONDS_EACH}s) ==="
  log="$work.log"
  # -timeout: one input that runs this long is a hang.
  if ! "$target" -max_total_time="$SECONDS_EACH" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$ARTIFACTS/${name}-" "$work" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: ${name} failed (input kept in ${ARTIFACTS})"
    exit 1
  fi
  grep -E '^Done|stat::number_of_executed_units' "$log" | tail -n 1 || true
  rm -rf "$work" "$log"
done
