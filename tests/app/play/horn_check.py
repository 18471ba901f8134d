#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Finds the horn in what a sound device played: raw 32-bit float stereo at RATE, as SDL's
disk driver writes it. The horn is its two tones (400 and 500 Hz); the stretch where they
are strong must last about as long as the horn was held, and they must be gone after it.
Prints what it found; exits 1 when the horn is missing, too short, too long or goes on.
    horn_check.py FILE.raw RATE HELD_SECONDS"""
import array
import math
import sys


def tone_power(samples, hz, rate):
    """Power of one frequency in a stretch (Goertzel), per sample."""
    k = 2 * math.cos(2 * math.pi * hz / rate)
    a = b = 0.0
    for x in samples:
        a, b = x + k * a - b, a
    n = len(samples)
    return (a * a + b * b - k * a * b) / (n * n)


def main():
    path, rate, held = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    data = array.array("f")
    with open(path, "rb") as f:
        raw = f.read()
    data.frombytes(raw[: len(raw) // 8 * 8])
    left = data[0::2]
    window = rate // 20  # 50 ms
    powers = [tone_power(left[i:i + window], 400, rate) + tone_power(left[i:i + window], 500, rate)
              for i in range(0, len(left) - window + 1, window)]
    if not powers or max(powers) < 1e-3:
        print("no horn in the sound played")
        sys.exit(1)
    loud = [p > max(powers) / 4 for p in powers]
    first = loud.index(True)
    last = len(loud) - loud[::-1].index(True)
    seconds = (last - first) / 20
    after = len(loud) - last
    quiet_after = max(powers[last:], default=0) / max(powers)
    print(f"the horn sounds for {seconds:.2f} s (held {held:.2f} s), then {after / 20:.2f} s played without it "
          f"(its tones at most {quiet_after:.1%} of the horn's)")
    # Gaps inside the stretch are left alone: a window whose frames take longer than their
    # time (a loaded machine, a sanitizer build) leaves the device short of sound now and then.
    ok = abs(seconds - held) <= 0.3 and after >= 10
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
