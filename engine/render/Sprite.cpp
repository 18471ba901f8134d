// SPDX-License-Identifier: MIT
#include "engine/render/Sprite.h"

#include <cmath>

namespace td {

// Builds sprites only from arguments that pass every check, so a new sprite has a texture, a rect
// inside it and a positive scale. The constructor is private, and the whole-texture factory goes
// through the same checks.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  if (!texture) return nullptr;
  // Comparisons with NaN are false, so the range tests below would let one through.
  for (float f : {rect.x, rect.y, rect.width, rect.height, pivot.x, pivot.y, pixelsPerUnit}) {
    if (!std::isfinite(f)) return nullptr;
  }
  if (pixelsPerUnit <= 0 || rect.width < 0 || rect.height < 0 || rect.x < 0 || rect.y < 0) return nullptr;
  if (rect.XMax() > float(texture->Width()) || rect.YMax() > float(texture->Height())) return nullptr;
  std::string name = texture->name;
  auto sprite = std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit));
  sprite->name = std::move(name);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
  if (!texture) return nullptr;
  Rect whole(0, 0, float(texture->Width()), float(texture->Height()));
  return Create(std::move(texture), whole, Vector2(0.5f, 0.5f));
}

}  // namespace td
