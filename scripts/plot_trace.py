#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns a runner trace (--trace ... --trace-file CSV) into a picture: one panel per traced
property over the game time, with a dashed mark where each scenario step begins.

  scripts/plot_trace.py TRACE.csv PLOT.png [--title TEXT]

Numbers are drawn as lines, true/false as 1/0, empty cells (no instance yet) as gaps; a
column of text is left out with a note. Draws through gnuplot (Debian package gnuplot-nox).
Exit 0 with the picture written, 1 when gnuplot fails or is missing, 2 for a file that is
not a trace.
"""

import argparse
import csv
import math
import os
import shutil
import subprocess
import sys
import tempfile


def number(cell):
    if cell == "":
        return None
    if cell in ("true", "false"):
        return 1.0 if cell == "true" else 0.0
    try:
        value = float(cell)
    except ValueError:
        return "text"
    return value if math.isfinite(value) else None


def read_trace(path):
    """(columns, times, steps, series): steps is [] without a step column."""
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0][:2] != ["frame", "time"]:
        raise ValueError("not a trace: the first line is not 'frame,time,...'")
    header = rows[0]
    first = 3 if len(header) > 2 and header[2] == "step" else 2
    columns = header[first:]
    if not columns:
        raise ValueError("the trace has no traced property")
    times, steps, series = [], [], [[] for _ in columns]
    for number_of_line, row in enumerate(rows[1:], 2):
        if len(row) != len(header):
            raise ValueError(f"line {number_of_line}: {len(row)} cells, the header has {len(header)}")
        try:
            times.append(float(row[1]))
            if first == 3:
                steps.append(int(row[2]))
        except ValueError:
            raise ValueError(f"line {number_of_line}: the time or step is not a number")
        for i, cell in enumerate(row[first:]):
            series[i].append(number(cell))
    return columns, times, steps, series


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    parser = argparse.ArgumentParser(description="Plots a runner trace, one panel per property.")
    parser.add_argument("trace")
    parser.add_argument("png")
    parser.add_argument("--title", default=None)
    args = parser.parse_args()
    try:
        columns, times, steps, series = read_trace(args.trace)
    except (OSError, ValueError) as e:
        print(f"plot_trace: {args.trace}: {e}", file=sys.stderr)
        return 2
    shown = []
    for name, values in zip(columns, series):
        if any(v == "text" for v in values):
            print(f"plot_trace: {name} holds text; left out", file=sys.stderr)
        else:
            shown.append((name, values))
    if not shown:
        print("plot_trace: no column holds numbers", file=sys.stderr)
        return 2
    gnuplot = shutil.which("gnuplot")
    if not gnuplot:
        print("plot_trace: gnuplot is missing (Debian package gnuplot-nox)", file=sys.stderr)
        return 1

    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "trace.dat")
        with open(data, "w", encoding="utf-8") as f:
            for r, t in enumerate(times):
                cells = ["NaN" if v[1][r] is None else repr(v[1][r]) for v in shown]
                f.write(repr(t) + " " + " ".join(cells) + "\n")
        starts = [(times[r], s) for r, s in enumerate(steps) if r == 0 or steps[r - 1] != s]
        low, high = (min(times), max(times)) if times else (0.0, 1.0)
        if high <= low:
            high = low + 1.0
        # Every step gets its mark; only marks with room beside them get a name.
        labelled, last = [], None
        for t, s in starts:
            if last is None or t - last >= (high - low) / 50:
                labelled.append((t, s))
                last = t
        height = 220 * len(shown) + 60
        script = [
            f"set terminal pngcairo size 1200,{height} font 'DejaVu Sans,10'",
            f"set output {quoted(args.png)}",
            "set datafile missing 'NaN'",
            f"set multiplot layout {len(shown)},1 title {quoted(args.title or os.path.basename(args.trace))}",
            "set grid",
            "set key off",
            "set lmargin 12",
            f"set xrange [{low!r}:{high!r}]",
        ]
        for i, (name, _) in enumerate(shown):
            script.append("unset arrow; unset label")
            for t, s in starts:
                script.append(f"set arrow from {t!r}, graph 0 to {t!r}, graph 1 nohead dt 2 lc rgb '#999999'")
            for t, s in labelled:
                script.append(f"set label {quoted('steps[' + str(s) + ']')} at {t!r}, graph 0.97 right rotate by 90 "
                              "offset -0.3,0 font ',7' tc rgb '#666666'")
            script.append(f"set ylabel {quoted(name)}")
            script.append("set xlabel 'game time (s)'" if i == len(shown) - 1 else "unset xlabel")
            script.append(f"plot {quoted(data)} using 1:{i + 2} with lines lw 2")
        script.append("unset multiplot")
        done = subprocess.run([gnuplot], input="\n".join(script) + "\n", text=True, capture_output=True)
        if done.returncode != 0 or not os.path.exists(args.png):
            print("plot_trace: gnuplot failed: " + done.stderr.strip(), file=sys.stderr)
            return 1
    print(f"plot_trace: {args.png}: {len(shown)} panels, {len(times)} frames, {len(starts)} step marks",
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
