// SPDX-License-Identifier: MIT
#pragma once
// The identifiers the first and third ad networks start with ("AdNetworkSettings",
// content/AdNetworkSettings.json, type "AdNetworkSettings"). The repository holds
// placeholders; a release build's content carries the real ones. They are never logged.
// The second network's identifiers are per store and live in the game's ads settings.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/MissingPolicy.h"

namespace td::ads {

struct AdNetworkSettings {
  static constexpr const char* RESOURCE_TYPE = "AdNetworkSettings";
  static constexpr const char* RESOURCE_PATH = "AdNetworkSettings";
  static constexpr const char* SETTINGS_NAME = "ad network settings";
  static constexpr td::MissingPolicy MISSING = td::MissingPolicy::DEFAULTS_WITH_WARNING;

  std::string unityGameId;
  std::string chartboostAppId;
  std::string chartboostAppSignature;

  // The current application's settings (the defaults, empty identifiers, when unusable).
  static std::shared_ptr<const AdNetworkSettings> Instance();
  static bool FromJson(const nlohmann::json& j, AdNetworkSettings& out, std::string& error);
};

}  // namespace td::ads
