// SPDX-License-Identifier: MIT
#pragma once
// Screens that cycle pictures: every screen of `televisors` shows `targetSprite`, fading
// it in over fadeSeconds, holding it holdSeconds, fading it out over fadeSeconds, then a
// different picture drawn at random fades in. A screen is an image and the canvas group
// whose alpha fades it.
//
// Stages: a timer started when the scene's objects start moves FADE_IN → HOLD (then waits
// holdSeconds), HOLD → FADE_OUT (waits fadeSeconds), FADE_OUT → FADE_IN with the next
// picture (waits fadeSeconds). Every frame FADE_OUT lowers the alpha by frame time /
// fadeSeconds and FADE_IN shows the picture and raises it (clamped 0..1; a fade of 0 or
// less jumps). With fewer than two pictures there is no other one to draw: the screen
// keeps its picture.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace td {
class Sprite;
}

namespace game {

class TVImageChanger : public td::Behaviour {
  TD_TYPE(TVImageChanger, td::Behaviour)

 public:
  enum class TVStage { FADE_IN = 0, HOLD = 1, FADE_OUT = 2 };
  struct TVHolder {
    td::Ref<td::Image> image;
    td::Ref<td::CanvasGroup> group;
  };

  static void Register(td::TypeBuilder<TVImageChanger>& t);

  std::vector<TVHolder> televisors;
  std::vector<std::shared_ptr<td::Sprite>> sprites;
  float fadeSeconds = 0.5f;
  float holdSeconds = 1;
  int spriteNumber = 0;
  std::shared_ptr<td::Sprite> targetSprite;
  TVStage stage = TVStage::FADE_IN;

  void Start() override;
  void Update() override;

 private:
  td::Routine StageTimer();
  void NextSprite();
};

}  // namespace game
