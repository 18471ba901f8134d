// SPDX-License-Identifier: MIT
#pragma once
// Per-application services: the game's "static" singletons and engine subsystems that
// live beside the object model (physics world, network client, ...). Created on first use
// through Application::GetService<T>(); destroyed with the application, after every object,
// newest first (so a service may use the ones it found while being created until it goes).
// The hooks let a service take part in the frame (see ARCHITECTURE.md "Frame order").

namespace td {

class Service {
 public:
  virtual ~Service() = default;
  virtual void OnFrameStart() {}              // before Start and the fixed steps
  virtual void OnFixedStep(float seconds) { (void)seconds; }  // after FixedUpdate, each step
  virtual void OnPresent() {}                 // presentation point of the frame
  virtual void OnEndOfFrame() {}              // before end-of-frame routines
  virtual void OnSceneUnloaded() {}           // after the old scene's objects are gone
};

}  // namespace td
