// SPDX-License-Identifier: MIT
#pragma once
// Opacity and input of a subtree of the interface. The effect on an object combines every
// enabled group on it and on its ancestors, up to and including the first group that
// ignores its parents: alphas multiply; interactable and blocksRaycasts hold only when every
// group says so.
//   alpha           multiplies the drawn opacity of the graphics below (0..1)
//   interactable    false: the controls below do not react (they still catch the pointer,
//                   so a tap on them does not reach what lies beneath)
//   blocksRaycasts  false: the graphics below are invisible to the pointer; taps pass
//                   through to what lies beneath

#include "engine/core/Behaviour.h"

namespace td {

class GameObject;

struct CanvasGroupEffect {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class CanvasGroup : public Behaviour {
  TD_TYPE(CanvasGroup, Behaviour)

 public:
  static void Register(TypeBuilder<CanvasGroup>& t);

  float GetAlpha() const { return alpha_; }
  // Clamped to 0..1; NaN is ignored (the alpha stays).
  void SetAlpha(float alpha);

  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined effect of the groups on `object` and above it.
  static CanvasGroupEffect EffectOn(const GameObject& object);

 private:
  float alpha_ = 1.0f;
};

}  // namespace td
