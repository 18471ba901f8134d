// SPDX-License-Identifier: MIT
#pragma once
// The tweening package: animations of an object's transform over game time, kept per
// application and stepped once a frame (at the start of the frame, by the frame's scaled
// time, so a game paused at time scale 1e-9 holds every tween).
//
// A tween belongs to a target object and changes that object's local scale. It plays from
// the moment it is made unless it is paused; loops repeat it a number of times or for ever
// (LOOP_FOREVER), restarting or going back and forth (yoyo). Pause and Play act on every
// tween of one target, the way a panel or a bar pauses its own animations. A tween whose
// target is destroyed is dropped; a finished one (its loops done) is dropped too.

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/math/Vector3.h"

namespace td {
class Application;
}

namespace td::tween {

enum class LoopType { RESTART, YOYO };

// Names a tween for its loops and its state; 0 is no tween.
using TweenId = uint64_t;

class Tweens final : public Service {
 public:
  static constexpr int LOOP_FOREVER = -1;
  static constexpr float MIN_SECONDS = 1e-3f;

  explicit Tweens(Application& app) : app_(app) {}
  // The tweens of the current application.
  static Tweens& Of(Application& app);

  // The target's local scale goes from its scale now to that scale + `by`, linearly over
  // `seconds` of game time (a duration of 0 or less jumps to the end on the next step).
  // Tweens of one target add their changes up.
  TweenId ScaleBy(GameObject& target, Vector3 by, float seconds);
  // How often the tween runs: `loops` times in all (1 = once), or LOOP_FOREVER.
  void SetLoops(TweenId id, int loops, LoopType type);

  // Every tween of the target pauses where it is / plays on from there.
  void Pause(const GameObject& target);
  void Play(const GameObject& target);

  // Observation: how many tweens the target has, how many of them play, whether one exists.
  int CountOf(const GameObject& target) const;
  int PlayingCountOf(const GameObject& target) const;
  bool IsPlaying(const GameObject& target) const { return PlayingCountOf(target) > 0; }
  bool Exists(TweenId id) const;

  void OnFrameStart() override;
  void OnSceneUnloaded() override;

 private:
  struct Tween {
    TweenId id = 0;
    Ref<GameObject> target;
    Vector3 by;
    float applied = 0;  // the part of `by` this tween has added to the scale so far
    float seconds = 0;
    float elapsed = 0;  // within the current loop
    int loops = 1;
    int loop = 0;  // the loop running now (for ever: its parity)
    bool finished = false;
    LoopType type = LoopType::RESTART;
    bool playing = true;
  };
  static void Apply(Tween& t);
  Tween* Find(TweenId id);

  Application& app_;
  std::vector<Tween> tweens_;
  TweenId nextId_ = 1;
};

}  // namespace td::tween
