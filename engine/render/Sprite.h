// SPDX-License-Identifier: MIT
#pragma once
// A sprite: a rectangle of a texture shown as a 2D image, with the pivot it is placed by.

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace td {

class Sprite {
 public:
  static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

  // rect is in the texture's pixels (bottom-left origin) and must lie inside it; pivot is
  // normalised to the rect ((0, 0) bottom-left, (0.5, 0.5) centre; values outside 0..1
  // are allowed); pixelsPerUnit must be positive. Null when texture is null or an
  // argument breaks these rules (including NaN or infinite values).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                        float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT);
  // A sprite over the whole texture with its pivot at the centre.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture);

  const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
  Rect GetRect() const { return rect_; }
  Vector2 GetPivot() const { return pivot_; }
  // Pivot in pixels from the rect's bottom-left corner.
  Vector2 PivotPixels() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units (rect size / pixels per unit).
  Vector2 WorldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

  std::string name;

 private:
  Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
      : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace td
