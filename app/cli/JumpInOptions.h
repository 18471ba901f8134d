// SPDX-License-Identifier: MIT
#pragma once
// The jump-in options the runner and the window share: start in a named scene instead of
// the first one and, for a level, with a given car, start point and game type, so a player
// or a bug report goes straight into a town. Only parsed here; the names are checked against
// the booted game (app/runner/JumpIn.h).

#include <optional>
#include <string>

#include "app/cli/OptionTable.h"

namespace td::cli {

struct JumpIn {
  std::string scene;  // empty: the game starts from its first scene
  std::string car;    // a catalogue id; empty: the profile's current car
  std::optional<int> startPoint;
  std::string gameType;  // "FREE_RIDE", ...; empty: the level's default

  bool Wanted() const { return !scene.empty(); }
  // "--car needs --start-scene", or "" when the options go together.
  std::string Fault() const;
};

// Adds --start-scene, --car, --start-point and --game-type, writing into `into`.
void AddJumpInOptions(OptionTable& table, JumpIn& into);

}  // namespace td::cli
