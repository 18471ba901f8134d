#include "game/Flow/ConnectionCheck.h"

#include <cmath>

#include "engine/core/Application.h"

namespace game {
namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

bool ConnectionCheckSettings::IsAcceptableAddress(const std::string& address) {
  if (address.size() > MAX_ADDRESS_LENGTH) return false;
  size_t schemeEnd = 0;
  if (StartsWith(address, "https://")) schemeEnd = 8;
  else if (StartsWith(address, "http://")) schemeEnd = 7;
  else return false;
  if (address.size() == schemeEnd) return false;  // no host
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

bool ConnectionCheckSettings::FromJson(const nlohmann::json& j, ConnectionCheckSettings& out, std::string& error) {
  if (!j.is_object()) {
    error = "expected an object";
    return false;
  }
  ConnectionCheckSettings s;
  if (auto it = j.find("address"); it != j.end()) {
    if (!it->is_string() || !IsAcceptableAddress(it->get<std::string>())) {
      error = "\"address\" must be an http:// or https:// URL without spaces";
      return false;
    }
    s.address = it->get<std::string>();
  }
  if (auto it = j.find("timeoutSeconds"); it != j.end()) {
    double v = it->is_number() ? it->get<double>() : -1;
    if (!std::isfinite(v) || v < 1 || v > MAX_TIMEOUT_SECONDS) {
      error = "\"timeoutSeconds\" must be a number from 1 to 120";
      return false;
    }
    s.timeoutSeconds = v;
  }
  out = std::move(s);
  return true;
}

std::shared_ptr<const ConnectionCheckSettings> ConnectionCheckSettings::Instance() {
  return td::Settings<ConnectionCheckSettings>::Get();
}

}  // namespace game
