// SPDX-License-Identifier: MIT
#pragma once
// Where the lobby lives: "redis://HOST:PORT[/DB]" (a host of letters, digits, '.' or '-',
// a port 1..65535, a database number 0..9999, 0 when absent).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace td::lobby {

struct LobbyAddress {
  std::string host;
  uint16_t port = 0;
  int database = 0;
  std::string Text() const;  // the canonical "redis://HOST:PORT/DB"
};

// nullopt and the reason (which quotes at most 80 bytes of the text) when it is not one.
std::optional<LobbyAddress> ParseLobbyAddress(std::string_view text, std::string& error);

}  // namespace td::lobby
