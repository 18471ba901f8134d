// SPDX-License-Identifier: MIT
#pragma once
// The connectivity probe behind the refuel button and the garage's videos: when a rewarded
// video could not be shown, a request to a fixed public address tells "no connection" from
// "no video".
//
// The address comes from the settings asset "Level/ConnectionCheck"
// (content/Level/ConnectionCheck.json):
//   { "type": "ConnectionCheckSettings", "address": "https://example.com/", "timeoutSeconds": 10 }
// Both fields are optional. The address must be an http:// or https:// URL without spaces
// or control characters, at most MAX_ADDRESS_LENGTH bytes; the timeout a number of seconds
// in 1..MAX_TIMEOUT_SECONDS. A missing or invalid asset serves the defaults below, with one
// Warning (and, for an invalid one, one Error naming the fault).

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/MissingPolicy.h"

namespace td {
class Application;
class WebRequest;
}  // namespace td

namespace game {

class ConnectionCheckSettings {
 public:
  static constexpr const char* RESOURCE_TYPE = "ConnectionCheckSettings";
  static constexpr const char* RESOURCE_PATH = "Level/ConnectionCheck";
  static constexpr const char* SETTINGS_NAME = "connection check settings";
  static constexpr td::MissingPolicy MISSING = td::MissingPolicy::DEFAULTS_WITH_WARNING;
  static constexpr const char* DEFAULT_ADDRESS = "https://example.com/";
  static constexpr double DEFAULT_TIMEOUT_SECONDS = 10;
  static constexpr double MAX_TIMEOUT_SECONDS = 120;
  static constexpr size_t MAX_ADDRESS_LENGTH = 2048;

  std::string address = DEFAULT_ADDRESS;
  double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;

  // The current application's settings (the defaults when the asset is missing or bad;
  // never null).
  static std::shared_ptr<const ConnectionCheckSettings> Instance();

  static bool FromJson(const nlohmann::json& j, ConnectionCheckSettings& out, std::string& error);
  // An http or https URL of acceptable length without spaces or control characters.
  static bool IsAcceptableAddress(const std::string& address);

  // Starts the probe of `app` with the current settings; await it, then ask Online.
  static std::shared_ptr<td::WebRequest> StartProbe(td::Application& app);
  // Any answer from the server, an HTTP error included, means the device is online.
  static bool Online(const td::WebRequest& answered);
};

}  // namespace game
