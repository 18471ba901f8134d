// SPDX-License-Identifier: MIT
#pragma once
// Pictures on a canvas: Image shows a sprite (optionally filled partly, for gauges and
// countdowns), RawImage shows a whole texture or a part of it.

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace td {

class Sprite;
class Texture;

enum class ImageType { SIMPLE, SLICED, TILED, FILLED };
enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_90, RADIAL_180, RADIAL_360 };

class Image : public Graphic {
  TD_TYPE(Image, Graphic)

 public:
  static void Register(TypeBuilder<Image>& t);

  // May be null: the image then draws a plain quad in `color`.
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::SIMPLE;
  FillMethod fillMethod = FillMethod::RADIAL_360;
  // HORIZONTAL: 0 fills from the left, 1 from the right. VERTICAL: 0 from the bottom, 1 from
  // the top. Radial methods: the corner or edge the sweep starts from (front end's matter).
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float GetFillAmount() const { return fillAmount_; }
  // Clamped to 0..1; NaN is ignored (the amount stays).
  void SetFillAmount(float amount);

  // sizeDelta = the sprite's pixel size (nothing without a sprite or a RectTransform).
  void SetNativeSize();

  // SIMPLE, SLICED, TILED: one quad with the sprite's texture area. FILLED with HORIZONTAL
  // or VERTICAL: the quad cut to fillAmount from fillOrigin, texture area cut alike; an
  // amount of 0 gives an empty mesh. Radial fills give the full quad and leave the sweep
  // to the front end (fillAmount, fillOrigin, fillClockwise).
  void OnPopulateMesh(UiMesh& mesh) const override;

 private:
  float fillAmount_ = 1.0f;
};

class RawImage : public Graphic {
  TD_TYPE(RawImage, Graphic)

 public:
  static void Register(TypeBuilder<RawImage>& t);

  // May be null: a plain quad in `color`.
  std::shared_ptr<Texture> texture;
  // The part of the texture shown, normalised ((0, 0, 1, 1) is all of it).
  Rect uvRect{0, 0, 1, 1};

  void OnPopulateMesh(UiMesh& mesh) const override;
};

}  // namespace td
