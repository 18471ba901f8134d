// SPDX-License-Identifier: MIT
#pragma once
// Panels that show, hide and fade through the canvas group on their own object.
//
// GUIGroup      shows and hides its panel, with a short alpha fade (fadeDuration, in
//               fixed-step increments of game time) or at once; the delayed forms run
//               their wait on a host that stays active (DelayedCalls), so a hidden panel
//               can be shown later. With realTime the fade steps in unscaled time, for a
//               panel that opens while the game is paused.
// CanvasGroupFader  fades in or out once each time it is enabled, after delayTime.
// CanvasGroupShower eases the alpha from startValue to endValue (smooth damp over
//               durationTime) every time it is enabled.
// All of them step in game time, so a game paused at time scale 1e-9 holds them.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace td {
class CanvasGroup;
}

namespace game {

class GUIGroup : public td::Behaviour {
  TD_TYPE(GUIGroup, td::Behaviour)

 public:
  // Run at the end of a fade.
  using Delegate = std::function<void()>;

  static void Register(td::TypeBuilder<GUIGroup>& t);

  bool autoShow = false;
  bool fade = true;
  float fadeDuration = 0.1f;
  bool realTime = false;
  td::Ref<td::CanvasGroup> group;

  // The canvas group of the panel, taken from the object on first use (may be none).
  td::CanvasGroup* Group();
  bool IsShown() const;

  void Show();
  void Show(float delay);
  void Hide();
  void Hide(float delay);
  void SetVisible(bool visible);

  void OnEnable() override;

 protected:
  // The fade lasts fadeDuration whatever `diration` says.
  virtual td::Routine Fade(float diration, float fromAlpha, float toAlpha, Delegate end);

 private:
  void SetAlpha(float alpha);
};

class CanvasGroupFader : public td::Behaviour {
  TD_TYPE(CanvasGroupFader, td::Behaviour)

 public:
  enum class FadeType { FADE_IN = 0, FADE_OUT = 1 };

  static void Register(td::TypeBuilder<CanvasGroupFader>& t);

  td::Ref<td::CanvasGroup> group;
  FadeType type = FadeType::FADE_IN;
  float fadeDuration = 1;
  float delayTime = 0;
  float value = 0;

  // Sets the group's alpha from `value` (`bias` is not used).
  void UpdateFade(float bias);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  td::Routine FadeRoutine();
};

class CanvasGroupShower : public td::Behaviour {
  TD_TYPE(CanvasGroupShower, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CanvasGroupShower>& t);

  td::Ref<td::CanvasGroup> group;
  float durationTime = 1;
  float startValue = 0;
  float endValue = 1;
  float velocity = 0;
  float currentValue = 0;

  void UpdateGroup();

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace game
