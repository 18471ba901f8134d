// SPDX-License-Identifier: MIT
#pragma once
// The in-memory hand-off between scenes: typed values by text key (game type, start
// point). One store per application, created on first use and kept until the application
// ends; nothing in it is persisted.
//
// Reads are exact-type: Get<T> yields the stored value only when it was stored as exactly
// T (an int stored is not a float, a GameType is not an int), or, for object pointers,
// when the stored object is a T or derives from it and still exists. A stored null, an
// absent key and another type all yield the caller's default; nothing is logged.

#include <any>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Service.h"

namespace game {

class SceneTransaction final : public td::Service {
 public:
  static constexpr const char* GAME_TYPE_TAG = "game_type";
  static constexpr const char* SPAWN_POSITION_TAG = "spawn_pos";

  // The current application's store.
  static SceneTransaction& Instance();

  bool ContainsKey(std::string_view key) const { return data_.find(key) != data_.end(); }

  // Replaces any value under the key. Text (const char*, string_view) is kept as
  // std::string; an object pointer as a weak handle that reads null once it is gone.
  template <class T>
  void Put(std::string_view key, T value);
  void Put(std::string_view key, const char* value) { Put(key, std::string(value ? value : "")); }
  void Put(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
  void Put(std::string_view key, std::nullptr_t) { Store(key, Boxed{}); }

  template <class T>
  T Get(std::string_view key, T def) const;
  int32_t GetInt(std::string_view key, int32_t def) const { return Get<int32_t>(key, def); }
  std::string GetString(std::string_view key, std::string def) const { return Get<std::string>(key, std::move(def)); }
  float GetFloat(std::string_view key, float def) const { return Get<float>(key, def); }

  // Get, then remove the key whether or not the value matched T.
  template <class T>
  T Pop(std::string_view key, T def);

  bool Remove(std::string_view key);
  void Clear() { data_.clear(); }
  size_t Count() const { return data_.size(); }

 private:
  struct Boxed {
    enum class Kind { NUL, VALUE, OBJECT } kind = Kind::NUL;
    std::any value;
    td::Ref<td::Object> object;
  };
  void Store(std::string_view key, Boxed boxed);
  const Boxed* Find(std::string_view key) const;

  std::map<std::string, Boxed, std::less<>> data_;
};

template <class T>
void SceneTransaction::Put(std::string_view key, T value) {
  Boxed b;
  if constexpr (std::is_pointer_v<T> && std::is_base_of_v<td::Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
    if (value) {
      b.kind = Boxed::Kind::OBJECT;
      b.object = td::Ref<td::Object>(const_cast<td::Object*>(static_cast<const td::Object*>(value)));
    }
  } else {
    static_assert(!std::is_pointer_v<T>, "only object pointers and values can be handed between scenes");
    b.kind = Boxed::Kind::VALUE;
    b.value = std::move(value);
  }
  Store(key, std::move(b));
}

template <class T>
T SceneTransaction::Get(std::string_view key, T def) const {
  const Boxed* b = Find(key);
  if (!b) return def;
  if constexpr (std::is_pointer_v<T> && std::is_base_of_v<td::Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
    if (b->kind != Boxed::Kind::OBJECT) return def;
    td::Object* o = td::Alive(b->object);
    if (!o) return def;
    if (auto* t = dynamic_cast<T>(o)) return t;
    return def;
  } else {
    if (b->kind != Boxed::Kind::VALUE) return def;
    if (const T* v = std::any_cast<T>(&b->value)) return *v;
    return def;
  }
}

template <class T>
T SceneTransaction::Pop(std::string_view key, T def) {
  T result = Get<T>(key, std::move(def));
  Remove(key);
  return result;
}

}  // namespace game
