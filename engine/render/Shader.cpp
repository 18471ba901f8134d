// SPDX-License-Identifier: MIT
#include "engine/render/Shader.h"

namespace td {

// Keeps one Shader per name in a map: Get adds a missing one, Find only looks, so callers using
// the same name share one object.
std::shared_ptr<Shader> ShaderLibrary::Get(std::string_view name) {
  if (name.empty()) return nullptr;
  auto it = shaders_.find(name);
  if (it == shaders_.end()) {
    it = shaders_.emplace(std::string(name), std::make_shared<Shader>(std::string(name))).first;
  }
  return it->second;
}

std::shared_ptr<Shader> ShaderLibrary::Find(std::string_view name) const {
  auto it = shaders_.find(name);
  return it == shaders_.end() ? nullptr : it->second;
}

}  // namespace td
