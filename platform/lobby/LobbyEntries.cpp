// SPDX-License-Identifier: MIT
#include "platform/lobby/LobbyEntries.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/text/Strings.h"

namespace td::lobby {
namespace {

using nlohmann::json;

// Builds the lobby's Redis keys and turns server and room records into JSON text and back. The
// encoders trust their input, while the decoders check each field's presence, type and range
// before any narrowing cast, stopping at the first problem with its reason in error. A room's name
// travels outside its JSON, as the hash field, and each property carries its type as a one-member
// object. Field names and limits must stay in step between each encoder and its decoder.
constexpr size_t MAX_TEXT_BYTES = 256;  // versions, lobby and room names
// Fits in uint32_t, so the casts in DecodeServer and DecodeRoom lose nothing.
constexpr int64_t MAX_COUNT = 1'000'000;

// The false argument turns exceptions off: malformed text gives a discarded value instead of a
// throw. Valid JSON of another shape, such as [1,2], is refused too.
std::optional<json> ParseObject(std::string_view text, std::string& error) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  return doc;
}

// Each reader fails with the field's name; all take their field as required.
bool ReadCount(const json& doc, const char* key, int64_t high, int64_t& out, std::string& error) {
  // is_number_integer is false for 3.0, so a count written with a fraction is refused even when it
  // is whole. The type test comes first because get on a non-number would throw.
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > high) {
    error = std::string("\"") + key + "\" must be an integer 0.." + std::to_string(high);
    return false;
  }
  out = it->get<int64_t>();
  return true;
}

bool ReadText(const json& doc, const char* key, std::string& out, std::string& error) {
  auto it = doc.find(key);
  // get_ref looks at the string in place, so an overlong one is refused before it is copied. The
  // limit counts bytes, not characters.
  if (it == doc.end() || !it->is_string() || it->get_ref<const std::string&>().size() > MAX_TEXT_BYTES) {
    error = std::string("\"") + key + "\" must be a string of at most " + std::to_string(MAX_TEXT_BYTES) + " bytes";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadFlag(const json& doc, const char* key, bool& out, std::string& error) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_boolean()) {
    error = std::string("\"") + key + "\" must be true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

// The member name keeps the type: an int32 5 becomes {"int32":5} and an int64 5 {"int64":5}, which
// plain JSON numbers could not tell apart. nullopt means the type has no form in the lobby.
std::optional<json> EncodeValue(const net::NetValue& value) {
  if (auto* v = value.Get<int32_t>()) return json{{"int32", *v}};
  if (auto* v = value.Get<int64_t>()) return json{{"int64", *v}};
  if (auto* v = value.Get<bool>()) return json{{"bool", *v}};
  if (auto* v = value.Get<std::string>()) return json{{"string", *v}};
  if (auto* v = value.Get<double>()) return json{{"double", *v}};
  return std::nullopt;
}

std::optional<net::NetValue> DecodeValue(const json& value) {
  // Exactly one member, so that {"int32":1,"string":"a"} is not read as whichever comes first.
  if (!value.is_object() || value.size() != 1) return std::nullopt;
  auto only = value.begin();
  const std::string& type = only.key();
  const json& v = only.value();
  if (type == "int32" && v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    // Checked while still 64 bits wide: 2147483648 is refused instead of wrapping to a negative
    // int32.
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return net::NetValue(static_cast<int32_t>(i));
  }
  if (type == "int64" && v.is_number_integer()) return net::NetValue(v.get<int64_t>());
  if (type == "bool" && v.is_boolean()) return net::NetValue(v.get<bool>());
  if (type == "string" && v.is_string() && v.get_ref<const std::string&>().size() <= MAX_TEXT_BYTES)
    return net::NetValue(v.get<std::string>());
  // is_number also takes integers, so a hand-written {"double":2} reads as 2.0.
  if (type == "double" && v.is_number()) return net::NetValue(v.get<double>());
  return std::nullopt;
}

}  // namespace

std::string ServerKey(std::string_view address) { return std::string(SERVER_KEY_PREFIX) + std::string(address); }
std::string RoomsKey(std::string_view address) { return std::string(ROOMS_KEY_PREFIX) + std::string(address); }

std::string EncodeServer(const net::ListedServer& server) {
  return json{{"address", server.address},
              {"players", server.players},
              {"rooms", server.rooms},
              {"maxPlayers", server.maxPlayers},
              {"version", server.version}}
      .dump();
}

// Checks run from the inside out: the fields, then the form of the address, then its match with
// the key. The || chain stops at the first reader that fails, so error names that field.
std::optional<net::ListedServer> DecodeServer(std::string_view key, std::string_view text, std::string& error) {
  std::optional<json> doc = ParseObject(text, error);
  if (!doc) return std::nullopt;
  net::ListedServer s;
  int64_t players = 0, rooms = 0, maxPlayers = 0;
  if (!ReadText(*doc, "address", s.address, error) || !ReadCount(*doc, "players", MAX_COUNT, players, error) ||
      !ReadCount(*doc, "rooms", MAX_COUNT, rooms, error) ||
      !ReadCount(*doc, "maxPlayers", MAX_COUNT, maxPlayers, error) || !ReadText(*doc, "version", s.version, error))
    return std::nullopt;
  if (!net::IsListedAddress(s.address)) {
    error = "\"address\" " + QuotedForLog(s.address) + " is not HOST:PORT";
    return std::nullopt;
  }
  // Without this, an entry copied under another key would list one server under two keys.
  if (key != ServerKey(s.address)) {
    error = "\"address\" " + QuotedForLog(s.address) + " is not the one its key names";
    return std::nullopt;
  }
  s.players = static_cast<uint32_t>(players);
  s.rooms = static_cast<uint32_t>(rooms);
  s.maxPlayers = static_cast<uint32_t>(maxPlayers);
  return s;
}

std::string EncodeRoom(const net::ListedRoom& room) {
  // Starts as an object so that a room without properties is written as {} and not null, which
  // DecodeRoom would refuse.
  json properties = json::object();
  // A property that EncodeValue cannot write is left out; the room is still listed.
  for (const auto& [key, value] : room.properties)
    if (std::optional<json> encoded = EncodeValue(value)) properties[key] = *encoded;
  return json{{"version", room.gameVersion},
              {"lobby", room.lobby.name},
              {"lobbyKind", static_cast<int>(room.lobby.kind)},
              {"maxPlayers", room.maxPlayers},
              {"players", room.playerCount},
              {"open", room.open},
              {"visible", room.visible},
              {"properties", properties}}
      .dump();
}

std::optional<net::ListedRoom> DecodeRoom(std::string_view name, std::string_view text, std::string& error) {
  // The name comes from the hash field, not the JSON, so ReadText never sees it and its length is
  // checked here.
  if (name.empty() || name.size() > MAX_TEXT_BYTES) {
    error = "the room name is empty or longer than " + std::to_string(MAX_TEXT_BYTES) + " bytes";
    return std::nullopt;
  }
  std::optional<json> doc = ParseObject(text, error);
  if (!doc) return std::nullopt;
  net::ListedRoom r;
  r.name = std::string(name);
  int64_t kind = 0, maxPlayers = 0, players = 0;
  // The ceilings of 1 and 255 are what make the casts to LobbyKind and uint8_t at the end valid: a
  // maxPlayers of 256 would otherwise become 0.
  if (!ReadText(*doc, "version", r.gameVersion, error) || !ReadText(*doc, "lobby", r.lobby.name, error) ||
      !ReadCount(*doc, "lobbyKind", 1, kind, error) || !ReadCount(*doc, "maxPlayers", 255, maxPlayers, error) ||
      !ReadCount(*doc, "players", MAX_COUNT, players, error) || !ReadFlag(*doc, "open", r.open, error) ||
      !ReadFlag(*doc, "visible", r.visible, error))
    return std::nullopt;
  auto properties = doc->find("properties");
  if (properties == doc->end() || !properties->is_object()) {
    error = "\"properties\" must be an object";
    return std::nullopt;
  }
  for (const auto& [key, value] : properties->items()) {
    std::optional<net::NetValue> decoded = DecodeValue(value);
    // One bad property refuses the whole room, so a listed room never shows part of its properties
    // as if they were all.
    if (!decoded || key.empty() || key.size() > MAX_TEXT_BYTES) {
      error = "property " + QuotedForLog(key) + " is not one typed value";
      return std::nullopt;
    }
    r.properties.emplace(key, std::move(*decoded));
  }
  r.lobby.kind = static_cast<net::LobbyKind>(kind);
  r.maxPlayers = static_cast<uint8_t>(maxPlayers);
  r.playerCount = static_cast<uint32_t>(players);
  return r;
}

}  // namespace td::lobby
