// SPDX-License-Identifier: MIT
#pragma once
// The path mover: carries its object along a path of points at a speed (world units per
// second of game time), facing the way it goes. Traffic cars and animated walkers use it.
//
// The path is `points` (world positions) or, when `pathContainer` is set, the positions of
// that transform's children in order, read when the move starts. The move starts at
// `startPoint` (clamped to the path) when the behaviour starts if `onStart`, or when
// StartMove is called. At the last point it stops (`loopType` NONE), goes on from the first
// (LOOP) or turns back (PING_PONG).
//
// Pause holds the object where it is until Resume, however long; Resume goes on toward the
// same point at the current speed (a pause of a stopped mover does nothing).
//
// Two hooks for subclasses: StartMove (begins a move from startPoint) and CreateMovement
// (builds the movement from where the object is, with the current speed; run by StartMove,
// ChangeSpeed and Resume). A path of fewer than two points gives no movement.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace td {
class Transform;
}

namespace td::spline {

enum class LoopType { NONE, LOOP, PING_PONG };

class SplineMove : public Behaviour {
  TD_TYPE(SplineMove, Behaviour)

 public:
  static void Register(TypeBuilder<SplineMove>& t);

  std::vector<Vector3> points;
  Ref<Transform> pathContainer;
  float speed = 5;
  int startPoint = 0;
  bool onStart = true;
  bool faceDirection = true;
  LoopType loopType = LoopType::LOOP;

  // Replaces the path (points, no container) and its end rule; read at the next StartMove.
  void SetPath(std::vector<Vector3> newPoints, LoopType loop);
  virtual void StartMove();
  void Stop();
  void Pause();
  void Resume();
  void ChangeSpeed(float value);  // a negative or non-finite value is ignored

  bool IsMoving() const { return moving_ && !paused_; }
  bool IsPaused() const { return paused_; }
  // The point the object is heading for (-1 when not moving).
  int CurrentPoint() const { return moving_ ? target_ : -1; }
  const std::vector<Vector3>& Path() const { return path_; }

  void Start() override;
  void Update() override;

 protected:
  virtual void CreateMovement();

 private:
  void ReadPath();
  void Arrive();

  std::vector<Vector3> path_;
  int target_ = 0;
  int direction_ = 1;
  bool moving_ = false;
  bool paused_ = false;
};

// Registers the package's component types. Idempotent.
void RegisterSplineTypes();

}  // namespace td::spline
