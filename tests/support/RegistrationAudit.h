// SPDX-License-Identifier: MIT
#pragma once
// Which components of a hierarchy the scenario language, SendMessage and the scene
// bindings could not reach by their type's name. Shared by the game's registration test
// and the test of this audit itself.
//
// A class without a TD_TYPE of its own reads as its base and so goes unnoticed here;
// RegisterType refuses such a class at compile time (tests/engine/core/compile).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace td::test {

namespace detail {

inline void AuditObject(const GameObject& go, const std::string& path, std::string_view where,
                        std::vector<std::string>& out) {
  for (const auto& component : go.Components()) {
    const TypeInfo& type = component->GetType();
    const TypeInfo* found = TypeRegistry::Instance().Find(type.Name());
    if (found == &type) continue;
    std::string line = std::string(where) + ": object path " + path + ": component type " + type.Name() +
                       " is not registered";
    // Two classes of one name: the registry keeps the later, the other is unreachable.
    if (found) line += " (its name finds another registered type)";
    out.push_back(std::move(line));
  }
  for (Transform* child : go.transform()->Children())
    AuditObject(*child->gameObject(), path + "/" + child->gameObject()->GetName(), where, out);
}

}  // namespace detail

// One line per component of `root` and its descendants, active or not, whose type its name
// does not find in the type registry:
//   "<where>: object path Root/Child: component type T is not registered"
inline std::vector<std::string> UnregisteredComponents(const GameObject& root, std::string_view where) {
  std::vector<std::string> out;
  detail::AuditObject(root, root.GetName(), where, out);
  return out;
}

}  // namespace td::test
