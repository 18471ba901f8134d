// SPDX-License-Identifier: MIT
#include "game/Flow/ConnectionCheck.h"

#include "engine/core/Application.h"
#include "engine/core/JsonFields.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"

namespace game {
namespace {

// Reads and checks the probe's address and timeout, starts the request with them, and turns its
// outcome into online or offline. FromJson fills a local copy and hands it over only when both
// fields pass, so a refused asset leaves the caller's object untouched. StartProbe comes first;
// Online then judges the request once it has been answered.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

bool ConnectionCheckSettings::IsAcceptableAddress(const std::string& address) {
  if (address.size() > MAX_ADDRESS_LENGTH) return false;
  size_t schemeEnd = 0;
  if (StartsWith(address, "https://")) schemeEnd = 8;
  else if (StartsWith(address, "http://")) schemeEnd = 7;
  else return false;
  if (address.size() == schemeEnd) return false;  // no host
  // As unsigned char, bytes from 0x80 up compare above 0x20; with a signed char they would be
  // negative and refused as control characters.
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

bool ConnectionCheckSettings::FromJson(const nlohmann::json& j, ConnectionCheckSettings& out, std::string& error) {
  if (!j.is_object()) {
    error = "expected an object";
    return false;
  }
  td::JsonFields r(j, "", error, false);
  ConnectionCheckSettings s;
  const char* url = "an http:// or https:// URL without spaces";
  if (!r.String("address", s.address) || !IsAcceptableAddress(s.address)) return r.Fail("address", url);
  if (!r.Number("timeoutSeconds", 1, MAX_TIMEOUT_SECONDS, s.timeoutSeconds, "a number from 1 to 120")) return false;
  out = std::move(s);
  return true;
}

std::shared_ptr<const ConnectionCheckSettings> ConnectionCheckSettings::Instance() {
  return td::Settings<ConnectionCheckSettings>::Get();
}

std::shared_ptr<td::WebRequest> ConnectionCheckSettings::StartProbe(td::Application& app) {
  auto settings = Instance();
  return app.GetWeb().Get(settings->address, settings->timeoutSeconds);
}

bool ConnectionCheckSettings::Online(const td::WebRequest& answered) { return !answered.IsNetworkError(); }

}  // namespace game
