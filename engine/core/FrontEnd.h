// SPDX-License-Identifier: MIT
#pragma once
// What shows an application's frames: a window, a recorder in tests, nothing in headless
// runs. Set on the Application (SetFrontEnd), which owns it and calls PresentFrame once per
// frame at the presentation point: after the services' OnPresent, before their OnEndOfFrame
// and the end-of-frame routines. The engine's drawing front ends derive from
// RenderFrontEnd (engine/render/RenderFrontEnd.h), which hands them the render list.

namespace td {

class Application;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual void PresentFrame(Application& app) = 0;
};

}  // namespace td
