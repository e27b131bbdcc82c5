#!/usr/bin/env bash
# effectsdemo's tour on the headless screen: each toolbar entry shows the page of the same
# index, the small panel's background changes, the close button ends the program, no overlay is
# left after any step and no slot is active at the end; --help prints the usage.
# Usage: effectsdemo_test.sh EFFECTSDEMO
set -euo pipefail
DEMO="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
LOG="$WORK/tour.log"
fail() { echo "effectsdemo: $1" >&2; cat "$LOG" "$WORK/tour.err" >&2 || true; exit 1; }

env -u DISPLAY "$DEMO" --tour "$WORK/out" > "$LOG" 2> "$WORK/tour.err" || fail "the tour failed"
for entry in 0 1 2 3 4; do
  grep -qx "effectsdemo: toolbar entry $entry shows PageIndex $entry" "$LOG" ||
    fail "toolbar entry $entry does not show page index $entry"
done
grep -qx "effectsdemo: the small panel shows background 1" "$LOG" ||
  fail "Change TlxPanel BG did not change the panel's background"
# "Execute animation..." three times: list entries 1, 2, 0, in that order.
[ "$(grep '^effectsdemo: the image shows list entry' "$LOG" | sed 's/.* //' | tr '\n' ' ')" = "1 2 0 " ] ||
  fail "Execute animation... did not cycle the image through 1, 2, 0"
# "<<  Change image" twice: storage image 8, then 9 again.
[ "$(grep '^effectsdemo: the image view shows storage image' "$LOG" | sed 's/.* //' | tr '\n' ' ')" = "8 9 " ] ||
  fail "Change image did not show 8 then 9"
# "Change frame >>" twice: Frame41 shows, then Frame31 again.
[ "$(grep '^effectsdemo: Frame31 ' "$LOG" | tr '\n' ' ')" = "effectsdemo: Frame31 hidden, Frame41 shown effectsdemo: Frame31 shown, Frame41 hidden " ] ||
  fail "Change frame did not swap the frames and back"
grep -qx "effectsdemo: reflection off" "$LOG" || fail "the check label did not turn the reflection off"
grep -qx "effectsdemo: the About panel shows storage image 12 while hovered" "$LOG" ||
  fail "hovering the About panel did not change its picture"
grep -qx "effectsdemo: asked the shell to open https://example.org/lumivex" "$LOG" ||
  fail "the web link made no shell request"
grep -qx "effectsdemo: asked the shell to open mailto:support@example.org" "$LOG" ||
  fail "the mail link made no shell request"
grep -qx "effectsdemo: no overlay left after any step" "$LOG" || fail "an overlay was left"
grep -qx "effectsdemo: no slot active at the end" "$LOG" || fail "a slot is still active"
grep -q "did not close the window" "$LOG" && fail "the close button did not close the window"
# Every page switch played a transition (more than one frame).
while read -r n; do
  [ "$n" -gt 1 ] || fail "a page switch showed $n frames"
done < <(grep -E '^effectsdemo: step [0-9]+ \(toolbar entry [0-9]\) showed' "$LOG" |
         sed -E 's/.*showed ([0-9]+) frames/\1/')
for page in 1 2 3 4 5; do
  [ -s "$WORK/out/page$page.png" ] || fail "no picture of page $page"
done
[ "$(ls "$WORK/out/frames" | grep -c '^frame[0-9]*\.png$')" -gt 50 ] || fail "too few frames"

"$DEMO" --help > "$WORK/help.txt" || fail "--help failed"
grep -q "^Usage: effectsdemo" "$WORK/help.txt" || fail "--help printed no usage"
[ ! -e "--help" ] || fail "--help was taken as a folder"
if env -u DISPLAY "$DEMO" --bogus > /dev/null 2>&1; then fail "accepted --bogus"; fi
echo "effectsdemo: the tour showed every page and ended cleanly"
