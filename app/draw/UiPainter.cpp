// SPDX-License-Identifier: MIT
#include "app/draw/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "app/draw/Rasterizer.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

namespace td::draw {
namespace {

// Paints texts that stand in the world, then the canvases over them, sending meshes to the
// rasterizer and texts to the text painter. Nothing here tests depth per pixel, so the order of
// calls decides what covers what; world texts check the depth left by the world once, at their
// anchor point. Image textures are borrowed as views of the texture's own pixels, and the view
// stays empty when the pixel count does not match width times height.
TextureView ViewOf(const Texture* texture) {
  TextureView view;
  if (auto* t2 = dynamic_cast<const Texture2D*>(texture)) {
    if (t2->RawPixels().size() == static_cast<size_t>(t2->Width()) * static_cast<size_t>(t2->Height()))
      view = {t2->RawPixels().data(), t2->Width(), t2->Height()};
  } else if (auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
    if (rt->Pixels().size() == static_cast<size_t>(rt->Width()) * static_cast<size_t>(rt->Height()))
      view = {rt->Pixels().data(), rt->Width(), rt->Height()};
  }
  return view;
}

}  // namespace

// Without a UiInput the world texts are still drawn and the triangle count stays 0. The count
// covers canvas meshes only, as texts bypass the rasterizer.
void UiPainter::Draw(Application& app, Framebuffer& target) {
  triangles_ = 0;
  DrawWorldTexts(app, target);  // under the interface
  UiInput* input = app.FindService<UiInput>();
  if (input == nullptr) return;
  Rasterizer raster(target);
  RasterState state;
  state.depthTest = false;
  state.blend = true;
  InputField* editing = input->GetFocusedInputField();
  // The graphics that show a control's state, with the tint of that state.
  std::unordered_map<const Graphic*, Color> tints;
  for (Selectable* control : app.FindObjectsOfType<Selectable>()) {
    Graphic* shown = control->targetGraphic.Get();
    if (shown == nullptr || !Alive(control->targetGraphic)) continue;
    // A control that is not active and enabled counts as normal, so its graphic gets no tint.
    const SelectionState s = control->IsActiveAndEnabled() ? control->CurrentSelectionState() : SelectionState::NORMAL;
    if (s != SelectionState::NORMAL) tints[shown] = s == SelectionState::PRESSED ? PRESSED_TINT : DISABLED_TINT;
  }
  UiMesh mesh;
  for (Canvas* canvas : input->RootCanvasesInDrawOrder()) {
    // Refreshed before the graphics are collected and their rectangles and transforms read below.
    if (RectTransform* rect = canvas->GetRectTransform()) rect->RefreshHierarchy();
    // A canvas in the world (a car's name card) is drawn flat, at the point of the screen
    // where the main camera sees it, kept inside the screen; behind the camera, not at all.
    Matrix4x4 place = Matrix4x4::Identity();
    const bool inWorld = canvas->renderMode == RenderMode::WORLD_SPACE;
    if (inWorld) {
      Camera* camera = Camera::Main(app);
      if (camera == nullptr) continue;
      const Vector3 at = camera->WorldToScreenPoint(canvas->transform()->GetPosition());
      // Written as a negation so that a NaN depth is rejected as well.
      if (!(at.z > 0)) continue;
      Vector2 half(0, 0);
      if (RectTransform* rect = canvas->GetRectTransform()) half = rect->GetSizeDelta() * 0.5f;
      // On a screen 800 wide, a card with half width 50 seen at x = 790 is moved to 750. The inner
      // max keeps the upper limit from falling below the lower one, which std::clamp requires; a
      // card wider than the screen is then placed with its left edge at 0.
      const float x = std::clamp(at.x, half.x, std::max(half.x, static_cast<float>(target.width) - half.x));
      const float y = std::clamp(at.y, half.y, std::max(half.y, static_cast<float>(target.height) - half.y));
      // World points go into the canvas's own space first and are then shifted to (x, y), which
      // cancels the canvas's world rotation and scale.
      place = Matrix4x4::Translate(Vector3(x, y, 0)) * canvas->transform()->WorldToLocalMatrix();
    }
    for (Graphic* graphic : canvas->CollectGraphics()) {
      const float alpha = graphic->DrawAlpha();
      if (alpha <= 0) continue;
      RectTransform* rect = graphic->GetRectTransform();
      if (rect == nullptr) continue;
      if (auto* text = dynamic_cast<Text*>(graphic)) {
        const float scale = std::fabs(graphic->transform()->GetLossyScale().y);
        Color c = text->color;
        c.a = alpha;
        std::string shown = text->text;
        if (editing != nullptr && Alive(editing->textComponent) && editing->textComponent.Get() == text) shown += "|";
        Rect area = rect->GetScreenRect();
        int size = static_cast<int>(std::lround(text->fontSize * scale));
        // The text's area has to pass through `place` like the meshes do: it becomes the box
        // around the four moved corners. One canvas unit is one pixel here, so the font size is
        // taken unscaled.
        if (inWorld) {
          float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
          for (const Vector3& corner : rect->GetWorldCorners()) {
            const Vector3 p = place.MultiplyPoint3x4(corner);
            lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y), hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
          }
          area = Rect(lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]);
          size = text->fontSize;
        }
        text_.Draw(target, shown, area, size, text->alignment, c);
        continue;
      }
      // The state is shared by all graphics, so the texture of the previous one must be dropped.
      state.texture = {};
      if (auto* image = dynamic_cast<Image*>(graphic); image && image->sprite)
        state.texture = ViewOf(image->sprite->GetTexture().get());
      else if (auto* raw = dynamic_cast<RawImage*>(graphic); raw && raw->texture)
        state.texture = ViewOf(raw->texture.get());
      graphic->BuildMesh(mesh);
      const Matrix4x4 toScreen = inWorld ? place * graphic->transform()->LocalToWorldMatrix()
                                         : graphic->transform()->LocalToWorldMatrix();
      // The vertex colours are multiplied by this, so the graphic's own alpha is divided out to
      // avoid applying it twice: with colour alpha 0.5 and draw alpha 0.25 the factor is 0.5, and
      // a vertex alpha of 0.5 ends at 0.25.
      float tint = graphic->color.a > 0 ? alpha / graphic->color.a : 0;
      Color stateTint = Color::White();
      if (auto t = tints.find(graphic); t != tints.end()) {
        stateTint = t->second;
        tint *= stateTint.a;
      }
      // Depth and invW keep their defaults, so texture coordinates are interpolated without
      // perspective. The state's alpha is already part of `tint`, hence only its red, green and
      // blue are applied separately.
      auto vertex = [&](uint32_t i) {
        const UiVertex& v = mesh.vertices[i];
        const Vector3 p = toScreen.MultiplyPoint3x4(v.position);
        RasterVertex r;
        r.x = p.x;
        r.y = p.y;
        r.uv = v.uv;
        r.color = v.color;
        r.color.r *= stateTint.r;
        r.color.g *= stateTint.g;
        r.color.b *= stateTint.b;
        r.color.a *= tint;
        return r;
      };
      // An incomplete triple at the end is ignored: 7 indices give two triangles.
      for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (mesh.indices[i] >= mesh.vertices.size() || mesh.indices[i + 1] >= mesh.vertices.size() ||
            mesh.indices[i + 2] >= mesh.vertices.size())
          continue;  // a custom graphic's broken mesh draws what is sound
        raster.DrawTriangle(vertex(mesh.indices[i]), vertex(mesh.indices[i + 1]), vertex(mesh.indices[i + 2]), state);
      }
    }
  }
  triangles_ = raster.TrianglesDrawn();
}

// Handles only texts without a canvas; those on one are left to Draw. The depth buffer must still
// hold the world's depths when this runs.
void UiPainter::DrawWorldTexts(Application& app, Framebuffer& target) {
  Camera* camera = Camera::Main(app);
  if (camera == nullptr) return;
  const Matrix4x4 viewProjection = camera->GetProjectionMatrix() * camera->GetWorldToCameraMatrix();
  const Vector3 eye = camera->transform()->GetPosition();
  // Maps z / w from -1..1 to 0..1, the range of the depth buffer. A point at or behind the eye
  // gives 2, beyond that range, so the comparison below hides the text.
  auto depthOf = [&](Vector3 p) {
    const Vector4 c = viewProjection * Vector4(p, 1);
    return c.w > 1e-6f ? c.z / c.w * 0.5f + 0.5f : 2.0f;
  };
  for (Text* text : app.FindObjectsOfType<Text>()) {
    if (text->GetCanvas() != nullptr || text->text.empty() || !text->IsActiveAndEnabled()) continue;
    Transform* t = text->transform();
    const Vector3 at = t->GetPosition();
    const Vector3 toEye = eye - at;
    // A text reads from the side its object's -z faces, as the interface's do.
    if (Vector3::Dot(t->GetForward(), toEye) >= 0) continue;
    const Vector3 s = camera->WorldToScreenPoint(at);
    // Also keeps the depth lookup below inside the buffer.
    if (!(s.z > 0) || s.x < 0 || s.y < 0 || s.x >= target.width || s.y >= target.height) continue;
    const Vector3 top = camera->WorldToScreenPoint(at + t->GetUp() * WORLD_TEXT_HEIGHT);
    // The height is the vertical distance on screen between the anchor and a point
    // WORLD_TEXT_HEIGHT above it: 300 and 312.4 give 12 pixels.
    const int size = static_cast<int>(std::lround(std::fabs(top.y - s.y)));
    if (size < MIN_WORLD_TEXT_PIXELS) continue;
    // Hidden when something drawn lies nearer than the text's own surface.
    const float nearest = target.depth[static_cast<size_t>(s.y) * target.width + static_cast<size_t>(s.x)];
    // The compared point is moved 0.06 towards the eye, so the surface carrying the text does not
    // hide it: seen from 10 metres, the depth at 9.94 is used.
    if (nearest < depthOf(at + toEye.Normalized() * WORLD_TEXT_DEPTH_TOLERANCE)) continue;
    // Only the rectangle's centre matters, since the text is centred and Draw does not clip to it.
    // Six bytes at size 10 give a box 120 wide around s.x.
    const float width = static_cast<float>(size) * static_cast<float>(text->text.size());
    text_.Draw(target, text->text, Rect(s.x - width, s.y - size, 2 * width, 2.0f * size), size,
               TextAnchor::MIDDLE_CENTER, text->color);
  }
}

}  // namespace td::draw
