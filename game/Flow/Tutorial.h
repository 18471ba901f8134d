// SPDX-License-Identifier: MIT
#pragma once
// First-run hints.
//
// Tutorial: a hint panel offered on every enable until it is marked viewed (int
// preference `prefsTag` = 1), or always with showAlways. Raises onShow or onViewed.
//
// HighlightHandleController: the handle markers of a car flash for `firstTimeShow`
// seconds the first time a car with markers appears ("FirstRun" = 1 afterwards), and
// otherwise only when Show is called.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace td {
class Renderer;
}

namespace game {

class Tutorial : public td::Behaviour {
  TD_TYPE(Tutorial, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Tutorial>& t);

  std::string prefsTag = "tutorial_0";
  bool showAlways = false;
  td::SceneEvent onShow;
  td::SceneEvent onViewed;

  // True when the int under prefsTag is 1; setting stores 1 or 0.
  bool Viewed() const;
  void SetViewed(bool viewed);

  void OnEnable() override;
};

// One handle marker: while enabled its renderer is on and its material colour pulses
// green, alpha rising from 0 to 0.5 and back every two seconds of game time.
class HighlightHandle : public td::Behaviour {
  TD_TYPE(HighlightHandle, td::Behaviour)

 public:
  static constexpr const char* COLOR_PROPERTY = "_Color";
  static void Register(td::TypeBuilder<HighlightHandle>& t);

  td::Ref<td::Renderer> renderer;  // the renderer on its own object, taken when it wakes

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

class HighlightHandleController : public td::Behaviour {
  TD_TYPE(HighlightHandleController, td::Behaviour)

 public:
  static constexpr const char* FIRST_RUN_PREF = "FirstRun";
  static void Register(td::TypeBuilder<HighlightHandleController>& t);

  float firstTimeShow = 5;  // seconds of game time
  std::vector<td::Ref<HighlightHandle>> highlightHandles;  // filled when it starts

  // "FirstRun" == 1 (absent reads as -1); setting stores 1 or -1.
  static bool IsShown();
  static void SetIsShown(bool shown);

  // Shows the handles from the next frame for `time` seconds of game time, then hides
  // them; marks the hints shown.
  void Show(float time);
  void Hide();

  void Start() override;
  void OnDisable() override;

 private:
  td::Routine ShowFor(float time);
};

}  // namespace game
