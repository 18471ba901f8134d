// SPDX-License-Identifier: MIT
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Texture.h"

namespace td {

// Stores properties in one map per kind, and setting one kind does not remove the same name from
// another. The texture setters share a find-or-create step, so setting any one part creates the
// whole slot, with the other parts at their defaults: no texture, offset (0, 0), scale (1, 1).
TextureSlot& MaterialPropertyBlock::Slot(std::string_view name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  return it->second;
}

void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  Slot(name).texture = std::move(texture);
}

void MaterialPropertyBlock::SetTextureOffset(std::string_view name, Vector2 offset) {
  Slot(name).offset = offset;
}

void MaterialPropertyBlock::SetTextureScale(std::string_view name, Vector2 scale) {
  Slot(name).scale = scale;
}

bool MaterialPropertyBlock::Has(std::string_view name) const {
  return vectors_.contains(name) || floats_.contains(name) || textures_.contains(name);
}

void MaterialPropertyBlock::Clear() {
  vectors_.clear();
  floats_.clear();
  textures_.clear();
}

void MaterialPropertyBlock::Overlay(const MaterialPropertyBlock& other) {
  if (&other == this) return;
  for (const auto& [name, value] : other.vectors_) vectors_.insert_or_assign(name, value);
  for (const auto& [name, value] : other.floats_) floats_.insert_or_assign(name, value);
  // A slot is replaced whole, so a null texture in other also unbinds the one here, and offset and
  // scale follow.
  for (const auto& [name, value] : other.textures_) textures_.insert_or_assign(name, value);
}

}  // namespace td
