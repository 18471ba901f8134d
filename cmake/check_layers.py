#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the include structure of the source tree against itself and its CMakeLists.txt.

  check_layers.py ROOT

Every folder directly under a layer (engine/core, game/Flow, app/runner, ...) is a
module. Three rules, read off the #include lines and the build declarations:
  1. dependencies point downwards: app -> game -> platform -> engine; a file never
     includes a higher layer;
  2. modules form no cycle: if game/Flow includes game/scenes, nothing in game/scenes
     may reach game/Flow again, directly or through other modules;
  3. a module declares what it includes and includes what it declares: the modules its
     files include are exactly the modules it links in its build declaration.

A module's build declaration is `td_module(game_scenes LAYER game DEPS ... LIBS ...)` in
its folder's CMakeLists.txt; module names map to folders by layer and a case-insensitive
folder name (game_flow -> game/Flow). The app layer's executables are declared in
app/CMakeLists.txt with add_library/add_executable: such a target belongs to the module
its sources lie in, and its target_link_libraries are that module's declared
dependencies. A layer target (td_layer: towndrive_game, ...) declares every module of its
layer and of the layers it links; since it names no module, it is never "unused" module
by module, only when nothing of its layers is included at all.

A folder with sources that no CMakeLists.txt declares is a fault of its own. A declared
module that nothing of the module includes has no place in the declaration: modules link
PUBLIC, so what a module needs only to link comes with the modules that include it.
Libraries (LIBS, imported targets) are not modules and are not compared: a module may link
a library it reaches only through its own sources' angle-bracket includes.

Prints every fault and exits 1 when there is one; prints "layering ok" otherwise.
"""

import os
import re
import sys

LAYERS = ["engine", "platform", "game", "app"]  # lowest first
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
TARGET_KINDS = {"STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "EXCLUDE_FROM_ALL", "WIN32", "MACOSX_BUNDLE"}
LINK_SCOPES = {"PRIVATE", "PUBLIC", "INTERFACE"}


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
        for folder, _, files in sorted(os.walk(base)):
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


def include_edges(root):
    """The modules each module includes, the first "file:line" of each edge, and the faults
    of includes that point upwards."""
    edges = {}      # module -> modules it includes
    witness = {}    # (from, to) -> first "file:line" that makes the edge
    upward = []
    for rel, number, target in scan(root):
        src, dst = module_of(rel), module_of(target)
        if dst is None:
            continue
        if LAYERS.index(dst.split("/")[0]) > LAYERS.index(src.split("/")[0]):
            upward.append(f"{rel}:{number}: includes \"{target}\" from a higher layer")
        if src != dst:
            edges.setdefault(src, set()).add(dst)
            witness.setdefault((src, dst), f"{rel}:{number}")
    return edges, witness, upward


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


def cycle_faults(edges, witness):
    faults = []
    for component in find_cycles(edges):
        members = set(component)
        links = [f"{a} -> {b} ({witness[(a, b)]})"
                 for a in component for b in sorted(edges.get(a, ())) if b in members]
        faults.append("module cycle: " + ", ".join(component) + "\n    " + "\n    ".join(links))
    return faults


# --- build declarations ------------------------------------------------------------------

def cmake_commands(text):
    """Yields (command, [(argument, line)]) for each command call of a CMake file. Enough of
    the language for declarations: comments, quoted arguments, nested parentheses."""
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif c == "#":
            while i < n and text[i] != "\n":
                i += 1
        elif c.isalpha() or c == "_":
            start = i
            while i < n and (text[i].isalnum() or text[i] == "_"):
                i += 1
            name = text[start:i]
            while i < n and text[i] in " \t":
                i += 1
            if i >= n or text[i] != "(":
                continue
            i += 1
            args, depth, word, word_line = [], 1, "", line
            while i < n and depth:
                c = text[i]
                if c == '"':
                    i += 1
                    word_line = word_line if word else line
                    while i < n and text[i] != '"':
                        if text[i] == "\\" and i + 1 < n:
                            word += text[i:i + 2]
                            i += 2
                            continue
                        if text[i] == "\n":
                            line += 1
                        word += text[i]
                        i += 1
                    i += 1
                    continue
                if c == "#":
                    while i < n and text[i] != "\n":
                        i += 1
                    continue
                if c in " \t\n()":
                    if word:
                        args.append((word, word_line))
                        word = ""
                    if c == "\n":
                        line += 1
                    depth += {"(": 1, ")": -1}.get(c, 0)
                    i += 1
                    continue
                if not word:
                    word_line = line
                word += c
                i += 1
            yield name, args
        else:
            i += 1


class Declarations:
    """What the CMakeLists.txt files of the layers declare."""

    def __init__(self):
        self.target_module = {}   # target -> module folder
        self.layer_targets = {}   # td_layer target -> its layer
        self.links = {}           # target -> [(dependency, "file:line")]
        self.module_targets = {}  # module -> [targets], declaration order
        self.faults = []


def cmake_files(root):
    for layer in LAYERS:
        for folder, dirs, files in os.walk(os.path.join(root, layer)):
            dirs.sort()
            if "CMakeLists.txt" in files:
                yield os.path.join(folder, "CMakeLists.txt")


def read_declarations(root):
    decl = Declarations()

    def add_target(target, module):
        decl.target_module[target] = module
        decl.module_targets.setdefault(module, []).append(target)

    for path in cmake_files(root):
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        folder = os.path.dirname(rel)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for command, args in cmake_commands(text):
            command = command.lower()
            words = [a for a, _ in args]
            if command == "td_module" and words:
                name, module = words[0], module_of(folder + "/x")
                if module != folder:
                    decl.faults.append(f"{rel}:{args[0][1]}: td_module outside a module folder")
                    continue
                if name_to_module_by_convention(root, name) != module:
                    decl.faults.append(f"{rel}:{args[0][1]}: module {module} is named {name}, "
                                       f"not {module.replace('/', '_').lower()}")
                add_target(name, module)
                section = None
                for word, number in args[1:]:
                    if word in ("LAYER", "DEPS", "LIBS"):
                        section = word
                    elif section in ("DEPS", "LIBS"):
                        decl.links.setdefault(name, []).append((word, f"{rel}:{number}"))
            elif command in ("add_library", "add_executable") and words:
                sources = [w for w in words[1:] if w not in TARGET_KINDS]
                modules = {module_of(os.path.normpath(os.path.join(folder, s)).replace(os.sep, "/"))
                           for s in sources if "$" not in s}
                if len(modules) == 1 and None not in modules:
                    add_target(words[0], modules.pop())
            elif command == "target_link_libraries" and words:
                for word, number in args[1:]:
                    if word not in LINK_SCOPES:
                        decl.links.setdefault(words[0], []).append((word, f"{rel}:{number}"))
            elif command == "td_layer" and len(words) == 2:
                decl.layer_targets[words[1]] = words[0]
    return decl


def name_to_module_by_convention(root, name):
    """'game_flow' -> 'game/Flow' when such a folder exists (folder names match
    case-insensitively); None otherwise."""
    layer, _, rest = name.partition("_")
    if layer not in LAYERS or not rest:
        return None
    base = os.path.join(root, layer)
    if not os.path.isdir(base):
        return None
    for entry in sorted(os.listdir(base)):
        if entry.lower() == rest.lower() and os.path.isdir(os.path.join(base, entry)):
            return f"{layer}/{entry}"
    return None


def layers_covered(decl, target, seen=()):
    """The layers a layer target declares: its own and those of the layer targets it links."""
    covered = {decl.layer_targets[target]}
    for dep, _ in decl.links.get(target, ()):
        if dep in decl.layer_targets and dep not in seen:
            covered |= layers_covered(decl, dep, seen + (target,))
    return covered


def modules_with_sources(root):
    found = set()
    for layer in LAYERS:
        base = os.path.join(root, layer)
        if not os.path.isdir(base):
            continue
        for entry in sorted(os.listdir(base)):
            full = os.path.join(base, entry)
            if os.path.isdir(full) and any(name.endswith(SOURCE_SUFFIXES)
                                           for _, _, files in os.walk(full) for name in files):
                found.add(f"{layer}/{entry}")
    return found


def drift_faults(root, edges, witness):
    """Rule 3: each module's included modules against the modules it declares."""
    decl = read_declarations(root)
    faults = list(decl.faults)
    for module in sorted(modules_with_sources(root)):
        targets = decl.module_targets.get(module)
        if not targets:
            layer, folder = module.split("/")
            faults.append(f"{module}: declared by no CMakeLists.txt "
                          f"(td_module({layer}_{folder.lower()} ...) in {module}/CMakeLists.txt)")
            continue
        declared = {}  # module -> (name, "file:line") of its first declaration
        blankets = {}  # layer target -> ("file:line", the layers it covers)
        for target in targets:
            for dep, where in decl.links.get(target, ()):
                if dep in decl.layer_targets:
                    blankets.setdefault(dep, (where, layers_covered(decl, dep)))
                    continue
                dep_module = decl.target_module.get(dep) or name_to_module_by_convention(root, dep)
                if dep_module is not None and dep_module != module:  # None: a library
                    declared.setdefault(dep_module, (dep, where))
        covered = set().union(*(layers for _, layers in blankets.values()))
        included = edges.get(module, set())
        for dst in sorted(included):
            if dst not in declared and dst.split("/")[0] not in covered:
                dst_name = (decl.module_targets.get(dst) or [dst.replace("/", "_").lower()])[0]
                faults.append(f"{module} includes {dst} ({witness[(module, dst)]}) "
                              f"but does not declare {dst_name}")
        for dst, (dep, where) in sorted(declared.items()):
            if dst not in included:
                faults.append(f"{module} declares {dep} ({where}) but includes nothing of it")
        for dep, (where, layers) in sorted(blankets.items()):
            if not any(dst.split("/")[0] in layers for dst in included):
                faults.append(f"{module} declares {dep} ({where}) but includes nothing of its layers")
    return faults


def check(root):
    """Every fault of the tree, in the order the rules are listed."""
    edges, witness, faults = include_edges(root)
    faults += cycle_faults(edges, witness)
    faults += drift_faults(root, edges, witness)
    return faults


def main(argv):
    if len(argv) != 2:
        print("usage: check_layers.py ROOT", file=sys.stderr)
        return 2
    faults = check(argv[1])
    if faults:
        print("Layering broken:\n" + "\n".join(faults))
        return 1
    print("layering ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
