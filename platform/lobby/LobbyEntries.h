// SPDX-License-Identifier: MIT
#pragma once
// How servers and rooms are written in the lobby, and read back strictly.
//
//   towndrive:lobby:server:HOST:PORT   a string, the server's entry (JSON), expiring
//   towndrive:lobby:rooms:HOST:PORT    a hash: room name -> the room's entry (JSON), expiring
//                                      with the server's
//
// Server entry: {"address":"HOST:PORT","players":N,"rooms":N,"maxPlayers":N,"version":"V"}.
// Room entry: {"version":"V","lobby":"NAME","lobbyKind":K,"maxPlayers":N,"players":N,
// "open":B,"visible":B,"properties":{"KEY":{"int32":1},"KEY2":{"string":"Level1"}}}
// (a property is one of int32, int64, bool, string, double; others are not listed).
//
// Anything in the lobby may have been edited by hand: a decoder refuses an entry with a
// missing or mistyped field, an address that is not a checked HOST:PORT, or a server entry
// whose address is not the one its key names, with the reason.

#include <optional>
#include <string>
#include <string_view>

#include "platform/network/ServerDirectory.h"

namespace td::lobby {

inline constexpr std::string_view SERVER_KEY_PREFIX = "towndrive:lobby:server:";
inline constexpr std::string_view ROOMS_KEY_PREFIX = "towndrive:lobby:rooms:";

std::string ServerKey(std::string_view address);
std::string RoomsKey(std::string_view address);

std::string EncodeServer(const net::ListedServer& server);
std::optional<net::ListedServer> DecodeServer(std::string_view key, std::string_view text, std::string& error);

std::string EncodeRoom(const net::ListedRoom& room);
std::optional<net::ListedRoom> DecodeRoom(std::string_view name, std::string_view text, std::string& error);

}  // namespace td::lobby
