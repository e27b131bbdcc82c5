#!/usr/bin/env bash
# Checks that the C++ sources are formatted as .clang-format says (Debian's clang-format).
# Prints every file that differs and fails; with --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

FIX=0
[ "${1:-}" = "--fix" ] && FIX=1
if ! command -v clang-format >/dev/null; then
  echo "check_format: clang-format is missing (bash scripts/setup.sh installs it)" >&2
  exit 2
fi

mapfile -t files < <(git ls-files -- '*.cpp' '*.h' | grep -v '^fuzz/corpus/')
bad=0
for f in "${files[@]}"; do
  if [ "$FIX" = 1 ]; then
    clang-format -i "$f"
  elif ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "check_format: $f is not formatted (clang-format -i $f)"
    bad=1
  fi
done
if [ "$bad" = 1 ]; then exit 1; fi
echo "check_format: ${#files[@]} files formatted"
