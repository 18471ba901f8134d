// SPDX-License-Identifier: MIT
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/PropertyAccess.h"
#include "engine/ui/RectTransform.h"

namespace td {

// Turns a sprite or a texture into one textured quad. Image finds the sprite's share of its
// texture and, for straight fills, cuts the rectangle and that share by the same fraction before
// adding the quad; RawImage passes its uvRect on unchanged. Code and access by name both set the
// fill amount through SetFillAmount, so the mesh code can rely on 0..1.
void Image::Register(TypeBuilder<Image>& t) {
  ui_detail::AddAccessor<Image>(
      "fillAmount", [](const Image& i) { return i.GetFillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); });
  t.Call("SetFillAmount", ValueKind::FLOAT, [](Image& i, const Value& v) { i.SetFillAmount(static_cast<float>(v.AsFloat())); });
  t.Property("spriteName", [](const Image& i) { return i.sprite ? i.sprite->name : std::string(); });
  t.Property("hasSprite", [](const Image& i) { return i.sprite != nullptr; });
  t.Property("type", [](const Image& i) { return static_cast<int>(i.type); });
  t.Method("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) return;
  fillAmount_ = amount < 0 ? 0.0f : (amount > 1 ? 1.0f : amount);
}

void Image::SetNativeSize() {
  RectTransform* r = GetRectTransform();
  if (!sprite || !r) return;
  r->SetSizeDelta(sprite->GetRect().Size());
}

namespace {

// The sprite's area of its texture, normalised; the whole texture without one.
Rect SpriteUv(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite || !sprite->GetTexture()) return Rect(0, 0, 1, 1);
  float w = static_cast<float>(sprite->GetTexture()->Width());
  float h = static_cast<float>(sprite->GetTexture()->Height());
  // Guards the divisions below, which would give infinite or NaN coordinates.
  if (w <= 0 || h <= 0) return Rect(0, 0, 1, 1);
  Rect r = sprite->GetRect();
  // Sprite rectangles are in texture pixels: x 64 and width 32 in a texture 128 wide become 0.5
  // and 0.25.
  return Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

}  // namespace

void Image::OnPopulateMesh(UiMesh& mesh) const {
  Rect rect = CurrentRect();
  Rect uv = SpriteUv(sprite);
  // fillMethod starts as RADIAL_360, so setting `type` to FILLED alone cuts nothing; a horizontal
  // or vertical method must be chosen too.
  if (type == ImageType::FILLED && (fillMethod == FillMethod::HORIZONTAL || fillMethod == FillMethod::VERTICAL)) {
    // Adds nothing, which leaves the mesh empty because BuildMesh has cleared it.
    if (fillAmount_ <= 0) return;
    // Any origin other than 1 counts as the left or bottom end.
    bool fromEnd = fillOrigin == 1;
    if (fillMethod == FillMethod::HORIZONTAL) {
      float w = rect.width * fillAmount_, uw = uv.width * fillAmount_;
      if (fromEnd) {
        // The shift needs the full width, so it comes before the width is overwritten. A rectangle
        // 200 wide at 0.25 keeps 50 and, from the right, moves by 150. The texture area shifts by
        // the same share, so the picture is uncovered rather than squeezed.
        rect.x += rect.width - w;
        uv.x += uv.width - uw;
      }
      rect.width = w;
      uv.width = uw;
    } else {
      float h = rect.height * fillAmount_, uh = uv.height * fillAmount_;
      if (fromEnd) {
        rect.y += rect.height - h;
        uv.y += uv.height - uh;
      }
      rect.height = h;
      uv.height = uh;
    }
  }
  mesh.AddQuad(rect, color, uv);
}

void RawImage::Register(TypeBuilder<RawImage>& t) {
  t.Property("hasTexture", [](const RawImage& i) { return i.texture != nullptr; });
  t.Property("textureName", [](const RawImage& i) { return i.texture ? i.texture->name : std::string(); });
}

void RawImage::OnPopulateMesh(UiMesh& mesh) const { mesh.AddQuad(CurrentRect(), color, uvRect); }

}  // namespace td
