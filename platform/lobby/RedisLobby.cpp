// SPDX-License-Identifier: MIT
#include "platform/lobby/RedisLobby.h"

#include "engine/text/Strings.h"
#include "platform/lobby/LobbyEntries.h"

namespace td::lobby {
namespace {

// SCAN rounds of one listing: far more than any fleet's keys need, so a pathological
// keyspace cannot keep a caller scanning.
constexpr int MAX_SCAN_ROUNDS = 1000;

// Only an ERROR reply counts; NIL passes, and callers that care test the kind themselves.
bool Failed(const RedisReply& reply, std::string& error) {
  if (reply.kind != RedisReply::Kind::ERROR) return false;
  error = "Redis refused: " + PrintableForLog(reply.text);
  return true;
}

}  // namespace

// address_ is declared before redis_, so it is copied before the parameter is moved from.
RedisLobby::RedisLobby(LobbyAddress address, Log* log, int timeoutMs)
    : address_(address), log_(log), redis_(std::move(address), timeoutMs) {}

void RedisLobby::Skip(const std::string& key, const std::string& why) {
  if (log_) log_->Warning("Lobby: skipped " + QuotedForLog(key) + ": " + why);
}

// Collects keys with SCAN, fetches their values with one MGET, then asks the TYPE of those that
// gave nothing. nullopt means the lobby could not be read; an empty list means it was read and no
// usable entry was found.
std::optional<std::vector<net::ListedServer>> RedisLobby::LiveServers(std::string& error) {
  std::vector<std::string> keys;
  std::string cursor = "0";
  std::vector<RedisReply> replies;
  const std::string pattern = std::string(SERVER_KEY_PREFIX) + "*";
  for (int round = 0; round < MAX_SCAN_ROUNDS; ++round) {
    if (!redis_.Run({{"SCAN", cursor, "MATCH", pattern, "COUNT", "1000"}}, replies, error)) return std::nullopt;
    const RedisReply& r = replies[0];
    if (Failed(r, error)) return std::nullopt;
    if (r.kind != RedisReply::Kind::ARRAY || r.elements.size() != 2) {
      error = "SCAN gave no cursor";
      return std::nullopt;
    }
    for (const RedisReply& key : r.elements[1].elements) keys.push_back(key.text);
    // Only cursor "0" ends a scan; a round may bring no keys and still not be the last. When the
    // rounds run out, the keys found so far are used.
    cursor = r.elements[0].text;
    if (cursor == "0") break;
  }
  std::vector<net::ListedServer> servers;
  // MGET without a key is an error in Redis.
  if (keys.empty()) return servers;
  RedisCommand mget{"MGET"};
  mget.insert(mget.end(), keys.begin(), keys.end());
  if (!redis_.Run({mget}, replies, error)) return std::nullopt;
  if (Failed(replies[0], error)) return std::nullopt;
  // A reference into replies, which the TYPE run below overwrites, so the values must be decoded
  // before it.
  const std::vector<RedisReply>& values = replies[0].elements;
  std::vector<RedisCommand> typeChecks;
  for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
    // MGET gives nil both for a missing key and for one of another type; only TYPE can tell them
    // apart.
    if (values[i].kind == RedisReply::Kind::NIL) {
      typeChecks.push_back({"TYPE", keys[i]});  // expired since the scan, or not a string
      continue;
    }
    std::string why;
    if (std::optional<net::ListedServer> s = DecodeServer(keys[i], values[i].text, why)) {
      servers.push_back(std::move(*s));
    } else {
      Skip(keys[i], why);
    }
  }
  // Serves the warnings alone: when this run fails, the servers already decoded are still
  // returned.
  if (!typeChecks.empty() && redis_.Run(typeChecks, replies, error)) {
    // "none" is a key that no longer exists, the normal end of an expired entry, so it passes
    // without a warning.
    for (size_t i = 0; i < replies.size(); ++i)
      if (replies[i].text != "none") Skip(typeChecks[i][1], "a " + PrintableForLog(replies[i].text) + ", not a string");
  }
  return servers;
}

std::optional<std::vector<net::ListedRoom>> RedisLobby::RoomsOf(const std::string& address, std::string& error) {
  std::vector<RedisReply> replies;
  const std::string key = RoomsKey(address);
  if (!redis_.Run({{"HGETALL", key}}, replies, error)) return std::nullopt;
  std::vector<net::ListedRoom> rooms;
  const RedisReply& r = replies[0];
  // A missing key gives an empty array and so no rooms, while a key of another type gives an ERROR
  // reply, which lands here.
  if (r.kind != RedisReply::Kind::ARRAY) {
    Skip(key, "not a hash");
    return rooms;
  }
  // HGETALL answers name, entry, name, entry; the i + 1 bound leaves out a name without its entry.
  for (size_t i = 0; i + 1 < r.elements.size(); i += 2) {
    std::string why;
    if (std::optional<net::ListedRoom> room = DecodeRoom(r.elements[i].text, r.elements[i + 1].text, why)) {
      rooms.push_back(std::move(*room));
    } else {
      Skip(key + " " + r.elements[i].text, why);
    }
  }
  return rooms;
}

bool RedisLobby::Publish(const net::ListedServer& self, const std::vector<net::ListedRoom>& rooms,
                         uint32_t expiryMs, std::string& error) {
  const std::string expiry = std::to_string(expiryMs);
  const std::string roomsKey = RoomsKey(self.address);
  // MULTI and EXEC make readers see either the old state or the new. The rooms hash is deleted
  // first because HSET only adds or overwrites, so closed rooms would stay.
  std::vector<RedisCommand> commands{{"MULTI"},
                                     {"SET", ServerKey(self.address), EncodeServer(self), "PX", expiry},
                                     {"DEL", roomsKey}};
  // HSET needs at least one field. The DEL also dropped the old expiry, so the new hash would live
  // forever without PEXPIRE.
  if (!rooms.empty()) {
    RedisCommand hset{"HSET", roomsKey};
    for (const net::ListedRoom& room : rooms) {
      hset.push_back(room.name);
      hset.push_back(EncodeRoom(room));
    }
    commands.push_back(std::move(hset));
    commands.push_back({"PEXPIRE", roomsKey, expiry});
  }
  commands.push_back({"EXEC"});
  std::vector<RedisReply> replies;
  if (!redis_.Run(commands, replies, error)) return false;
  // Covers commands refused while being queued, as well as EXEC itself. In order, so the error is
  // the first cause and not EXEC's later complaint about it.
  for (const RedisReply& reply : replies)
    if (Failed(reply, error)) return false;
  const RedisReply& exec = replies.back();
  if (exec.kind != RedisReply::Kind::ARRAY) {
    error = "the transaction was not run";
    return false;
  }
  // A command that fails while the transaction runs does not undo the others; its error shows only
  // inside EXEC's array. With rooms there are six replies, and the last holds four results: SET,
  // DEL, HSET and PEXPIRE.
  for (const RedisReply& reply : exec.elements)
    if (Failed(reply, error)) return false;
  return true;
}

// One DEL removes both keys together. Keys already gone just lower the count it returns, so that
// is success too.
bool RedisLobby::Withdraw(const std::string& address, std::string& error) {
  std::vector<RedisReply> replies;
  if (!redis_.Run({{"DEL", ServerKey(address), RoomsKey(address)}}, replies, error)) return false;
  return !Failed(replies[0], error);
}

std::unique_ptr<net::ServerDirectory> OpenLobbyDirectory(const std::string& address, Log& log, std::string& error) {
  std::optional<LobbyAddress> parsed = ParseLobbyAddress(address, error);
  if (!parsed) return nullptr;
  return std::make_unique<RedisLobby>(std::move(*parsed), &log);
}

}  // namespace td::lobby
