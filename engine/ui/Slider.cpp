// SPDX-License-Identifier: MIT
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/PropertyAccess.h"
#include "engine/ui/RectTransform.h"

namespace td {

// The accessors route writes through the setters, so each takes effect at once. Limits should be
// written before the value: 50 written while the range is still 0 to 1 is stored as 1.
void Slider::Register(TypeBuilder<Slider>& t) {
  ui_detail::AddAccessor<Slider>(
      "value", [](const Slider& s) { return s.GetValue(); }, [](Slider& s, float v) { s.SetValue(v); });
  ui_detail::AddAccessor<Slider>(
      "normalizedValue", [](const Slider& s) { return s.GetNormalizedValue(); },
      [](Slider& s, float v) { s.SetNormalizedValue(v); });
  ui_detail::AddAccessor<Slider>(
      "minValue", [](const Slider& s) { return s.GetMinValue(); }, [](Slider& s, float v) { s.SetMinValue(v); });
  ui_detail::AddAccessor<Slider>(
      "maxValue", [](const Slider& s) { return s.GetMaxValue(); }, [](Slider& s, float v) { s.SetMaxValue(v); });
  ui_detail::AddAccessor<Slider>(
      "wholeNumbers", [](const Slider& s) { return s.GetWholeNumbers(); },
      [](Slider& s, bool v) { s.SetWholeNumbers(v); });
  t.Method("SetValue", &Slider::SetValue);
}

float Slider::ClampValue(float value) const {
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  value = std::clamp(value, lo, hi);
  // Rounding can leave the range when a limit is not whole, hence the second clamp: with a maximum
  // of 2.6, 2.6 rounds to 3 and comes back as 2.6.
  if (wholeNumbers_) value = std::clamp(std::nearbyint(value), lo, hi);
  return value;
}

void Slider::Set(float value, bool notify) {
  if (std::isnan(value)) return;
  value = ClampValue(value);
  if (value == value_) {
    // The anchors are refreshed even for an equal value, since a changed limit moves the
    // normalized position.
    UpdateVisuals();
    return;
  }
  // Stored and drawn before the event, so listeners that read the slider see the new value.
  value_ = value;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::GetNormalizedValue() const {
  if (minValue_ == maxValue_) return 0.0f;
  // Also holds for swapped limits: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
  if (std::isnan(normalized)) return;
  normalized = std::clamp(normalized, 0.0f, 1.0f);
  Set(minValue_ + (maxValue_ - minValue_) * normalized, true);
}

void Slider::SetMinValue(float value) {
  if (!std::isfinite(value) || value == minValue_) return;
  minValue_ = value;
  // Fits the current value to the new limit: 0.2 becomes 0.5, with an event, when the minimum
  // rises to 0.5.
  Set(value_, true);
}

void Slider::SetMaxValue(float value) {
  if (!std::isfinite(value) || value == maxValue_) return;
  maxValue_ = value;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == wholeNumbers_) return;
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetDirection(SliderDirection direction) {
  direction_ = direction;
  UpdateVisuals();
}

namespace {
bool Horizontal(SliderDirection d) { return d == SliderDirection::LEFT_TO_RIGHT || d == SliderDirection::RIGHT_TO_LEFT; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RIGHT_TO_LEFT || d == SliderDirection::TOP_TO_BOTTOM; }
}  // namespace

void Slider::UpdateVisuals() {
  int axis = Horizontal(direction_) ? 0 : 1;
  bool reverse = Reversed(direction_);
  float n = GetNormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 min = fill->GetAnchorMin(), max = fill->GetAnchorMax();
    // Only the slider's axis is changed. At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when
    // reversed, so it grows from the opposite end.
    min[axis] = reverse ? 1 - n : 0;
    max[axis] = reverse ? 1 : n;
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 min = handle->GetAnchorMin(), max = handle->GetAnchorMax();
    min[axis] = max[axis] = reverse ? 1 - n : n;
    handle->SetAnchors(min, max);
  }
}

void Slider::UpdateFromPointer(const PointerEventData& data) {
  RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.Get()) track = h->GetParentRectTransform();
  if (!track)
    if (RectTransform* f = fillRect.Get()) track = f->GetParentRectTransform();
  if (!track) track = gameObject()->GetComponent<RectTransform>();
  if (!track) return;
  Vector2 local;
  // When the point cannot be mapped back, the value stays as it was.
  if (!track->ScreenPointToLocalPoint(data.position, local)) return;
  Rect r = track->GetRect();
  int axis = Horizontal(direction_) ? 0 : 1;
  float size = axis == 0 ? r.width : r.height;
  if (size == 0 || !std::isfinite(size)) return;
  // Both terms are relative to the track's pivot. On a track 200 wide with pivot 0.5, Min is -100,
  // so local 50 gives 150 / 200 = 0.75; positions beyond the ends are clamped.
  float n = std::clamp((local[axis] - r.Min()[axis]) / size, 0.0f, 1.0f);
  SetNormalizedValue(Reversed(direction_) ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  // The base call records the pressed state, which this override would otherwise lose.
  Selectable::OnPointerDown(data);
  if (MayAct()) UpdateFromPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
  if (MayAct()) UpdateFromPointer(data);
}

// Brings the anchors in line with the stored value, which may not have been set since fillRect and
// handleRect were assigned.
void Slider::OnEnable() { UpdateVisuals(); }

}  // namespace td
