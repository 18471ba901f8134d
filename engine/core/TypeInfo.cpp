// SPDX-License-Identifier: MIT
#include "engine/core/TypeInfo.h"

#include "engine/core/Object.h"

namespace td {

// Answers queries about types by name and walks base_ from the most derived type upward, so a
// derived type's method or property hides a base's of the same name. The registry stores plain
// pointers, so a TypeInfo must outlive its entry there.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

bool TypeInfo::IsA(std::string_view typeName) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    if (t->name_ == typeName) return true;
  return false;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_) {
    auto it = t->methods_.find(name);
    if (it != t->methods_.end()) return &it->second;
  }
  return nullptr;
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_) {
    auto it = t->properties_.find(name);
    if (it != t->properties_.end()) return &it->second;
  }
  return nullptr;
}

std::vector<std::string> TypeInfo::MethodNames() const {
  std::vector<std::string> out;
  // Own names come first, then those of each base; a name appears once for each type in the chain
  // that has it.
  for (const TypeInfo* t = this; t; t = t->base_)
    for (auto& [n, m] : t->methods_) out.push_back(n);
  return out;
}

std::vector<std::string> TypeInfo::PropertyNames() const {
  std::vector<std::string> out;
  for (const TypeInfo* t = this; t; t = t->base_)
    for (auto& [n, p] : t->properties_) out.push_back(n);
  return out;
}

void TypeInfo::AddMethod(MethodInfo method) {
  std::string key = method.name;
  // Adding a name again on the same type replaces the earlier method.
  methods_[key] = std::move(method);
}

void TypeInfo::AddProperty(PropertyInfo property) {
  std::string key = property.name;
  properties_[key] = std::move(property);
}

TypeRegistry& TypeRegistry::Instance() {
  // Built on first use, so registration can run during static initialization.
  static TypeRegistry registry;
  return registry;
}

// A second type with the same name takes over the entry.
void TypeRegistry::Add(TypeInfo& type) { types_[type.Name()] = &type; }

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : types_) out.push_back(t);
  return out;
}

TypeInfo& Object::StaticType() {
  // The null base ends each walk up the chain.
  static TypeInfo info("Object", nullptr);
  return info;
}

}  // namespace td
