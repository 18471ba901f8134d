#include "game/Multiplayer/MultiplayerSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Resources.h"

namespace game {
namespace {

// Holds the loaded asset. Unlike the resource cache it does not remember a failed load:
// the asset is looked for again on every use until it loads.
struct MultiplayerSettingsSlot final : td::Service {
  std::shared_ptr<const MultiplayerSettings> loaded;
  bool invalidLogged = false;
};

}  // namespace

bool MultiplayerSettings::FromJson(const nlohmann::json& j, MultiplayerSettings& out, std::string& error) {
  if (!j.is_object()) {
    error = "the asset is not a JSON object";
    return false;
  }
  if (auto it = j.find("version"); it != j.end()) {
    if (!it->is_string()) {
      error = "\"version\" must be a string";
      return false;
    }
    out.version = it->get<std::string>();
  }
  if (auto it = j.find("maxPlayersInRoom"); it != j.end()) {
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 255) {
      error = "\"maxPlayersInRoom\" must be an integer from 0 to 255";
      return false;
    }
    out.maxPlayersInRoom = static_cast<uint8_t>(it->get<int64_t>());
  }
  return true;
}

std::shared_ptr<const MultiplayerSettings> MultiplayerSettings::Instance() {
  td::Application* app = td::Application::CurrentOrNull();
  if (!app) return nullptr;
  auto& slot = app->GetService<MultiplayerSettingsSlot>();
  if (slot.loaded) return slot.loaded;
  td::ResourceCache& resources = app->GetService<td::ResourceCache>();
  nlohmann::json j;
  bool missing = false;
  if (!resources.ReadJson(RESOURCE_PATH, j, missing)) return nullptr;  // a malformed file is logged there
  if (!j.is_object() || !j.contains("type") || j["type"] != RESOURCE_TYPE) return nullptr;
  auto settings = std::make_shared<MultiplayerSettings>();
  std::string error;
  if (!FromJson(j, *settings, error)) {
    if (!slot.invalidLogged) {
      slot.invalidLogged = true;
      app->GetLog().Error("Resource " + resources.FileFor(RESOURCE_PATH).string() + " is not a valid " +
                          RESOURCE_TYPE + ": " + error);
    }
    return nullptr;
  }
  slot.loaded = std::move(settings);
  return slot.loaded;
}

}  // namespace game
