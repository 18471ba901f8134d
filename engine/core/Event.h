// SPDX-License-Identifier: MIT
#pragma once
// Listener lists that tolerate changes while they are being raised: a listener added during
// a raise is first called by the next raise; a listener removed during a raise is not called
// after its removal. Used for the game's class-wide events and for scene-bound events.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace td {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = int;

  Id AddListener(Listener fn) {
    auto slot = std::make_shared<Slot>(Slot{nextId_++, std::move(fn), false});
    slots_.push_back(slot);
    return slot->id;
  }
  // Returns true when a listener was removed.
  bool RemoveListener(Id id) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        slots_.erase(it);
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& s : slots_) s->removed = true;
    slots_.clear();
  }
  size_t ListenerCount() const { return slots_.size(); }
  // False once the listener was removed (during a raise too).
  bool HasListener(Id id) const {
    for (const auto& s : slots_)
      if (s->id == id) return true;
    return false;
  }

  void Invoke(Args... args) const {
    auto snapshot = slots_;
    for (auto& s : snapshot) {
      if (!s->removed) s->fn(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Slot {
    Id id;
    Listener fn;
    bool removed;
  };
  std::vector<std::shared_ptr<Slot>> slots_;
  Id nextId_ = 1;
};

// Calls a registered operation by name on an object, with an argument converted to the
// kind the operation takes. Returns false (and says why in `error`) when the target is gone,
// has no such operation, or the argument does not convert.
bool CallByName(Object* target, std::string_view method, const Value& arg, std::string* error = nullptr);

// An event set up in a scene: listeners in code plus bound calls of a registered
// operation on a target ("call SetActive(false) on the panel"). A bound call whose target
// is gone is skipped.
class SceneEvent {
 public:
  Event<>::Id AddListener(std::function<void()> fn) { return listeners_.AddListener(std::move(fn)); }
  bool RemoveListener(Event<>::Id id) { return listeners_.RemoveListener(id); }
  void RemoveAllListeners() { listeners_.RemoveAllListeners(); }
  // Bound calls stay when listeners are removed, like calls placed in the scene.
  void Bind(Object* target, std::string method, Value arg = Value()) {
    bound_.push_back({Ref<Object>(target), std::move(method), std::move(arg)});
  }
  size_t BoundCount() const { return bound_.size(); }
  size_t ListenerCount() const { return listeners_.ListenerCount(); }

  void Invoke() const {
    auto bound = bound_;
    for (auto& b : bound)
      if (Object* t = b.target.Get()) CallByName(t, b.method, b.arg);
    listeners_.Invoke();
  }

 private:
  struct Bound {
    Ref<Object> target;
    std::string method;
    Value arg;
  };
  std::vector<Bound> bound_;
  Event<> listeners_;
};

// A scene event with one argument (a slider's value, an input field's text). Bound calls
// without a fixed argument receive the event's argument.
template <class T>
class SceneEvent1 {
 public:
  typename Event<T>::Id AddListener(std::function<void(T)> fn) { return listeners_.AddListener(std::move(fn)); }
  bool RemoveListener(typename Event<T>::Id id) { return listeners_.RemoveListener(id); }
  void RemoveAllListeners() { listeners_.RemoveAllListeners(); }
  void Bind(Object* target, std::string method) { bound_.push_back({Ref<Object>(target), std::move(method)}); }
  size_t ListenerCount() const { return listeners_.ListenerCount(); }

  void Invoke(T value) const {
    auto bound = bound_;
    for (auto& b : bound)
      if (Object* t = b.target.Get()) CallByName(t, b.method, detail::ToValue(value));
    listeners_.Invoke(value);
  }

 private:
  struct Bound {
    Ref<Object> target;
    std::string method;
  };
  std::vector<Bound> bound_;
  Event<T> listeners_;
};

}  // namespace td
