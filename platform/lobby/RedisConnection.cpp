// SPDX-License-Identifier: MIT
#include "platform/lobby/RedisConnection.h"

#include <sys/time.h>

#include <hiredis/hiredis.h>

namespace td::lobby {
namespace {

// Sends batches of commands over one hiredis link and hands back replies as plain values. Run
// connects when there is no link, queues the whole batch, then reads the replies in order; Copy
// clones each, nested arrays included, so hiredis's own can be freed at once. Any link failure
// goes through Drop, which leaves context_ null, and that null is what makes the next Run connect
// again.
RedisReply Copy(const redisReply& r) {
  RedisReply out;
  switch (r.type) {
    case REDIS_REPLY_STRING: out.kind = RedisReply::Kind::STRING; break;
    case REDIS_REPLY_ARRAY: out.kind = RedisReply::Kind::ARRAY; break;
    case REDIS_REPLY_INTEGER: out.kind = RedisReply::Kind::INTEGER; break;
    case REDIS_REPLY_STATUS: out.kind = RedisReply::Kind::STATUS; break;
    case REDIS_REPLY_ERROR: out.kind = RedisReply::Kind::ERROR; break;
    default: out.kind = RedisReply::Kind::NIL; break;
  }
  if (r.str) out.text.assign(r.str, r.len);
  out.integer = r.integer;
  for (size_t i = 0; i < r.elements; ++i)
    if (r.element[i]) out.elements.push_back(Copy(*r.element[i]));
  return out;
}

// 1500 ms becomes 1 s and 500000 us; the microseconds stay below one million.
timeval Timeval(int ms) { return timeval{ms / 1000, (ms % 1000) * 1000}; }

}  // namespace

RedisConnection::RedisConnection(LobbyAddress address, int timeoutMs)
    : address_(std::move(address)), timeoutMs_(timeoutMs) {}

RedisConnection::~RedisConnection() { Drop(); }

void RedisConnection::Drop() {
  if (context_) redisFree(context_);
  // Nulled so that a second Drop does nothing.
  context_ = nullptr;
}

bool RedisConnection::Connect(std::string& error) {
  context_ = redisConnectWithTimeout(address_.host.c_str(), address_.port, Timeval(timeoutMs_));
  // hiredis returns null when it cannot allocate, otherwise a context whose err tells of failure;
  // errstr lives in that context, so it is copied before Drop.
  if (!context_ || context_->err) {
    error = "cannot connect to " + address_.Text() + (context_ ? std::string(": ") + context_->errstr : "");
    Drop();
    return false;
  }
  // The time-out given above covers connecting only; this one covers the reads and writes that
  // follow.
  redisSetTimeout(context_, Timeval(timeoutMs_));
  if (address_.database != 0) {
    std::vector<RedisReply> replies;
    // A new link starts on database 0, so this is repeated on each connect. context_ is already
    // set, so Run does not call back into Connect.
    if (!Run({{"SELECT", std::to_string(address_.database)}}, replies, error)) return false;
    if (replies[0].kind == RedisReply::Kind::ERROR) {
      error = address_.Text() + " refused the database: " + replies[0].text;
      // Keeping the link would let the next Run work on database 0.
      Drop();
      return false;
    }
  }
  return true;
}

bool RedisConnection::Run(const std::vector<RedisCommand>& commands, std::vector<RedisReply>& replies,
                          std::string& error) {
  replies.clear();
  if (!context_ && !Connect(error)) return false;
  for (const RedisCommand& command : commands) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& part : command) {
      argv.push_back(part.data());
      lengths.push_back(part.size());
    }
    // Passing lengths lets a part hold spaces or zero bytes. hiredis formats the command into its
    // own buffer here, so argv may go out of scope.
    redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data());
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    void* raw = nullptr;
    // The first call flushes everything queued. Redis answers in order, so replies[i] belongs to
    // commands[i].
    if (redisGetReply(context_, &raw) != REDIS_OK || !raw) {
      error = address_.Text() + " did not answer: " + (context_->errstr[0] ? context_->errstr : "no reply");
      if (raw) freeReplyObject(raw);
      // A late reply on this link would be taken for the answer to a later command, so the link is
      // given up.
      Drop();
      replies.clear();
      return false;
    }
    replies.push_back(Copy(*static_cast<redisReply*>(raw)));
    freeReplyObject(raw);
  }
  return true;
}

}  // namespace td::lobby
