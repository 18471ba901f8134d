#!/bin/sh
# SPDX-License-Identifier: MIT
# scripts/plot_trace.py on a small trace: a PNG with a panel per numeric column, text
# columns left out with a note, and a malformed trace refused (exit 2). Skipped (77)
# without gnuplot.
#   plot_trace.sh SOURCE_DIR DATA_DIR
set -u
command -v gnuplot >/dev/null || { echo "plot_trace: skipped: gnuplot is missing (gnuplot-nox)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "plot_trace: $*" >&2; exit 1; }
python3 "$1/scripts/plot_trace.py" "$2/trace.csv" "$work/plot.png" 2>"$work/err" || fail "$(cat "$work/err")"
grep -q "MainMenuController.playLevel holds text; left out" "$work/err" || fail "no note on the text column: $(cat "$work/err")"
grep -q "2 panels, 4 frames, 3 step marks" "$work/err" || fail "unexpected plot: $(cat "$work/err")"
[ "$(head -c 8 "$work/plot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the output is not a PNG"
python3 "$1/scripts/plot_trace.py" "$2/trace-short-row.csv" "$work/bad.png" 2>"$work/err"
[ $? -eq 2 ] || fail "a malformed trace was not refused with exit code 2"
grep -q "line 2: 3 cells, the header has 4" "$work/err" || fail "the fault is not named: $(cat "$work/err")"
[ ! -e "$work/bad.png" ] || fail "a picture was written for a malformed trace"
