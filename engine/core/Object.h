// SPDX-License-Identifier: MIT
#pragma once
// Base of everything that lives in a scene (game objects and components) and of the weak
// handles to them. An object's life record outlives it: a handle reads the record, which
// reads null once the object is gone, so no handle can dangle or reach a later object.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/TypeInfo.h"

namespace td {

class Object;

struct ObjectLife {
  Object* target = nullptr;
  uint64_t id = 0;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // The root of the run-time types (TD_TYPE in TypeInfo.h declares the others).
  using TdTypeSelf = Object;
  using TdTypeBase = void;
  static TypeInfo& StaticType();
  virtual const TypeInfo& GetType() const { return StaticType(); }

  virtual const std::string& GetName() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }

  // A process-unique id, never reused.
  uint64_t GetInstanceID() const { return life_->id; }
  const std::shared_ptr<ObjectLife>& Life() const { return life_; }

  // True from the Destroy request until the object is gone (end of the frame).
  bool IsPendingDestroy() const { return pendingDestroy_; }

 protected:
  Object();
  bool pendingDestroy_ = false;
  // A behaviour's "runs its per-frame hooks" flag (enabled, active, started, not pending
  // destruction), kept here beside the vtable pointer so a frame pass over thousands of
  // behaviours reads one cache line of each. Only Behaviour sets it.
  bool runnable_ = false;

 private:
  std::shared_ptr<ObjectLife> life_;
  std::string name_;
};

// A weak handle. Reads as null once its target is destroyed; copying is cheap.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) life_ = static_cast<const Object*>(target)->Life();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { life_.reset(); }

 private:
  std::shared_ptr<ObjectLife> life_;
};

// A handle that reads as null also when the target is pending destruction: what game code
// means by "the object is gone" right after Destroy.
template <class T>
T* Alive(const Ref<T>& ref) {
  T* t = ref.Get();
  return t && !t->IsPendingDestroy() ? t : nullptr;
}

}  // namespace td
