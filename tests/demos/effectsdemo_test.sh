#!/usr/bin/env bash
# effectsdemo's tour on the headless screen (800 x 600), checked step by step: the splash shows
# in its shape and a key closes it, the main window follows with its show animation, each
# toolbar entry shows the page of the same index, every button of the pages does what its
# handler says, the frames' swap stays inside the frames' rectangle, a click while
# TestAnimation2 plays does nothing, the editor opens, takes an effect, previews and closes, a
# tab change leaves the toolbar working, the window moves when dragged by its background, the
# close button ends the program, no overlay is left after any step and no slot is active at the
# end; --help prints the usage.
# Usage: effectsdemo_test.sh EFFECTSDEMO
set -euo pipefail
DEMO="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
LOG="$WORK/tour.log"
fail() { echo "effectsdemo: $1" >&2; cat "$LOG" "$WORK/tour.err" >&2 || true; exit 1; }
has() { grep -qxF "effectsdemo: $1" "$LOG" || fail "expected: $1"; }
# The frames a step showed, by the step's name (the first step of that name).
frames_of() {
  grep -F "($1) showed" "$LOG" | head -1 | sed -E 's/.* showed ([0-9]+) frames.*/\1/'
}

env -u DISPLAY "$DEMO" --tour "$WORK/out" > "$LOG" 2> "$WORK/tour.err" || fail "the tour failed"

# The splash: 447 x 298 in the middle of the 800 x 600 screen; its picture shows inside the
# mask's shape, the desktop at the corner the shape leaves out.
has "the splash is shown at 176,151,623,449"
line="$(grep '^effectsdemo: the splash shows ' "$LOG")" || fail "no look at the splash"
badge="$(sed -E 's/.*shows (#[0-9A-F]{6}) in its badge.*/\1/' <<< "$line")"
corner="$(sed -E 's/.*, (#[0-9A-F]{6}) at its top right corner.*/\1/' <<< "$line")"
desktop="$(sed -E 's/.*desktop is (#[0-9A-F]{6})$/\1/' <<< "$line")"
[ "$corner" = "$desktop" ] || fail "the splash's corner outside its shape shows $corner, not the desktop $desktop"
[ "$badge" != "$desktop" ] || fail "the splash's picture does not show inside its shape"
has "the splash is gone, the main window is shown"
for step in "the splash appears" "a key closes the splash" "the main form plays its show animation"; do
  [ "$(frames_of "$step")" -gt 5 ] || fail "'$step' showed too few frames"
done
# The show animation plays over the main window's place: 650 x 470 in the middle.
grep -qF "(the main form plays its show animation) showed" "$LOG" &&
  grep -F "(the main form plays its show animation) showed" "$LOG" | grep -q "overlays within 75,65,725,535" ||
  fail "the show animation did not play over the main window"

for entry in 0 1 2 3 4; do
  has "toolbar entry $entry shows PageIndex $entry"
done
# Page 4 shows: Panel1's teal (clTeal) right of its button.
has "Panel1 shows #008080"
has "the small panel shows background 1"
# "Execute animation..." three times: list entries 1, 2, 0, in that order.
[ "$(grep '^effectsdemo: the image shows list entry' "$LOG" | sed 's/.* //' | tr '\n' ' ')" = "1 2 0 " ] ||
  fail "Execute animation... did not cycle the image through 1, 2, 0"
# "<<  Change image" twice: storage image 8, then 9 again.
[ "$(grep '^effectsdemo: the image view shows storage image' "$LOG" | sed 's/.* //' | tr '\n' ' ')" = "8 9 " ] ||
  fail "Change image did not show 8 then 9"
# "Change frame >>" twice: Frame41 shows, then Frame31 again; each time the overlay covers
# exactly the frames' rectangle: the window at (75, 65), the page viewer at (4, 124), Frame31
# at (376, 48) of the page, 230 x 130.
[ "$(grep '^effectsdemo: Frame31 ' "$LOG" | tr '\n' ' ')" = "effectsdemo: Frame31 hidden, Frame41 shown effectsdemo: Frame31 shown, Frame41 hidden " ] ||
  fail "Change frame did not swap the frames and back"
[ "$(grep -cF '(Change frame >>) showed' "$LOG")" = 2 ] || fail "Change frame was not clicked twice"
while read -r line; do
  grep -qE 'showed [0-9]{2,} frames, overlays within 455,237,685,367$' <<< "$line" ||
    fail "the frames' swap was not confined to their rectangle: $line"
done < <(grep -F '(Change frame >>) showed' "$LOG")
has "a click on << Execute animation while TestAnimation2 plays changed nothing"
has "a click on Animation Editor... while TestAnimation2 plays opened nothing"
[ "$(frames_of "the other buttons of page 2")" -gt 0 ] || fail "the other buttons of page 2 showed nothing"
has "the editor of page 1 is open on TestAnimation"
has "reflection off"
has "the editor is open"
grep -qE "^effectsdemo: the editor shows the effect '(.+)'; TestAnimation2 has '\1'$" "$LOG" ||
  fail "the effect chosen in the editor did not reach TestAnimation2"
grep -qE "^effectsdemo: the editor shows the effect '\[ BITMAP \] - Bitmap Animation'" "$LOG" &&
  fail "the editor kept the effect it was opened with"
[ "$(frames_of "the editor: Execute")" -gt 5 ] || fail "the editor's Execute played no preview"
has "the editor is closed"
# The tab change, and the toolbar click right after it works (page 5 follows).
has "PageControl1 shows tab 1"
sed -n '/PageControl1 shows tab 1/,$p' "$LOG" | grep -qxF "effectsdemo: toolbar entry 4 shows PageIndex 4" ||
  fail "the toolbar click after the tab change did nothing"
has "the About panel shows storage image 12 while hovered"
has "asked the shell to open https://example.org/lumivex"
has "asked the shell to open mailto:support@example.org"
# Dragged by (-60, +36) from the centre of the screen.
has "the window moved from 75,65 to 15,101"
has "no overlay left after any step"
has "no slot active at the end"
grep -q "did not close the window" "$LOG" && fail "the close button did not close the window"
[ "$(frames_of "the close button")" -gt 5 ] || fail "closing played no hide animation"
# Every page switch played a transition (more than one frame).
while read -r n; do
  [ "$n" -gt 1 ] || fail "a page switch showed $n frames"
done < <(grep -E '^effectsdemo: step [0-9]+ \(toolbar entry [0-9]\) showed' "$LOG" |
         sed -E 's/.*showed ([0-9]+) frames.*/\1/')
for picture in page1 page2 page3 page4 page5 splash; do
  [ -s "$WORK/out/$picture.png" ] || fail "no picture $picture.png"
done
[ "$(ls "$WORK/out/frames" | grep -c '^frame[0-9]*\.png$')" -gt 200 ] || fail "too few frames"
# The whole tour as an animated PNG (an acTL chunk before the first IDAT), of sane size.
head -c 200 "$WORK/out/tour.png" | grep -q acTL || fail "tour.png is not an animated PNG"
[ "$(stat -c %s "$WORK/out/tour.png")" -lt 20000000 ] || fail "tour.png is over 20 MB"

"$DEMO" --help > "$WORK/help.txt" || fail "--help failed"
grep -q "^Usage: effectsdemo" "$WORK/help.txt" || fail "--help printed no usage"
[ ! -e "--help" ] || fail "--help was taken as a folder"
if env -u DISPLAY "$DEMO" --bogus > /dev/null 2>&1; then fail "accepted --bogus"; fi
echo "effectsdemo: the tour showed every step and ended cleanly"
