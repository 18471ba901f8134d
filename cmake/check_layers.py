#!/usr/bin/env python3
"""Checks the include structure of the source tree.

  check_layers.py ROOT

Every folder directly under a layer (engine/core, game/Flow, app/runner, ...) is a
module. Two rules, both read off the #include lines:
  1. dependencies point downwards: app -> game -> platform -> engine; a file never
     includes a higher layer;
  2. modules form no cycle: if game/Flow includes game/scenes, nothing in game/scenes
     may reach game/Flow again, directly or through other modules.
Prints every fault and exits 1 when there is one; prints "layering ok" otherwise.
"""

import os
import re
import sys

LAYERS = ["engine", "platform", "game", "app"]  # lowest first
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def module_of(path):
    """'game/Flow/X.h' -> 'game/Flow'; a file directly in a layer folder is its own module."""
    parts = path.split("/")
    if not parts or parts[0] not in LAYERS:
        return None
    return "/".join(parts[:2]) if len(parts) > 2 else path


def scan(root):
    """Yields (file, line number, included path) for every quoted include of the layers."""
    for layer in LAYERS:
        base = os.path.join(root, layer)
        for folder, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            yield rel, number, m.group(1)


def find_cycles(edges):
    """Strongly connected components with more than one module (Tarjan), each sorted."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                result.append(sorted(component))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return result


def main(argv):
    if len(argv) != 2:
        print("usage: check_layers.py ROOT", file=sys.stderr)
        return 2
    root = argv[1]
    faults = []
    edges = {}      # module -> modules it includes
    witness = {}    # (from, to) -> first "file:line" that makes the edge
    for rel, number, target in scan(root):
        src, dst = module_of(rel), module_of(target)
        if dst is None:
            continue
        if LAYERS.index(dst.split("/")[0]) > LAYERS.index(src.split("/")[0]):
            faults.append(f"{rel}:{number}: includes \"{target}\" from a higher layer")
        if src != dst:
            edges.setdefault(src, set()).add(dst)
            witness.setdefault((src, dst), f"{rel}:{number}")
    for component in find_cycles(edges):
        members = set(component)
        links = [f"{a} -> {b} ({witness[(a, b)]})"
                 for a in component for b in sorted(edges.get(a, ())) if b in members]
        faults.append("module cycle: " + ", ".join(component) + "\n    " + "\n    ".join(links))
    if faults:
        print("Layering broken:\n" + "\n".join(faults))
        return 1
    print("layering ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
