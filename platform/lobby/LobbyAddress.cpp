// SPDX-License-Identifier: MIT
#include "platform/lobby/LobbyAddress.h"

#include <algorithm>
#include <charconv>

#include "engine/text/Strings.h"

namespace td::lobby {
namespace {

constexpr std::string_view SCHEME = "redis://";

bool ParseNumber(std::string_view text, unsigned low, unsigned high, unsigned& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character that is no digit, so "6379x" is caught by the end
  // comparison; out may hold a number even when this returns false.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

}  // namespace

std::string LobbyAddress::Text() const {
  return std::string(SCHEME) + host + ":" + std::to_string(port) + "/" + std::to_string(database);
}

std::optional<LobbyAddress> ParseLobbyAddress(std::string_view text, std::string& error) {
  // Set up front so that each early return below already carries the reason; only success clears
  // it.
  error = "the lobby address " + QuotedForLog(text) + " is not redis://HOST:PORT[/DB]";
  if (text.substr(0, SCHEME.size()) != SCHEME) return std::nullopt;
  std::string_view rest = text.substr(SCHEME.size());
  std::string_view database;
  if (size_t slash = rest.find('/'); slash != std::string_view::npos) {
    database = rest.substr(slash + 1);
    rest = rest.substr(0, slash);
    if (database.empty()) return std::nullopt;
  }
  size_t colon = rest.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 253) return std::nullopt;
  std::string_view host = rest.substr(0, colon);
  bool hostOk = std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
  unsigned port = 0, db = 0;
  if (!hostOk || !ParseNumber(rest.substr(colon + 1), 1, 65535, port)) return std::nullopt;
  if (!database.empty() && !ParseNumber(database, 0, 9999, db)) return std::nullopt;
  error.clear();
  return LobbyAddress{std::string(host), static_cast<uint16_t>(port), static_cast<int>(db)};
}

}  // namespace td::lobby
