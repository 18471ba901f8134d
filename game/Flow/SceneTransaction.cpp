// SPDX-License-Identifier: MIT
#include "game/Flow/SceneTransaction.h"

#include "engine/core/Application.h"

namespace game {

// Keeps the values handed between scenes in one map per application; the header's Put, Get and Pop
// box and unbox them and reach the map through Store, Find and Remove.
SceneTransaction& SceneTransaction::Instance() { return td::Application::Current().GetService<SceneTransaction>(); }

void SceneTransaction::Store(std::string_view key, Boxed boxed) {
  // std::less<> lets find take the string_view directly, so a std::string key is built only on
  // insertion.
  auto it = data_.find(key);
  if (it != data_.end()) it->second = std::move(boxed);
  else data_.emplace(std::string(key), std::move(boxed));
}

const SceneTransaction::Boxed* SceneTransaction::Find(std::string_view key) const {
  auto it = data_.find(key);
  return it == data_.end() ? nullptr : &it->second;
}

bool SceneTransaction::Remove(std::string_view key) {
  auto it = data_.find(key);
  if (it == data_.end()) return false;
  data_.erase(it);
  return true;
}

}  // namespace game
