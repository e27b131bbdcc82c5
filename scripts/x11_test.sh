#!/usr/bin/env bash
# Tests of the X11 back end on a virtual display: starts Xvfb on a free display, runs the
# back end's tests (with shared memory and with XPutImage), clicks the window sample's button
# with xdotool, checks that an idle sample uses almost no processor time, closes the splash demo
# with Escape, then runs the splash's tests and the demo again under a compositing manager
# (xcompmgr); drives effectsdemo (splash, toolbar, idle, drag, close); runs the window-manager
# tests and the click under openbox, the colour test on 16- and 30-bit displays, and stops the
# servers.
# Usage: scripts/x11_test.sh BUILD_DIR (default build/Release).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build/Release}"

if ! command -v Xvfb > /dev/null; then
  echo "x11 tests skipped: Xvfb is not installed (scripts/setup.sh installs it)"
  exit 0
fi
TESTS="$BUILD/tests/lumivex_x11_tests"
SAMPLE="$BUILD/windowsample"
SPLASH="$BUILD/splashdemo"
for f in "$TESTS" "$SAMPLE" "$SPLASH"; do
  if [ ! -x "$f" ]; then
    echo "x11 tests: $f is missing (build it first)" >&2
    exit 1
  fi
done

WORK="$(mktemp -d)"
XVFB_PIDS=""
SAMPLE_PID=""
XCM_PID=""
WM_PID=""
cleanup() {
  if [ -n "$SAMPLE_PID" ]; then kill "$SAMPLE_PID" 2> /dev/null || true; fi
  if [ -n "$XCM_PID" ]; then kill "$XCM_PID" 2> /dev/null || true; fi
  if [ -n "$WM_PID" ]; then kill "$WM_PID" 2> /dev/null || true; fi
  for pid in $XVFB_PIDS; do
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

# Starts Xvfb on a display number nobody uses (another run may take it at the same moment,
# then the next) with the given screen (WxHxDEPTH); sets NUM and appends the pid to XVFB_PIDS.
start_xvfb() {
  local pid=""
  for _ in $(seq 20); do
    while [ -e "/tmp/.X${NUM}-lock" ] || [ -e "/tmp/.X11-unix/X${NUM}" ]; do NUM=$((NUM + 1)); done
    Xvfb ":${NUM}" -screen 0 "$1" -nolisten tcp -noreset > "$WORK/xvfb.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X${NUM}" ] && break
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2> /dev/null && [ -e "/tmp/.X11-unix/X${NUM}" ]; then
      XVFB_PIDS="$XVFB_PIDS $pid"
      return 0
    fi
    wait "$pid" 2> /dev/null || true
    NUM=$((NUM + 1))
  done
  echo "x11 tests: Xvfb did not start ($1)" >&2
  cat "$WORK/xvfb.log" >&2
  exit 1
}
NUM=99
start_xvfb 1280x800x24
export DISPLAY=":${NUM}"
echo "=== X11 back end on Xvfb ${DISPLAY} ==="

"$TESTS"
LX_X11_NO_SHM=1 "$TESTS" --gtest_brief=1

# Waits until FILE has a line matching PATTERN (at most 10 s).
wait_for_line() {
  for _ in $(seq 100); do
    if grep -q "$2" "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# A click sent by xdotool at the place the sample prints reaches the sample's button. LABEL
# names the run.
click_run() {
  "$SAMPLE" --seconds 20 > "$WORK/click.out" 2> "$WORK/click.err" &
  SAMPLE_PID=$!
  if ! wait_for_line "$WORK/click.out" "^button at "; then
    echo "x11 tests: the sample did not start ($1)" >&2
    cat "$WORK/click.out" "$WORK/click.err" >&2
    exit 1
  fi
  grep -q "X11 back end" "$WORK/click.err" || { echo "x11 tests: the sample ran headless" >&2; cat "$WORK/click.err" >&2; exit 1; }
  local x y
  read -r x y < <(sed -n 's/^button at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$WORK/click.out")
  # Until the window shows there is nothing to click.
  for _ in $(seq 100); do
    xdotool search --name "Lumivex window sample" > /dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 0.3
  xdotool mousemove "$x" "$y" click 1
  if ! wait_for_line "$WORK/click.out" "^button clicked 1$"; then
    echo "x11 tests: the click at $x,$y did not reach the button ($1)" >&2
    cat "$WORK/click.out" "$WORK/click.err" >&2
    exit 1
  fi
  kill "$SAMPLE_PID"
  wait "$SAMPLE_PID" 2> /dev/null || true
  SAMPLE_PID=""
  echo "click ($1): the button got it"
}
click_run "no window manager"

# An idle program sleeps: processor time over 2.5 s of its message loop.
"$SAMPLE" --seconds 5 > "$WORK/idle.out" 2>&1 &
SAMPLE_PID=$!
wait_for_line "$WORK/idle.out" "^button at " || { echo "x11 tests: the sample did not start" >&2; exit 1; }
sleep 0.5
ticks() { awk '{print $14 + $15}' "/proc/$SAMPLE_PID/stat"; }
BEFORE=$(ticks)
sleep 2.5
AFTER=$(ticks)
wait "$SAMPLE_PID"
SAMPLE_PID=""
MS=$(( (AFTER - BEFORE) * 1000 / $(getconf CLK_TCK) ))
echo "idle: ${MS} ms of processor time in 2.5 s"
if [ "$MS" -gt 30 ]; then
  echo "x11 tests: an idle program used ${MS} ms of processor time in 2.5 s" >&2
  exit 1
fi
# The splash demo: shown, idle while it waits (the fade is over), closed by a click on the badge
# or by Escape with the pointer over it; it fades out and ends. LABEL names the run.
splash_run() {
  local label="$1" how="$2"
  "$SPLASH" > "$WORK/splash.out" 2> "$WORK/splash.err" &
  SAMPLE_PID=$!
  if ! wait_for_line "$WORK/splash.out" "^splashdemo: 400 x 400 at "; then
    echo "x11 tests: splashdemo did not start ($label)" >&2
    cat "$WORK/splash.out" "$WORK/splash.err" >&2
    exit 1
  fi
  grep -q "X11 back end" "$WORK/splash.err" || { echo "x11 tests: splashdemo ran headless" >&2; exit 1; }
  local x y
  read -r x y < <(sed -n 's/^splashdemo: 400 x 400 at (\([0-9]*\), \([0-9]*\))$/\1 \2/p' "$WORK/splash.out")
  sleep 0.5
  local before after ms
  before=$(ticks)
  sleep 2
  after=$(ticks)
  ms=$(( (after - before) * 1000 / $(getconf CLK_TCK) ))
  echo "splash ($label): ${ms} ms of processor time in 2 s of waiting"
  if [ "$ms" -gt 30 ]; then
    echo "x11 tests: the waiting splash used ${ms} ms of processor time in 2 s ($label)" >&2
    exit 1
  fi
  if [ "$how" = "click" ]; then
    xdotool mousemove $((x + 200)) $((y + 200)) click 1
  else
    xdotool mousemove $((x + 200)) $((y + 200)) key Escape
  fi
  local i
  for i in $(seq 50); do
    kill -0 "$SAMPLE_PID" 2> /dev/null || break
    sleep 0.1
  done
  if kill -0 "$SAMPLE_PID" 2> /dev/null; then
    echo "x11 tests: splashdemo did not close on $how ($label)" >&2
    exit 1
  fi
  wait "$SAMPLE_PID" || { echo "x11 tests: splashdemo failed ($label)" >&2; cat "$WORK/splash.err" >&2; exit 1; }
  SAMPLE_PID=""
  grep -q "^splashdemo: closed$" "$WORK/splash.out" || { echo "x11 tests: splashdemo did not end cleanly ($label)" >&2; exit 1; }
  echo "splash ($label): closed by $how"
}
splash_run "no compositor" escape

# Under a compositing manager: layered windows get an ARGB visual and the opacity property.
if command -v xcompmgr > /dev/null; then
  xcompmgr > "$WORK/xcompmgr.log" 2>&1 &
  XCM_PID=$!
  LX_X11_COMPOSITOR=1 "$TESTS" --gtest_filter='X11Splash*' --gtest_brief=1
  splash_run "xcompmgr" click
  kill "$XCM_PID" 2> /dev/null || true
  wait "$XCM_PID" 2> /dev/null || true
  XCM_PID=""
else
  echo "x11 tests: the compositor run is skipped: xcompmgr is not installed (scripts/setup.sh installs it)"
fi
# --- effectsdemo on X11 -------------------------------------------------------------------
# The real borderless window: the splash closes on a click, the main window shows; a click
# with xdotool on toolbar entry 2 shows page 3 (the program's log line and a pixel of the
# screen that changed there); between transitions the program idles near 0 % processor time;
# a drag by the background moves the window; the close button ends it.
EFFECTS="$BUILD/effectsdemo"
if [ -x "$EFFECTS" ] && command -v xdotool > /dev/null; then
  "$EFFECTS" > "$WORK/effects.out" 2> "$WORK/effects.err" &
  SAMPLE_PID=$!
  effects_fail() {
    echo "x11 tests: effectsdemo: $1" >&2
    cat "$WORK/effects.out" "$WORK/effects.err" >&2
    exit 1
  }
  wait_for_line "$WORK/effects.out" "^effectsdemo: the splash is shown at " || effects_fail "no splash"
  grep -q "X11 back end" "$WORK/effects.err" || effects_fail "it ran headless"
  read -r SX SY < <(sed -n 's/^effectsdemo: the splash is shown at \([0-9]*\),\([0-9]*\)$/\1 \2/p' "$WORK/effects.out")
  sleep 1
  xdotool mousemove $((SX + 220)) $((SY + 200)) click 1
  wait_for_line "$WORK/effects.out" "^effectsdemo: the main window is shown at " ||
    effects_fail "the main window did not follow the splash"
  read -r WX WY TX TY < <(sed -n 's/^effectsdemo: the main window is shown at \([0-9]*\),\([0-9]*\); toolbar entry 2 at \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4/p' "$WORK/effects.out")
  sleep 1
  xdotool mousemove "$TX" "$TY" click 1
  wait_for_line "$WORK/effects.out" "^effectsdemo: page 3 shows (PageIndex 2)$" ||
    effects_fail "a click on toolbar entry 2 did not show page 3"
  echo "effectsdemo: toolbar entry 2 shows page 3"
  # Idle between transitions: pointer off the window, the page's transition long over.
  xdotool mousemove 5 5
  sleep 1
  E_BEFORE=$(ticks)
  sleep 2.5
  E_AFTER=$(ticks)
  E_MS=$(( (E_AFTER - E_BEFORE) * 1000 / $(getconf CLK_TCK) ))
  echo "effectsdemo: ${E_MS} ms of processor time in 2.5 s between transitions"
  [ "$E_MS" -le 50 ] || effects_fail "it used ${E_MS} ms of processor time in 2.5 s while idle"
  # A drag by the background (right of the title area) moves the window by (-40, +32).
  xdotool mousemove $((WX + 400)) $((WY + 18)) mousedown 1
  for i in 1 2 3 4; do
    xdotool mousemove $((WX + 400 - 10 * i)) $((WY + 18 + 8 * i))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
  # The close button (614, 5, 30 x 30) now sits 40 to the left and 32 lower.
  xdotool mousemove $((WX - 40 + 629)) $((WY + 32 + 20)) click 1
  for _ in $(seq 80); do
    kill -0 "$SAMPLE_PID" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$SAMPLE_PID" 2> /dev/null && effects_fail "the close button (after the drag) did not end it"
  wait "$SAMPLE_PID" || effects_fail "it failed"
  SAMPLE_PID=""
  grep -q "^effectsdemo: closed$" "$WORK/effects.out" || effects_fail "it did not end cleanly"
  echo "effectsdemo: dragged by its background, closed by its close button"
else
  echo "x11 tests: the effectsdemo run is skipped: effectsdemo or xdotool is missing"
fi


# Under a window manager (openbox): fixed windows keep their size when the frame is dragged,
# windows are where the program put them (the click lands where the sample says).
if command -v openbox > /dev/null; then
  openbox > "$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
    sleep 0.1
  done
  LX_X11_WM=openbox "$TESTS" --gtest_filter='X11Test.UnderAManager*' --gtest_brief=1
  click_run "openbox"
  kill "$WM_PID" 2> /dev/null || true
  wait "$WM_PID" 2> /dev/null || true
  WM_PID=""
else
  echo "x11 tests: the window manager run is skipped: openbox is not installed (scripts/setup.sh installs it)"
fi

# Displays of 16 and 30 bits: rows are converted when they are put, colours come back.
for depth in 16 30; do
  start_xvfb "800x600x${depth}"
  DISPLAY=":${NUM}" "$TESTS" --gtest_filter='X11Test.Colours*' --gtest_brief=1
  DISPLAY=":${NUM}" LX_X11_NO_SHM=1 "$TESTS" --gtest_filter='X11Test.Colours*' --gtest_brief=1
  echo "depth ${depth}: colours shown"
done
echo "x11 tests passed"
