// SPDX-License-Identifier: MIT
#include "engine/core/Object.h"

#include <atomic>

namespace td {

namespace {
// Ties each object to a shared life record, cleared on destruction so surviving handles read null.
std::atomic<uint64_t> nextId{1};
}

Object::Object() : life_(std::make_shared<ObjectLife>()) {
  life_->target = this;
  life_->id = nextId++;
}

Object::~Object() { life_->target = nullptr; }

}  // namespace td
