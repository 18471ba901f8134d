// SPDX-License-Identifier: MIT
#pragma once
// The multiplayer settings asset ("Content/Multiplayer", content/Content/Multiplayer.json,
// type "MultiplayerSettings"): the game version given to the service when connecting and
// the room size of the level's free-ride request, the longest tuning state (in characters)
// read back from another player's chunks or from the profile, and the largest side of
// another player's decals.
//
// Every field is optional and take the defaults below when left out; a field of the wrong
// type or out of range makes the whole asset invalid (one Error line). Instance() keeps a
// loaded asset for the application's life; while the load yields nothing (missing file,
// invalid file, another asset type) it returns null and tries again on the next call, so a
// file put in place later is picked up.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/MissingPolicy.h"

namespace game {

class MultiplayerSettings {
 public:
  static constexpr const char* RESOURCE_TYPE = "MultiplayerSettings";
  static constexpr const char* RESOURCE_PATH = "Content/Multiplayer";
  static constexpr td::MissingPolicy MISSING = td::MissingPolicy::NONE_UNTIL_LOADED;

  std::string version = "1.0";
  uint8_t maxPlayersInRoom = 5;  // 0: no limit
  // A peer's tuning state longer than this reads as "" (the room's property budget is
  // 256 KiB; one character takes at least one byte).
  static constexpr uint32_t DEFAULT_MAX_TUNING_STATE_LENGTH = 256 * 1024;
  uint32_t maxTuningStateLength = DEFAULT_MAX_TUNING_STATE_LENGTH;
  // The largest decal side read from another player's state (the player's own decals keep
  // the tuning component's maxDecalSide): a 512 x 512 decal is 1 MB of pixels, a 2048 one 16.
  static constexpr int DEFAULT_MAX_REMOTE_DECAL_SIDE = 512;
  int maxRemoteDecalSide = DEFAULT_MAX_REMOTE_DECAL_SIDE;

  // The current application's settings, or null (see above; also with no application).
  static std::shared_ptr<const MultiplayerSettings> Instance();

  static bool FromJson(const nlohmann::json& j, MultiplayerSettings& out, std::string& error);
};

}  // namespace game
