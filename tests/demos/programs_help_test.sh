#!/usr/bin/env bash
# Every demonstration program and tool answers --help with its usage on stdout and success,
# creates no file or folder named after the option, and refuses an option it does not know.
# Usage: programs_help_test.sh PROGRAM...
set -euo pipefail
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
for program in "$@"; do
  name="$(basename "$program")"
  env -u DISPLAY timeout 60 "$program" --help > help.txt 2> help.err ||
    { echo "$name --help failed" >&2; cat help.err >&2; exit 1; }
  grep -qi "^usage: $name" help.txt || { echo "$name --help printed no usage" >&2; cat help.txt >&2; exit 1; }
  if [ -n "$(ls -A | grep -v '^help\.')" ]; then
    echo "$name --help left files behind: $(ls -A)" >&2
    exit 1
  fi
  if env -u DISPLAY timeout 60 "$program" --no-such-option > /dev/null 2>&1; then
    echo "$name accepted --no-such-option" >&2
    exit 1
  fi
  rm -rf -- ./* ./.[!.]* 2> /dev/null || true
done
echo "programs_help: $# programs print their usage"
