// SPDX-License-Identifier: MIT
#include "engine/render/Material.h"

#include <cmath>
#include <limits>

#include "engine/render/Texture.h"

namespace td {

// Resolves a named property in layers: the material's own block, then the shader's defaults, then
// a fixed fallback. Setters write only to the own block, so other materials on the same shader are
// unaffected. Each kind is looked up in its own storage, so a name held as a float is not found as
// a vector. A texture slot comes whole from one layer, never part by part, which is why the
// texture setters first fill a new slot from the shader's.
Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : name(std::move(name)), shader_(std::move(shader)) {}

// True does not mean that every getter finds a value: a name held only as a float passes here, yet
// GetVector returns zero for it.
bool Material::HasProperty(std::string_view name) const {
  return properties_.Has(name) || (shader_ && shader_->defaults.Has(name));
}

Vector4 Material::GetVector(std::string_view name) const {
  if (const Vector4* v = properties_.FindVector(name)) return *v;
  if (shader_) {
    if (const Vector4* v = shader_->defaults.FindVector(name)) return *v;
  }
  return Vector4::Zero();
}

float Material::GetFloat(std::string_view name) const {
  if (const float* f = properties_.FindFloat(name)) return *f;
  if (shader_) {
    if (const float* f = shader_->defaults.FindFloat(name)) return *f;
  }
  return 0.0f;
}

int Material::GetInt(std::string_view name) const {
  float f = GetFloat(name);
  // NaN and out-of-range values are handled before the cast, because converting them to int is
  // undefined behaviour.
  if (std::isnan(f)) return 0;
  // 2^31 is exactly representable; anything at or above it saturates.
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

// The pointer leads into a property block's map, so use it at once and do not keep it across
// changes to that block.
const TextureSlot* Material::FindSlot(std::string_view name) const {
  if (const TextureSlot* s = properties_.FindTexture(name)) return s;
  if (shader_) return shader_->defaults.FindTexture(name);
  return nullptr;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  const TextureSlot* s = FindSlot(name);
  return s ? s->texture : nullptr;
}

// Setting one part of a texture property the material does not hold yet starts from the
// shader's declared slot, so the other two parts keep reading as before.
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  if (!properties_.FindTexture(name)) {
    // With no own slot, this can only find the shader's, so adding to properties_ leaves s valid.
    // If the shader declares scale (2, 2), the new slot gets (2, 2) instead of the default (1, 1).
    if (const TextureSlot* s = FindSlot(name)) {
      properties_.SetTextureOffset(name, s->offset);
      properties_.SetTextureScale(name, s->scale);
    }
  }
  properties_.SetTexture(name, std::move(texture));
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  const TextureSlot* s = FindSlot(name);
  return s ? s->offset : Vector2(0, 0);
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
  if (!properties_.FindTexture(name)) {
    if (const TextureSlot* s = FindSlot(name)) {
      // The shader's texture becomes this material's own value, so a later change of the shader's
      // default no longer shows here.
      properties_.SetTexture(name, s->texture);
      properties_.SetTextureScale(name, s->scale);
    }
  }
  properties_.SetTextureOffset(name, offset);
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  const TextureSlot* s = FindSlot(name);
  return s ? s->scale : Vector2(1, 1);
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
  if (!properties_.FindTexture(name)) {
    if (const TextureSlot* s = FindSlot(name)) {
      properties_.SetTexture(name, s->texture);
      properties_.SetTextureOffset(name, s->offset);
    }
  }
  properties_.SetTextureScale(name, scale);
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  // Without this return, a self-copy would turn the shader's defaults into the material's own
  // values.
  if (&other == this) return;
  MaterialPropertyBlock copied;
  // Defaults go in first so that the other material's own values win: default 0.5 under own 0.8
  // copies as 0.8.
  if (other.shader_) copied = other.shader_->defaults;
  copied.Overlay(other.properties_);
  properties_ = std::move(copied);
  keywords_ = other.keywords_;
}

void Material::EnableKeyword(std::string_view keyword) {
  if (!keyword.empty()) keywords_.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  // Erasing through the iterator avoids building a std::string from the view.
  auto it = keywords_.find(keyword);
  if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }

std::vector<std::string> Material::ShaderKeywords() const {
  return {keywords_.begin(), keywords_.end()};
}

int Material::GetRenderQueue() const {
  // 0 counts as an own queue; only negative means unset.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->renderQueue : Shader::GEOMETRY_QUEUE;
}

}  // namespace td
