#!/bin/sh
# SPDX-License-Identifier: MIT
# towndrive-play on a virtual display, driven as a player drives it: the Free ride button of
# the menu is clicked (where the menu's own description puts it), the arrow keys accelerate
# and steer, H sounds the horn, F12 takes a screenshot. Passes when the screenshot shows the town (not dark,
# not one colour), the session's recording holds the keys and, replayed by the headless
# runner, turns the player's car (a car turns only by moving), and the sound the window
# played (SDL's disk driver writes it to a file) has the horn for as long as H was held and
# not after. Before that, a window without any sound device opens all the same
# and says so in one line. Skipped (exit 77) where Xvfb or xdotool is not installed.
#   window_drive.sh PLAY RUNNER
set -u
play_bin=$1 runner_bin=$2
here=$(dirname "$0")
command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 || {
  echo "window_drive: Xvfb or xdotool is not installed" >&2
  exit 77
}
work=$(mktemp -d "${TMPDIR:-/tmp}/towndrive-window.XXXXXX")
xvfb_pid= play_pid=
finish() {
  [ -n "$play_pid" ] && kill -9 "$play_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "window_drive: $*" >&2
  for f in "$work"/*.log; do [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  exit 1
}
# Waits up to $2 seconds (default 30) for a line matching $1 in the play log.
wait_for_log() {
  n=0
  until grep -q "$1" "$work/play.log" 2>/dev/null; do
    n=$((n + 1))
    [ "$n" -gt "$(( ${2:-30} * 10 ))" ] && return 1
    kill -0 "$play_pid" 2>/dev/null || fail "towndrive-play ended early"
    sleep 0.1
  done
}

# A display of its own: Xvfb picks a free number and writes it to the pipe.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r display <"$work/displayfd" || fail "Xvfb gave no display"
export DISPLAY=":$display"

# Under the sanitizers the window's process is not checked for leaks: SDL's display and
# desktop-bus libraries, loaded at run time, keep blocks of their own to the end (the
# headless tests check the game's code for leaks).
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS

# Where the menu puts its Free ride button: "[x 540, y 340, w 200, h 60]", from the bottom left.
rect=$("$runner_bin" --describe-scene Menu | sed -n 's/.*MenuPanel\/BtnFreeRide \[x \([0-9.]*\), y \([0-9.]*\), w \([0-9.]*\), h \([0-9.]*\)\].*/\1 \2 \3 \4/p')
[ -n "$rect" ] || fail "the menu has no Free ride button"
set -- $rect
click_x=$(awk "BEGIN { print int($1 + $3 / 2) }")
click_y=$(awk "BEGIN { print int(720 - ($2 + $4 / 2)) }")

# No sound device: the window opens and plays on, saying so once.
SDL_AUDIODRIVER=no-such-driver "$play_bin" --profile memory --log "$work/play.log" >"$work/silent-out.log" 2>&1 &
play_pid=$!
wait_for_log 'Window open' || fail "no window opened without a sound device"
sleep 1
kill -TERM "$play_pid"
wait "$play_pid" || fail "towndrive-play without a sound device failed"
play_pid=
[ "$(grep -c 'No sound device' "$work/play.log")" = 1 ] || fail "no single line says there is no sound device"
mv "$work/play.log" "$work/silent.log"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" "$play_bin" --profile "$work/profile" --log "$work/play.log" --record "$work/session.json" \
  >"$work/play-out.log" 2>&1 &
play_pid=$!
wait_for_log 'Window open' || fail "no window opened"
window=$(xdotool search --sync --name '^towndrive$' | head -1)
[ -n "$window" ] || fail "the window cannot be found on the display"

# The menu comes after the logo: click until the level starts.
tries=0
until grep -q 'Initialize player' "$work/play.log"; do
  tries=$((tries + 1))
  [ "$tries" -gt 30 ] && fail "clicking Free ride did not start the level"
  xdotool mousemove --window "$window" "$click_x" "$click_y" mousedown 1
  sleep 0.2
  xdotool mouseup 1
  sleep 0.8
done
sleep 1
xdotool keydown --window "$window" Up
sleep 2
xdotool keydown --window "$window" Right
sleep 1.5
xdotool keyup --window "$window" Right
xdotool keyup --window "$window" Up
sleep 0.5
xdotool keydown --window "$window" h
sleep 1
xdotool keyup --window "$window" h
sleep 1.5
xdotool key --window "$window" F12
wait_for_log 'Screenshot written' 10 || fail "F12 wrote no screenshot"
# SDL turns SIGTERM into the window's quit: the session is recorded on the way out.
kill -TERM "$play_pid"
wait "$play_pid" || fail "towndrive-play failed"
play_pid=

rate=$(sed -n 's/.*Sound out: disk, \([0-9]*\) Hz.*/\1/p' "$work/play.log")
[ -n "$rate" ] || fail "the window did not open the sound device"
python3 "$here/horn_check.py" "$work/sound.raw" "$rate" 1 || fail "the horn was not heard as it was held"
shot=$(sed -n 's/.*Screenshot written: //p' "$work/play.log" | head -1)
python3 "$here/picture_check.py" "$shot" || fail "the screenshot does not show the town"
grep -q '"key_down":"UpArrow"' "$work/session.json" && grep -q '"key_down":"RightArrow"' "$work/session.json" ||
  fail "the keys did not reach the game"

# The recording replayed headless, frame for frame: the car's heading at its start and end.
"$runner_bin" --profile memory --scenario "$work/session.json" --trace GameController3.carHeading \
  --trace-file "$work/trace.csv" --log "$work/replay.log" >/dev/null 2>&1 || fail "the recording does not replay"
awk -F, 'NR > 1 && $3 != "" { if (first == "") first = $3; last = $3 }
         END { d = last - first; if (d < 0) d = -d; if (d > 180) d = 360 - d;
               printf "heading %s -> %s\n", first, last; exit (d > 5 ? 0 : 1) }' "$work/trace.csv" ||
  fail "the keys did not drive the car"
echo "window_drive: the car drove, the screenshot shows the town"
