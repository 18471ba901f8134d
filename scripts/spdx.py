#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Puts the licence line at the top of each of the project's own sources.

  scripts/spdx.py          adds "SPDX-License-Identifier: MIT" where it is missing
  scripts/spdx.py --check  only lists the files without it; exit 1 when there are any
                           (77 outside a git checkout)

The line is the first line of a .h, .cpp, .cmake, .py or .sh file (after a "#!" line),
as a comment of the file's language. Test fixtures (any data/ folder) are left as they
are: their bytes are what the tests read.
"""

import os
import subprocess
import sys

TAG = "SPDX-License-Identifier: MIT"
COMMENT = {".h": "// ", ".cpp": "// ", ".cmake": "# ", ".py": "# ", ".sh": "# "}


def sources(root):
    """The tracked sources; None outside a git checkout (an unpacked release)."""
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True, capture_output=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    return list(tracked(listed))


def tracked(listed):
    for name in sorted(listed.decode().split("\0")):
        suffix = os.path.splitext(name)[1]
        if name and suffix in COMMENT and "/data/" not in "/" + name:
            yield name, COMMENT[suffix]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    check = sys.argv[1:] == ["--check"]
    missing = []
    files = sources(root)
    if files is None:
        print("spdx: not a git checkout: nothing to check", file=sys.stderr)
        return 77 if check else 1
    for name, comment in files:
        path = os.path.join(root, name)
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines(keepends=True)
        head = 1 if lines and lines[0].startswith("#!") else 0
        if any(TAG in line for line in lines[: head + 2]):
            continue
        missing.append(name)
        if not check:
            lines.insert(head, comment + TAG + "\n")
            with open(path, "w", encoding="utf-8") as f:
                f.write("".join(lines))
    if check:
        for name in missing:
            print(f"{name}: no '{TAG}' line at the top (scripts/spdx.py adds it)")
        return 1 if missing else 0
    print(f"spdx: {len(missing)} files given the licence line")
    return 0


if __name__ == "__main__":
    sys.exit(main())
