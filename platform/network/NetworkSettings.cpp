// SPDX-License-Identifier: MIT
#include "platform/network/NetworkSettings.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/JsonFields.h"
#include "engine/core/JsonFile.h"

namespace td::net {
namespace {

using Json = nlohmann::json;

// Reads the fields of a parsed document; the error names the field, never its value.
SettingsResult ReadNetworkSettings(const Json& doc, std::string* warning) {
  SettingsResult result;
  // Valid JSON whose top level is an array, a number or a string is refused here, before the field
  // reader is built on it.
  if (!doc.is_object()) {
    result.error = "network settings are not a JSON object";
    return result;
  }
  NetworkSettings s;
  std::string error;
  // The reader writes its complaint into error through the reference, so error has to outlive r
  // and is read only after a field call has returned false.
  JsonFields r(doc, "", error, false);
  auto count = [&](const char* key, auto& out) {
    using T = std::remove_reference_t<decltype(out)>;
    // The upper bound is the largest value the target field's own type holds, so no accepted
    // number is cut on assignment. For streamRate, an int, 0 and -5 are refused, while 500 passes
    // here and is lowered further down.
    return r.Int<T>(key, 1, std::numeric_limits<T>::max(), out, "a positive integer");
  };
  // The chain stops at the first field that fails, so the error tells of one field even when
  // several are bad. A refusal here returns before warning is touched.
  if (!r.RequiredString("applicationId", s.applicationId) || !r.RequiredString("serverAddress", s.serverAddress) ||
      !r.String("lobbyAddress", s.lobbyAddress) ||
      !count("streamRate", s.streamRate) || !count("connectionTimeoutMs", s.connectionTimeoutMs) || !count("maxMessageBytes", s.limits.maxMessageBytes) ||
      !count("maxPlayerPropertyBytes", s.limits.maxPlayerPropertyBytes) ||
      !count("maxRoomPropertyBytes", s.limits.maxRoomPropertyBytes) ||
      !count("maxObjectsPerPlayer", s.maxObjectsPerPlayer) || !count("maxObjectsPerRoom", s.maxObjectsPerRoom) ||
      !count("connectWithinMs", s.connectWithinMs) || !count("maxLinksPerAddress", s.maxLinksPerAddress)) {
    result.error = "network settings: " + error;
    return result;
  }
  std::string changed = NormalizeLimits(s.limits);
  if (s.streamRate > 60) {
    s.streamRate = 60;
    // The separator goes in only when something was noted before, giving for example "streamRate
    // lowered to 60, connectWithinMs clamped to 500".
    changed += changed.empty() ? "" : ", ";
    changed += "streamRate lowered to 60";
  }
  if (s.connectionTimeoutMs < 500 || s.connectionTimeoutMs > 60000) {
    // The explicit uint32_t is needed because the bounds are int literals and std::clamp takes
    // three arguments of one type. A value of 200 becomes 500, and 90000 becomes 60000.
    s.connectionTimeoutMs = std::clamp<uint32_t>(s.connectionTimeoutMs, 500, 60000);
    changed += changed.empty() ? "" : ", ";
    changed += "connectionTimeoutMs clamped to " + std::to_string(s.connectionTimeoutMs);
  }
  if (s.connectWithinMs < 500 || s.connectWithinMs > 60000) {
    s.connectWithinMs = std::clamp<uint32_t>(s.connectWithinMs, 500, 60000);
    changed += changed.empty() ? "" : ", ";
    changed += "connectWithinMs clamped to " + std::to_string(s.connectWithinMs);
  }
  // On success the caller's string is overwritten even when nothing was adjusted, so an empty
  // string afterwards means the values were taken as written.
  if (warning) *warning = changed;
  result.settings = std::move(s);
  return result;
}

}  // namespace

SettingsResult ParseNetworkSettings(std::string_view text, std::string* warning) {
  // The view is copied into a string of its own for the parser, so the caller's buffer need not
  // outlive this call.
  JsonFile parsed = JsonFile::Parse(std::string(text));
  if (!parsed) {
    SettingsResult result;
    result.error = "network settings are not valid JSON at " + parsed.Position() + ": " + parsed.reason;
    return result;
  }
  return ReadNetworkSettings(parsed.value, warning);
}

SettingsResult LoadNetworkSettings(const std::string& path, std::string* warning) {
  JsonFile read = JsonFile::Read(path);
  // An unreadable file and a malformed one get different messages, since only the second has a
  // position to report. Both return without settings.
  if (read.status == JsonFile::Status::MISSING) {
    SettingsResult result;
    result.error = "cannot read network settings " + path + " (" + read.reason + ")";
    return result;
  }
  if (read.status == JsonFile::Status::MALFORMED) {
    SettingsResult result;
    result.error = "network settings " + path + " is malformed at " + read.Position() + ": " + read.reason;
    return result;
  }
  return ReadNetworkSettings(read.value, warning);
}

std::string DefaultNetworkSettingsPath() {
  return (Application::DefaultContentDir() / "Network" / "NetworkSettings.json").string();
}

}  // namespace td::net
