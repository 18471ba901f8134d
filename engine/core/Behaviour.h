// SPDX-License-Identifier: MIT
#pragma once
// A component with an enabled flag, the lifecycle hooks and routines.
//
// Lifecycle (see ARCHITECTURE.md "Frame order"):
//   Awake      once, when the object is first active in the hierarchy (during a scene build
//              or an Instantiate: after the whole hierarchy exists)
//   OnEnable   each time it becomes enabled and active
//   Start      once, before its first FixedUpdate/Update, when enabled and active
//   FixedUpdate / Update / LateUpdate / OnGUI   while enabled and active and started
//   OnDisable  each time it stops being enabled and active (also before destruction)
//   OnDestroy  once, when destroyed at the end of the frame (only if Awake ran)
// A behaviour may enable, disable or destroy itself or others inside any hook.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace td {

class Collider;
struct Collision;

class Behaviour : public Component {
  TD_TYPE(Behaviour, Component)

 public:
  static void Register(TypeBuilder<Behaviour>& t);
  ~Behaviour() override;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, not pending destruction.
  bool IsActiveAndEnabled() const;

  // Routines (see Routine.h). Starting one on an object that is inactive (or pending
  // destruction) logs and returns an empty handle; a disabled behaviour on an active object
  // may start one, and its routines stop when it is next disabled or deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  size_t RunningRoutineCount() const { return routines_.size(); }

  // Delayed calls of a registered operation by name, in game seconds.
  void Invoke(std::string method, double seconds);
  void InvokeRepeating(std::string method, double seconds, double repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* other) { (void)other; }
  virtual void OnTriggerStay(Collider* other) { (void)other; }
  virtual void OnTriggerExit(Collider* other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

  // Engine side.
  void AdoptRoutine(RoutineScheduler& scheduler, RoutineId id);
  void ForgetRoutine(RoutineId id);
  bool IsAwake() const { return awake_; }
  bool IsStarted() const { return started_; }

 protected:
  Behaviour() = default;

 private:
  friend class GameObject;
  friend class Application;
  Routine InvokeRoutine(std::string method, double seconds, double repeat);
  void RefreshRunnable();

  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  unsigned hooks_ = 0;          // which per-frame hooks the type overrides
  std::vector<RoutineId> routines_;
  RoutineScheduler* routineScheduler_ = nullptr;  // the scheduler of routines_
  struct PendingInvoke {
    std::string method;
    RoutineId routine;
  };
  std::vector<PendingInvoke> invokes_;
};

}  // namespace td
