// SPDX-License-Identifier: MIT
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/text/Numbers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PropertyAccess.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

namespace td {

// Works out a canvas's scale and place among nested canvases, gathers its graphics in draw order
// and keeps UiInput's list of canvases current. The scale comes from an enabled CanvasScaler on
// the same object, computed from the current screen size at each call, or else from the stored
// factor. Enabling adds the canvas to UiInput and disabling removes it.
void Canvas::Register(TypeBuilder<Canvas>& t) {
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("receivesPointer", &Canvas::receivesPointer);
  ui_detail::AddAccessor<Canvas>(
      "scaleFactor", [](const Canvas& c) { return c.GetScaleFactor(); },
      [](Canvas& c, float v) { c.SetScaleFactor(v); });
}

float Canvas::GetScaleFactor() const {
  if (auto* scaler = gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled()) {
    const Application& app = GetApplication();
    return scaler->ComputeScaleFactor(app.ScreenWidth(), app.ScreenHeight());
  }
  return scaleFactor_;
}

// The stored factor has no effect on GetScaleFactor while an enabled scaler is on the object; it
// counts again once the scaler is disabled.
void Canvas::SetScaleFactor(float factor) {
  // The finite test is needed for NaN, which would pass the comparison with zero.
  if (!std::isfinite(factor) || factor <= 0) {
    GetApplication().GetLog().Warning("Canvas '" + GetName() + "': scale factor " + FormatFloatGeneral(factor) +
                                      " refused (it must be positive); it stays " +
                                      FormatFloatGeneral(scaleFactor_));
    return;
  }
  scaleFactor_ = factor;
}

bool Canvas::IsRootCanvas() const {
  for (Transform* t = transform()->GetParent(); t; t = t->GetParent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::GetRootCanvas() {
  Canvas* root = this;
  // Does not stop at the first canvas found: each higher one replaces it, so the last match is the
  // topmost.
  for (Transform* t = transform()->GetParent(); t; t = t->GetParent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

RectTransform* Canvas::GetRectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

std::vector<Graphic*> Canvas::CollectGraphics() const {
  std::vector<Graphic*> out;
  if (!gameObject()->IsActiveInHierarchy()) return out;
  std::vector<Transform*> stack{transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject();
    // Leaving here also drops the whole subtree, because its children are not pushed.
    if (!go->IsActiveInHierarchy() || go->IsPendingDestroy()) continue;
    for (Graphic* g : go->GetComponents<Graphic>())
      if (g->IsActiveAndEnabled()) out.push_back(g);
    const auto& children = t->Children();
    // Pushed in reverse so that the first child is popped first, and its subtree is finished
    // before the next sibling starts.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

void Canvas::OnEnable() { GetApplication().GetService<UiInput>().AddCanvas(this); }

void Canvas::OnDisable() {
  // Uses the service only if it is found; without one there is no list to leave.
  if (UiInput* input = GetApplication().FindService<UiInput>()) input->RemoveCanvas(this);
}

void CanvasScaler::Register(TypeBuilder<CanvasScaler>& t) {
  t.Field("scaleFactor", &CanvasScaler::scaleFactor);
  t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
  float result = 1.0f;
  if (uiScaleMode == ScaleMode::CONSTANT_PIXEL_SIZE) {
    result = scaleFactor;
  } else {
    float rw = referenceResolution.x, rh = referenceResolution.y;
    // The division and the logarithms need positive sizes; otherwise result stays 1.
    if (screenWidth > 0 && screenHeight > 0 && std::isfinite(rw) && std::isfinite(rh) && rw > 0 && rh > 0) {
      // clamp would let NaN through, so a non-finite match counts as 0 and follows the width.
      float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
      float logW = std::log2(static_cast<float>(screenWidth) / rw);
      float logH = std::log2(static_cast<float>(screenHeight) / rh);
      // With a 1600x600 screen, an 800x600 reference and match 0.5, the logarithms are 1 and 0,
      // the blend is 0.5 and the factor about 1.41.
      result = std::exp2(logW + (logH - logW) * match);
    }
  }
  // Also covers the constant mode, where scaleFactor may be zero, negative or NaN.
  return std::isfinite(result) && result > 0 ? result : 1.0f;
}

}  // namespace td
