// SPDX-License-Identifier: MIT
#pragma once
// A control for a number between minValue and maxValue, set by pressing or dragging along
// its track.
//
// The value is always within [min(minValue, maxValue), max(minValue, maxValue)], rounded to
// a whole number when wholeNumbers is set (halves to even). NaN values are ignored. Setting
// the value (or limits that move it) raises onValueChanged with the new value, only when it
// changed. The track is the parent rectangle of handleRect, else of fillRect, else the
// slider's own rectangle; a press or drag puts the value where the pointer is along it.
// fillRect's and handleRect's anchors follow the value, for a front end to draw.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace td {

class RectTransform;

enum class SliderDirection { LEFT_TO_RIGHT, RIGHT_TO_LEFT, BOTTOM_TO_TOP, TOP_TO_BOTTOM };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  TD_TYPE(Slider, Selectable)

 public:
  static void Register(TypeBuilder<Slider>& t);

  SceneEvent1<float> onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float GetValue() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at minValue, 1 at maxValue; 0 when the limits are equal.
  float GetNormalizedValue() const;
  void SetNormalizedValue(float normalized);

  float GetMinValue() const { return minValue_; }
  float GetMaxValue() const { return maxValue_; }
  void SetMinValue(float value);
  void SetMaxValue(float value);
  bool GetWholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  SliderDirection GetDirection() const { return direction_; }
  void SetDirection(SliderDirection direction);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
  void OnEnable() override;

 private:
  void Set(float value, bool notify);
  float ClampValue(float value) const;
  void UpdateVisuals();
  void UpdateFromPointer(const PointerEventData& data);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
  SliderDirection direction_ = SliderDirection::LEFT_TO_RIGHT;
};

}  // namespace td
