// SPDX-License-Identifier: MIT
#pragma once
// The logo fade of the first scene and its hand-over to the next scene by name.
//
// When it wakes the image takes its wake colour (colorWhite: transparent white), and
// ShowLogo is scheduled after showLogoDelay seconds. Every frame the image colour moves
// towards colorBlack (opaque white, the logo shown) while `up`, and towards colorWhite
// after ShowLogo; the step is t = clamp01(fadeSpeed x game seconds since start), so after
// 1 / fadeSpeed seconds each target is reached in one frame. Once the fade-out leaves an
// alpha of at most 0.01 and nextLevelName is set, that scene is loaded.
//
// ScreenFader1 is the same fader starting from opaque black (colorWhite1).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

namespace game {

class ScreenFader : public td::Behaviour {
  TD_TYPE(ScreenFader, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ScreenFader>& t);

  float fadeSpeed = 1.5f;
  float showLogoDelay = 5;  // seconds of game time
  std::string nextLevelName;
  td::Color32 colorWhite{255, 255, 255, 0};
  td::Color32 colorBlack{255, 255, 255, 255};
  bool up = true;
  // The image on its own object, taken when it wakes; without one the fader still keeps
  // its colour and hands over.
  td::Ref<td::Image> image;

  void Awake() override;
  void Update() override;
  void ShowLogo();

  // The colour the image shows now.
  td::Color32 ImageColor() const;

 protected:
  virtual td::Color32 WakeColor() const { return colorWhite; }

 private:
  void SetImageColor(td::Color32 c);
  td::Color32 imageColor_{255, 255, 255, 0};
  bool loadRefused_ = false;
};

class ScreenFader1 : public ScreenFader {
  TD_TYPE(ScreenFader1, ScreenFader)

 public:
  static void Register(td::TypeBuilder<ScreenFader1>&) {}

  td::Color32 colorWhite1{0, 0, 0, 255};
  td::Color32 colorBlack1{255, 255, 255, 255};  // carried for the scene data, not read

 protected:
  td::Color32 WakeColor() const override { return colorWhite1; }
};

}  // namespace game
