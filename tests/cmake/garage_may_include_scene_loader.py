#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The garage may load scenes: a file in game/Garage that includes game/Flow/SceneLoader.h
(as the garage's own controller will) keeps the module graph free of cycles. Shown on the
real tree's include graph with that one edge added, so no stand-in source enters the tree.

  garage_may_include_scene_loader.py ROOT
"""

import os
import sys
import unittest

ROOT = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
sys.path.insert(0, os.path.join(ROOT or ".", "cmake"))
import check_layers  # noqa: E402


class GarageMayIncludeSceneLoader(unittest.TestCase):
    def test_the_edge_makes_no_cycle(self):
        self.assertTrue(os.path.isfile(os.path.join(ROOT, "game/Flow/SceneLoader.h")))
        edges, witness, upward = check_layers.include_edges(ROOT)
        self.assertEqual(upward, [])
        self.assertEqual(check_layers.cycle_faults(edges, witness), [])

        edges.setdefault("game/Garage", set()).add("game/Flow")
        witness[("game/Garage", "game/Flow")] = "game/Garage/(a garage controller): #include \"game/Flow/SceneLoader.h\""
        self.assertEqual(check_layers.cycle_faults(edges, witness), [])


if __name__ == "__main__":
    if ROOT is None:
        sys.exit("usage: garage_may_include_scene_loader.py ROOT")
    unittest.main()
