// SPDX-License-Identifier: MIT
#pragma once
// Shaders by name. No GPU program stands behind a shader: it is the name materials are
// sorted and recognised by (painters choose which properties to set from it), a default
// render queue, and optional defaults for the properties it declares.
//
// ShaderLibrary hands out one shared Shader per name. Each application has one library
// (ShaderService, RenderServices.h); Shader::Find asks the current application's.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/MaterialPropertyBlock.h"

namespace td {

class Shader {
 public:
  static constexpr int BACKGROUND_QUEUE = 1000;
  static constexpr int GEOMETRY_QUEUE = 2000;
  static constexpr int ALPHA_TEST_QUEUE = 2450;
  static constexpr int TRANSPARENT_QUEUE = 3000;
  static constexpr int OVERLAY_QUEUE = 4000;

  explicit Shader(std::string name) : name_(std::move(name)) {}
  Shader(const Shader&) = delete;

  // The current application's shader of that name, created on the first ask as by
  // ShaderLibrary::Get (no GPU program has to exist for a name); null for an empty name.
  static std::shared_ptr<Shader> Find(std::string_view name);
  Shader& operator=(const Shader&) = delete;

  const std::string& GetName() const { return name_; }

  // Queue of materials that do not set their own.
  int renderQueue = GEOMETRY_QUEUE;
  // Properties the shader declares, with the value a material reads until it sets its own.
  MaterialPropertyBlock defaults;

 private:
  std::string name_;
};

class ShaderLibrary {
 public:
  ShaderLibrary() = default;
  ShaderLibrary(const ShaderLibrary&) = delete;
  ShaderLibrary& operator=(const ShaderLibrary&) = delete;

  // The shader of that name, created on the first ask; every later ask returns the same
  // object. An empty name is refused with null (it names no shader; data that gives one
  // is broken).
  std::shared_ptr<Shader> Get(std::string_view name);
  // The shader of that name if it has been created; null for names never asked for.
  std::shared_ptr<Shader> Find(std::string_view name) const;
  size_t Count() const { return shaders_.size(); }

 private:
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders_;
};

}  // namespace td
