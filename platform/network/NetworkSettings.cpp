#include "platform/network/NetworkSettings.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/BuildPaths.h"

namespace td::net {
namespace {

using Json = nlohmann::json;

bool ReadString(const Json& doc, const char* key, std::string& out, std::string& error) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    error = std::string("\"") + key + "\" must be a non-empty string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

template <class T>
bool ReadCount(const Json& doc, const char* key, T& out, std::string& error) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_number_integer() || it->get<int64_t>() <= 0 ||
      it->get<int64_t>() > static_cast<int64_t>(std::numeric_limits<T>::max())) {
    error = std::string("\"") + key + "\" must be a positive integer";
    return false;
  }
  out = static_cast<T>(it->get<int64_t>());
  return true;
}

}  // namespace

SettingsResult ParseNetworkSettings(std::string_view text, std::string* warning) {
  SettingsResult result;
  Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    result.error = "network settings are not a JSON object";
    return result;
  }
  NetworkSettings s;
  std::string error;
  if (!ReadString(doc, "applicationId", s.applicationId, error) ||
      !ReadString(doc, "serverAddress", s.serverAddress, error) ||
      !ReadCount(doc, "streamRate", s.streamRate, error) ||
      !ReadCount(doc, "maxMessageBytes", s.limits.maxMessageBytes, error) ||
      !ReadCount(doc, "maxPlayerPropertyBytes", s.limits.maxPlayerPropertyBytes, error) ||
      !ReadCount(doc, "maxRoomPropertyBytes", s.limits.maxRoomPropertyBytes, error)) {
    result.error = "network settings: " + error;
    return result;
  }
  std::string changed = NormalizeLimits(s.limits);
  if (s.streamRate > 60) {
    s.streamRate = 60;
    changed += changed.empty() ? "" : ", ";
    changed += "streamRate lowered to 60";
  }
  if (warning) *warning = changed;
  result.settings = std::move(s);
  return result;
}

SettingsResult LoadNetworkSettings(const std::string& path, std::string* warning) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SettingsResult result;
    result.error = "cannot read network settings " + path;
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseNetworkSettings(text.str(), warning);
}

std::string DefaultNetworkSettingsPath() {
  return std::string(BuildContentDir()) + "/Network/NetworkSettings.json";
}

}  // namespace td::net
