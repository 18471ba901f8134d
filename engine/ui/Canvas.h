// SPDX-License-Identifier: MIT
#pragma once
// A canvas: the root of a tree of interface objects drawn together. A root canvas (one with
// no canvas above it) in a screen-space mode covers the screen and drives its own
// RectTransform (see RectTransform.h); a canvas inside another one is part of that one's
// tree. WORLD_SPACE canvases are laid out by their own RectTransform and are mapped to the
// screen like the overlay (no camera projection is applied).
//
// Draw order: root canvases by sortingOrder, then by creation; within a canvas, depth first
// in Transform child order, so later siblings are drawn above earlier ones (and above the
// children of earlier ones). Pointer input reaches the topmost raycast target first.
//
// An enabled canvas makes sure the application's UiInput service exists, so a scene with
// a canvas answers the pointer without further set-up.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace td {

class Graphic;
class RectTransform;

enum class RenderMode { SCREEN_SPACE_OVERLAY, SCREEN_SPACE_CAMERA, WORLD_SPACE };

class Canvas : public Behaviour {
  TD_TYPE(Canvas, Behaviour)

 public:
  static void Register(TypeBuilder<Canvas>& t);

  RenderMode renderMode = RenderMode::SCREEN_SPACE_OVERLAY;
  // Root canvases with a higher order are drawn above and receive the pointer first.
  int sortingOrder = 0;
  // False: the canvas is drawn but its graphics never receive the pointer.
  bool receivesPointer = true;

  // Screen pixels per canvas unit: the CanvasScaler's value when an enabled one is on the
  // same object, otherwise the canvas's own (default 1).
  float GetScaleFactor() const;
  // Values that are not finite and positive are refused with a Warning line; the factor
  // stays as it was.
  void SetScaleFactor(float factor);

  bool IsRootCanvas() const;
  // The topmost canvas above (or this one).
  Canvas* GetRootCanvas();
  RectTransform* GetRectTransform() const;

  // The graphics of this canvas's tree that are active and enabled, in draw order (bottom
  // first). Pointers are valid until the end of the frame.
  std::vector<Graphic*> CollectGraphics() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1.0f;
};

enum class ScaleMode { CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE };

// Sets the scale factor of the canvas on its object from the screen size.
//   CONSTANT_PIXEL_SIZE: scaleFactor.
//   SCALE_WITH_SCREEN_SIZE: the screen is compared with referenceResolution on a
//     logarithmic scale, blended by matchWidthOrHeight (0 follows the width, 1 the height):
//     2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match).
// Values that would give no usable factor (a zero or non-finite reference, a zero screen)
// give 1.
class CanvasScaler : public Behaviour {
  TD_TYPE(CanvasScaler, Behaviour)

 public:
  static void Register(TypeBuilder<CanvasScaler>& t);

  ScaleMode uiScaleMode = ScaleMode::CONSTANT_PIXEL_SIZE;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;

  float ComputeScaleFactor(int screenWidth, int screenHeight) const;
};

}  // namespace td
