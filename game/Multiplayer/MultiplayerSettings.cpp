// SPDX-License-Identifier: MIT
#include "game/Multiplayer/MultiplayerSettings.h"

#include "engine/core/Application.h"
#include "engine/core/JsonFields.h"

namespace game {

// Reads the multiplayer settings from JSON and hands out the current application's copy.
bool MultiplayerSettings::FromJson(const nlohmann::json& j, MultiplayerSettings& out, std::string& error) {
  if (!j.is_object()) {
    error = "the asset is not a JSON object";
    return false;
  }
  td::JsonFields r(j, "", error, false);
  // Starts from the defaults and replaces out only once every field has passed, so a failed read
  // leaves the caller's object untouched.
  MultiplayerSettings s;
  // The chain stops at the first bad field. The range check precedes narrowing: 300 players is
  // refused, not wrapped to 44.
  if (!r.String("version", s.version) ||
      !r.Int<uint8_t>("maxPlayersInRoom", 0, 255, s.maxPlayersInRoom, "an integer from 0 to 255") ||
      !r.Int<uint32_t>("maxTuningStateLength", 0, 16 * 1024 * 1024, s.maxTuningStateLength,
                       "an integer from 0 to 16777216") ||
      !r.Int<int>("maxRemoteDecalSide", 1, 2048, s.maxRemoteDecalSide, "an integer from 1 to 2048"))
    return false;
  out = std::move(s);
  return true;
}

std::shared_ptr<const MultiplayerSettings> MultiplayerSettings::Instance() {
  td::Application* app = td::Application::CurrentOrNull();
  return app ? td::Settings<MultiplayerSettings>::Get(*app) : nullptr;
}

}  // namespace game
