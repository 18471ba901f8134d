// SPDX-License-Identifier: MIT
#pragma once
// One link to a Redis server through hiredis, with a time-out on connecting and on every
// reply, so a stalled Redis costs a caller at most that long. Not thread-safe: one owner.

#include <string>
#include <vector>

#include "platform/lobby/LobbyAddress.h"

struct redisContext;

namespace td::lobby {

// A reply, copied out of hiredis.
struct RedisReply {
  enum class Kind { STRING, ARRAY, INTEGER, NIL, STATUS, ERROR };
  Kind kind = Kind::NIL;
  std::string text;  // STRING, STATUS and ERROR
  long long integer = 0;
  std::vector<RedisReply> elements;  // ARRAY
};

using RedisCommand = std::vector<std::string>;

class RedisConnection {
 public:
  RedisConnection(LobbyAddress address, int timeoutMs);
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  // Sends the commands in one round trip and reads one reply each (an ERROR reply is a
  // reply, not a failure). False and the reason when the link failed; the next call
  // connects again.
  bool Run(const std::vector<RedisCommand>& commands, std::vector<RedisReply>& replies, std::string& error);
  bool Connected() const { return context_ != nullptr; }

 private:
  bool Connect(std::string& error);
  void Drop();

  LobbyAddress address_;
  int timeoutMs_;
  redisContext* context_ = nullptr;
};

}  // namespace td::lobby
