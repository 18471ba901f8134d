// SPDX-License-Identifier: MIT
#pragma once
// A front end that draws the world: each frame it is given the application's render list
// (cameras, lights, renderers that count this frame) and the frame's scene-wide settings,
// so it never reaches into the objects to find what to draw.

#include <cstdint>

#include "engine/core/FrontEnd.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"

namespace td {

struct PresentedFrame {
  uint64_t frameCount = 0;  // Time's frameCount of the frame being presented
  double time = 0;          // game seconds at that frame
  int screenWidth = 0;
  int screenHeight = 0;
  const RenderSettings* settings = nullptr;  // never null when Present is called
};

class RenderFrontEnd : public FrontEnd {
 public:
  virtual void Present(const RenderList& list, const PresentedFrame& frame) = 0;

 private:
  void PresentFrame(Application& app) final;
};

}  // namespace td
