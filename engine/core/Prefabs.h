// SPDX-License-Identifier: MIT
#pragma once
// Prefabs are builders registered by name: a function that fills a fresh root object with
// children, components and their fields. Instantiate runs the builder, places the result,
// then wakes the whole hierarchy (Awake/OnEnable after every part exists).

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace td {

class GameObject;

class PrefabRegistry {
 public:
  using Builder = std::function<void(GameObject& root)>;
  void Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }
  const Builder* Find(std::string_view name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
  }
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& [n, b] : builders_) out.push_back(n);
    return out;
  }

 private:
  std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace td
