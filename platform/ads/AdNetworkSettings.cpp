// SPDX-License-Identifier: MIT
#include "platform/ads/AdNetworkSettings.h"

#include "engine/core/Application.h"
#include "engine/core/JsonFields.h"

namespace td::ads {

// Gives access to the current settings and parses them from JSON, where a failed read returns
// false.
std::shared_ptr<const AdNetworkSettings> AdNetworkSettings::Instance() { return td::Settings<AdNetworkSettings>::Get(); }

bool AdNetworkSettings::FromJson(const nlohmann::json& j, AdNetworkSettings& out, std::string& error) {
  if (!j.is_object()) {
    error = "the settings are not a JSON object";
    return false;
  }
  td::JsonFields r(j, "", error, false);
  // Fields are read into a local copy and moved out after every read has succeeded, so a failure
  // leaves `out` as it was.
  AdNetworkSettings s;
  if (!r.String("unityGameId", s.unityGameId) || !r.String("chartboostAppId", s.chartboostAppId) ||
      !r.String("chartboostAppSignature", s.chartboostAppSignature))
    return false;
  out = std::move(s);
  return true;
}

}  // namespace td::ads
