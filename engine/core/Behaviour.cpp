// SPDX-License-Identifier: MIT
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace td {

// Keeps a behaviour's enabled state and its routines, and builds delayed calls on top of those
// routines. Invoke goes through InvokeRepeating, which starts InvokeRoutine as an ordinary routine
// and records its id under the method name for CancelInvoke and IsInvoking. Ids enter routines_
// through AdoptRoutine and leave through ForgetRoutine, and the destructor disowns those still
// listed.
void Behaviour::Register(TypeBuilder<Behaviour>& t) {
  t.Property("enabled", [](const Behaviour& b) { return b.IsEnabled(); });
  t.Property("isActiveAndEnabled", [](const Behaviour& b) { return b.IsActiveAndEnabled(); });
  t.Method("SetEnabled", &Behaviour::SetEnabled);
  t.Method("StopAllRoutines", &Behaviour::StopAllRoutines);
  t.Call("CancelInvoke", ValueKind::NONE, [](Behaviour& b, const Value&) { b.CancelInvoke(); });
}

Behaviour::~Behaviour() {
  // The application stops routines before deletion; a leftover (application teardown)
  // must not point back here.
  for (RoutineId id : routines_) routineScheduler_->Disown(id);
}

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->IsActiveInHierarchy() && !pendingDestroy_;
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake or on an inactive object only the flag changes, and the application is not told.
  if (!awake_ || !gameObject()->IsActiveInHierarchy()) return;
  Application& app = GetApplication();
  if (enabled) app.ActivateBehaviour(*this);
  else app.DeactivateBehaviour(*this);
}

void Behaviour::RefreshRunnable() { runnable_ = enabledCalled_ && started_ && !pendingDestroy_; }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!gameObject()->IsActiveInHierarchy() || pendingDestroy_) {
    GetApplication().GetLog().Error("Routine couldn't be started because the game object '" + GetName() +
                                    "' is inactive!");
    return RoutineHandle();
  }
  return GetApplication().GetRoutines().Start(std::move(routine), this);
}

// A handle whose routine belongs to another behaviour is ignored.
void Behaviour::StopRoutine(const RoutineHandle& handle) {
  RoutineScheduler& routines = GetApplication().GetRoutines();
  if (routines.OwnerOf(handle.Id()) == this) routines.Stop(handle.Id());
}

void Behaviour::StopAllRoutines() {
  // Loops over a copy, since ForgetRoutine erases from routines_ and stopping may lead there.
  auto list = routines_;
  for (RoutineId id : list) GetApplication().GetRoutines().Stop(id);
  invokes_.clear();
}

void Behaviour::AdoptRoutine(RoutineScheduler& scheduler, RoutineId id) {
  routineScheduler_ = &scheduler;
  routines_.push_back(id);
}

void Behaviour::ForgetRoutine(RoutineId id) { std::erase(routines_, id); }

// Takes the name by value so that it lives in the coroutine across its waits. With seconds 2 and
// repeat 0.5 it waits 2, calls, then waits 0.5 before each further call; with repeat 0 it calls
// once and ends. A failed call is logged and doesn't end the repetition.
Routine Behaviour::InvokeRoutine(std::string method, double seconds, double repeat) {
  co_await Seconds(seconds);
  for (;;) {
    std::string error;
    if (!CallByName(this, method, Value(), &error))
      GetApplication().GetLog().Error("Invoke " + method + " on " + GetName() + ": " + error);
    if (repeat <= 0) break;
    co_await Seconds(repeat);
  }
}

void Behaviour::Invoke(std::string method, double seconds) { InvokeRepeating(std::move(method), seconds, 0); }

void Behaviour::InvokeRepeating(std::string method, double seconds, double repeatSeconds) {
  RoutineScheduler& routines = GetApplication().GetRoutines();
  // Ended calls don't remove their own entries, so they are dropped here before another is added.
  std::erase_if(invokes_, [&](const PendingInvoke& p) { return !routines.IsRunning(p.routine); });
  auto h = StartRoutine(InvokeRoutine(method, seconds, repeatSeconds));
  // On an inactive object StartRoutine returns an empty handle, so nothing is recorded.
  if (h.IsRunning()) invokes_.push_back({std::move(method), h.Id()});
}

void Behaviour::CancelInvoke() {
  auto list = invokes_;
  invokes_.clear();
  for (auto& p : list)
    GetApplication().GetRoutines().Stop(p.routine);
}

void Behaviour::CancelInvoke(std::string_view method) {
  std::vector<PendingInvoke> keep, stop;
  for (auto& p : invokes_) (p.method == method ? stop : keep).push_back(p);
  invokes_ = keep;
  for (auto& p : stop)
    GetApplication().GetRoutines().Stop(p.routine);
}

bool Behaviour::IsInvoking(std::string_view method) const {
  // An entry can outlast its routine, so a matching name alone isn't enough.
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) {
    return p.method == method && GetApplication().GetRoutines().IsRunning(p.routine);
  });
}

}  // namespace td
