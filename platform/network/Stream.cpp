// SPDX-License-Identifier: MIT
#include "platform/network/Stream.h"

#include <cmath>

namespace td::net {

// Moves values through one ordered list: writing appends, reading advances a cursor in Next. The
// typed readers take an item, check it, and on a mismatch set failed_ and return the fallback.
// Nothing here clears failed_, so a caller can read a whole record and test Failed once.
void Stream::SendNext(NetValue value) {
  if (!writing_) {
    failed_ = true;
    return;
  }
  items_.push_back(std::move(value));
}

// The cursor moves before the caller checks the type: with {int32 5, float 1}, ReceiveBool fails
// on the 5 and ReceiveFloat still gets 1.
const NetValue* Stream::Next() {
  if (writing_ || next_ >= items_.size()) {
    failed_ = true;
    return nullptr;
  }
  return &items_[next_++];
}

NetValue Stream::ReceiveNext() {
  const NetValue* v = Next();
  return v ? *v : NetValue();
}

bool Stream::ReceiveBool(bool fallback) {
  const NetValue* v = Next();
  if (v && v->Is<bool>()) return *v->Get<bool>();
  failed_ = true;
  return fallback;
}

int32_t Stream::ReceiveInt32(int32_t fallback) {
  const NetValue* v = Next();
  if (v && v->Is<int32_t>()) return *v->Get<int32_t>();
  failed_ = true;
  return fallback;
}

float Stream::ReceiveFloat(float fallback) {
  const NetValue* v = Next();
  if (v && v->Is<float>() && std::isfinite(*v->Get<float>())) return *v->Get<float>();
  failed_ = true;
  return fallback;
}

Vector3 Stream::ReceiveVector3(Vector3 fallback) {
  const NetValue* v = Next();
  if (v && v->Is<Vector3>()) {
    Vector3 r = *v->Get<Vector3>();
    if (std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z)) return r;
  }
  failed_ = true;
  return fallback;
}

Quaternion Stream::ReceiveQuaternion(Quaternion fallback) {
  const NetValue* v = Next();
  if (v && v->Is<Quaternion>()) {
    Quaternion q = *v->Get<Quaternion>();
    // The squared length must exceed 1e-12, a length of about 1e-6; the value is returned
    // unnormalised.
    bool finite = std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                  std::isfinite(q.w);
    // A zero quaternion is no rotation at all; normalising it later would give NaN.
    if (finite && (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) > 1e-12f) return q;
  }
  failed_ = true;
  return fallback;
}

std::string Stream::ReceiveString(std::string fallback) {
  const NetValue* v = Next();
  if (v && v->Is<std::string>()) return *v->Get<std::string>();
  failed_ = true;
  return fallback;
}

}  // namespace td::net
