#!/usr/bin/env bash
# splashdemo on the headless screen, closed by Escape, Enter and a click on the badge: the form
# is 400 x 400 and centred, fades in over 15 frames of rising brightness, stays open on Space,
# fades out over 15 falling frames and the program ends.
# Usage: splashdemo_test.sh SPLASHDEMO
set -euo pipefail
DEMO="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# Whether the numbers after the last colon of LINE rise (or fall) strictly.
monotonic() {
  local line="$1" dir="$2"
  echo "${line##*:}" | awk -v dir="$dir" 'NF < 2 { exit 1 } {
    for (i = 2; i <= NF; i++) if ((dir == "up" && $i <= $(i-1)) || (dir == "down" && $i >= $(i-1))) exit 1
  }'
}

for close in escape enter click; do
  OUT="$WORK/$close"
  env -u DISPLAY "$DEMO" "$OUT" --close "$close" > "$WORK/$close.log" 2> "$WORK/$close.err"
  LOG="$WORK/$close.log"
  fail() { echo "splashdemo --close $close: $1" >&2; cat "$LOG" "$WORK/$close.err" >&2; exit 1; }
  grep -q "^splashdemo: the form is 400 x 400 at (200, 100) on the 800 x 600 screen, centred$" "$LOG" ||
    fail "not 400 x 400 in the middle of the screen"
  grep -q "^splashdemo: faded in over 15 steps$" "$LOG" || fail "no fade-in of 15 steps"
  monotonic "$(grep '^splashdemo: fade-in,' "$LOG")" up || fail "the fade-in does not rise"
  grep -q "^splashdemo: Space leaves it open$" "$LOG" || fail "Space closed it"
  grep -q "faded it out over 15 steps and ended the program$" "$LOG" || fail "no fade-out of 15 steps"
  monotonic "$(grep '^splashdemo: fade-out,' "$LOG")" down || fail "the fade-out does not fall"
  [ "$(ls "$OUT" | grep -c '^frame[0-9]*\.png$')" -eq 31 ] || fail "not 31 frames written"
done
if env -u DISPLAY "$DEMO" "$WORK/bad" --close space > /dev/null 2>&1; then
  echo "splashdemo accepted --close space" >&2
  exit 1
fi
echo "splashdemo: escape, enter and click each faded it in and out"
