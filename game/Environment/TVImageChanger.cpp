// SPDX-License-Identifier: MIT
#include "game/Environment/TVImageChanger.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace game {

// Runs a picture cycle in two halves that meet in `stage`: the StageTimer routine moves it on and
// picks pictures, while Update reads it each frame and fades the screens. All the screens share
// one stage and one target picture.
void TVImageChanger::Register(td::TypeBuilder<TVImageChanger>& t) {
  t.Field("spriteNumber", &TVImageChanger::spriteNumber);
  t.Field("stage", &TVImageChanger::stage);
  t.Field("fadeSeconds", &TVImageChanger::fadeSeconds);
  t.Field("holdSeconds", &TVImageChanger::holdSeconds);
}

void TVImageChanger::Start() {
  spriteNumber = 0;
  targetSprite = sprites.empty() ? nullptr : sprites.front();
  // Run by hand while the timer has not yet moved the stage on: with the default FADE_IN this puts
  // the first picture on the screens, which Update no longer does in HOLD.
  Update();
  StartRoutine(StageTimer());
}

td::Routine TVImageChanger::StageTimer() {
  for (;;) {
    // Each case sets the new stage before it waits, so the label names the stage just finished and
    // the wait belongs to the new one.
    switch (stage) {
      case TVStage::FADE_IN:
        stage = TVStage::HOLD;
        co_await td::Seconds(holdSeconds);
        break;
      case TVStage::HOLD:
        stage = TVStage::FADE_OUT;
        co_await td::Seconds(fadeSeconds);
        break;
      case TVStage::FADE_OUT:
        stage = TVStage::FADE_IN;
        NextSprite();
        co_await td::Seconds(fadeSeconds);
        break;
    }
  }
}

void TVImageChanger::NextSprite() {
  int count = static_cast<int>(sprites.size());
  if (count < 2) return;  // no other picture to change to
  td::Random& random = GetApplication().GetRandom();
  // One draw among the other pictures: the same as drawing until the index differs.
  int pick = random.Range(0, count - 1);
  // spriteNumber can be set from outside, so it is brought into the list before the comparison.
  int current = std::clamp(spriteNumber, 0, count - 1);
  // Skips the current index: with four pictures and current 1, draws 0, 1 and 2 give 0, 2 and 3.
  spriteNumber = pick >= current ? pick + 1 : pick;
  targetSprite = sprites[static_cast<size_t>(spriteNumber)];
}

void TVImageChanger::Update() {
  if (stage == TVStage::HOLD) return;
  // A frame of 0.02 s with a fade of 0.5 s gives a step of 0.04, so a full fade takes 25 frames.
  float step = fadeSeconds > 0 ? td::Time::DeltaTime() / fadeSeconds : 1.0f;
  for (const TVHolder& tv : televisors) {
    td::CanvasGroup* group = td::Alive(tv.group);
    if (stage == TVStage::FADE_OUT) {
      if (group) group->SetAlpha(std::clamp(group->GetAlpha() - step, 0.0f, 1.0f));
    } else {
      if (td::Image* image = td::Alive(tv.image)) image->sprite = targetSprite;
      if (group) group->SetAlpha(std::clamp(group->GetAlpha() + step, 0.0f, 1.0f));
    }
  }
}

}  // namespace game
