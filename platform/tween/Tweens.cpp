// SPDX-License-Identifier: MIT
#include "platform/tween/Tweens.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace td::tween {

Tweens& Tweens::Of(Application& app) { return app.GetService<Tweens>(); }

TweenId Tweens::ScaleBy(GameObject& target, Vector3 by, float seconds) {
  Tween t;
  t.id = nextId_++;
  t.target = &target;
  t.by = by;
  // A zero duration would loop without end in one frame; it ends on the next step instead.
  t.seconds = std::max(seconds, MIN_SECONDS);
  tweens_.push_back(t);
  return t.id;
}

Tweens::Tween* Tweens::Find(TweenId id) {
  for (Tween& t : tweens_)
    if (t.id == id) return &t;
  return nullptr;
}

void Tweens::SetLoops(TweenId id, int loops, LoopType type) {
  if (Tween* t = Find(id)) {
    t->loops = loops == LOOP_FOREVER ? LOOP_FOREVER : std::max(loops, 1);
    t->type = type;
  }
}

void Tweens::Pause(const GameObject& target) {
  for (Tween& t : tweens_)
    if (t.target == &target) t.playing = false;
}

void Tweens::Play(const GameObject& target) {
  for (Tween& t : tweens_)
    if (t.target == &target) t.playing = true;
}

int Tweens::CountOf(const GameObject& target) const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
    return t.target == &target;
  }));
}

int Tweens::PlayingCountOf(const GameObject& target) const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
    return t.playing && t.target == &target;
  }));
}

bool Tweens::Exists(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id && Alive(t.target); });
}

void Tweens::Apply(Tween& t) {
  float f = std::clamp(t.elapsed / t.seconds, 0.0f, 1.0f);
  // A yoyo runs its odd loops backwards.
  if (t.type == LoopType::YOYO && t.loop % 2 == 1) f = 1 - f;
  // Only this tween's own change since its last step: tweens of one target add up.
  Transform* transform = t.target->transform();
  transform->SetLocalScale(transform->GetLocalScale() + t.by * (f - t.applied));
  t.applied = f;
}

void Tweens::OnFrameStart() {
  const float dt = app_.GetTime().deltaTime;
  for (Tween& t : tweens_) {
    if (!t.playing || !Alive(t.target)) continue;
    t.elapsed += dt;
    if (t.elapsed >= t.seconds) {
      // Whole loops a long frame passes over are counted, so a yoyo keeps its phase.
      const auto passed = static_cast<int64_t>(t.elapsed / t.seconds);
      const int64_t loop = t.loop + passed;
      if (t.loops != LOOP_FOREVER && loop >= t.loops) {
        t.loop = t.loops - 1;
        t.elapsed = t.seconds;
        t.finished = true;
      } else {
        // For ever only the parity matters, so the count cannot overflow.
        t.loop = static_cast<int>(t.loops == LOOP_FOREVER ? loop % 2 : loop);
        t.elapsed -= static_cast<float>(passed) * t.seconds;
      }
    }
    Apply(t);
  }
  std::erase_if(tweens_, [](const Tween& t) { return !t.target || t.finished; });
}

void Tweens::OnSceneUnloaded() {
  std::erase_if(tweens_, [](const Tween& t) { return !t.target; });
}

}  // namespace td::tween
