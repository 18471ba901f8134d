// SPDX-License-Identifier: MIT
#include "engine/render/RenderFrontEnd.h"

#include "engine/core/Application.h"
#include "engine/render/RenderServices.h"

namespace td {

// Copies the application's clock and screen size into a frame record, points it at the live
// settings, and passes it with the render list to Present, which subclasses implement.
void RenderFrontEnd::PresentFrame(Application& app) {
  PresentedFrame frame;
  frame.frameCount = app.GetTime().frameCount;
  frame.time = app.GetTime().time;
  frame.screenWidth = app.ScreenWidth();
  frame.screenHeight = app.ScreenHeight();
  frame.settings = &app.GetService<RenderSettingsService>().settings;
  Present(app.GetService<RenderList>(), frame);
}

}  // namespace td
