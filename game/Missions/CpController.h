// SPDX-License-Identifier: MIT
#pragma once
// Switches a race between its track layouts. Each entry of `levels` is a layout object with
// a child named "Checkpoints" (the layout's gate chain); the layouts are not children of
// the controller's own object, whose direct children SetLevel hides.
//
// SetLevel(index): indexCurrentLevel = index, every layout inactive but levels[index],
// every direct child of the controller's object inactive, `checkpoints` = the active
// layout's "Checkpoints" child. An index outside `levels`, or a layout without that child,
// is an Error line: the first changes nothing, the second leaves no chain selected.
// On "CheckpointTriggered" the controller forwards "CheckpointTriggered" (no argument) to
// the selected chain.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class Checkpoints;

class CpController : public td::Behaviour {
  TD_TYPE(CpController, td::Behaviour)

 public:
  static constexpr const char* CHAIN_CHILD_NAME = "Checkpoints";

  static void Register(td::TypeBuilder<CpController>& t);

  std::vector<td::Ref<td::GameObject>> levels;
  int indexCurrentLevel = 0;
  td::Ref<td::GameObject> checkpoints;

  void SetLevel(int _indexCurrentLevel);
  void CheckpointTriggered();
  // Every layout inactive (no race on this track).
  void HideLevels();
  int LevelCount() const { return static_cast<int>(levels.size()); }
  // The selected layout's chain, or null.
  Checkpoints* Chain() const;
};

}  // namespace game
