// SPDX-License-Identifier: MIT
#pragma once
// One state record of a networked view, written by the owner's observers and read, in the
// same order, by the observers of the copies on other clients.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/network/NetValue.h"

namespace td::net {

class Stream {
 public:
  // A writing stream starts empty; a reading stream holds a received record.
  static Stream ForWriting() { return Stream(true, {}); }
  static Stream ForReading(std::vector<NetValue> items) { return Stream(false, std::move(items)); }

  bool IsWriting() const { return writing_; }
  bool IsReading() const { return !writing_; }

  // Writing only; on a reading stream it is ignored and marks the stream failed.
  void SendNext(NetValue value);

  // Reading only. The next item, or null when the record is exhausted (the stream is then
  // marked failed). The typed forms return the fallback when the next item is missing, of
  // another type, or not finite (a peer's NaN must not reach physics); the item is
  // consumed either way so later items keep their places.
  NetValue ReceiveNext();
  bool ReceiveBool(bool fallback = false);
  int32_t ReceiveInt32(int32_t fallback = 0);
  float ReceiveFloat(float fallback = 0);
  Vector3 ReceiveVector3(Vector3 fallback = Vector3::Zero());
  Quaternion ReceiveQuaternion(Quaternion fallback = Quaternion::Identity());
  std::string ReceiveString(std::string fallback = {});

  // True when a read found nothing or the wrong type, or a write hit a reading stream.
  bool Failed() const { return failed_; }
  size_t Count() const { return items_.size(); }
  size_t Remaining() const { return items_.size() - next_; }
  const std::vector<NetValue>& Items() const { return items_; }
  std::vector<NetValue> TakeItems() { return std::move(items_); }

 private:
  Stream(bool writing, std::vector<NetValue> items) : writing_(writing), items_(std::move(items)) {}
  const NetValue* Next();

  bool writing_;
  std::vector<NetValue> items_;
  size_t next_ = 0;
  bool failed_ = false;
};

}  // namespace td::net
