// SPDX-License-Identifier: MIT
// The cameras' colour correction on the drawn world: grey at 0, untouched at 1, the lowest
// screen camera's saturation wins, and a camera drawing into a texture does not count.

#include <gtest/gtest.h>

#include <memory>

#include "app/draw/ColorGrading.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"

namespace td::draw {
namespace {

// Checks the colour grading in two parts: ApplySaturation on a two-pixel picture, and
// ScreenSaturation on the cameras of a small scene. The second test builds one scene and changes
// it step by step, so each expectation depends on the lines before it.
TEST(ColorGrading, SaturationMixesEachPixelWithItsLuminanceAndKeepsAlpha) {
  Framebuffer picture;
  picture.Resize(2, 1);
  picture.color = {Color32(200, 40, 10, 255), Color32(0, 0, 255, 128)};
  // Copied before any grading, because ApplySaturation works in place and the grey case needs the
  // untouched colours.
  Framebuffer kept = picture;
  ApplySaturation(kept, 1);
  EXPECT_EQ(kept.color[0].r, 200);
  EXPECT_EQ(kept.color[1].b, 255);

  ApplySaturation(picture, 0);
  for (const Color32& c : picture.color) {
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
  }
  // The sum is 84.42, so rounding and cutting off both give 84.
  EXPECT_EQ(picture.color[0].r, 84);  // 0.299 x 200 + 0.587 x 40 + 0.114 x 10
  EXPECT_EQ(picture.color[1].a, 128);
}

TEST(ColorGrading, TheLowestScreenCameraSaturationCounts) {
  Application app;
  Application::Scope scope(app);
  RegisterRenderTypes();
  auto& list = app.GetService<RenderList>();
  EXPECT_FLOAT_EQ(ScreenSaturation(list), 1) << "no camera: the picture as drawn";

  GameObject* main = app.CreateGameObject("Main");
  main->AddComponent<Camera>();
  auto* effect = main->AddComponent<ColorCorrectionEffect>();
  effect->saturation = 0.25f;
  GameObject* map = app.CreateGameObject("MapCamera");
  map->AddComponent<Camera>()->targetTexture = std::make_shared<RenderTexture>(64, 64);
  // 0 is below the main camera's 0.25, so it would win if texture cameras were counted.
  map->AddComponent<ColorCorrectionEffect>()->saturation = 0;
  EXPECT_FLOAT_EQ(ScreenSaturation(list), 0.25f) << "a camera drawing into a texture does not grade the screen";

  effect->SetEnabled(false);
  // A screen camera whose effect is disabled leaves the picture as drawn.
  EXPECT_FLOAT_EQ(ScreenSaturation(list), 1);
  effect->SetEnabled(true);
  effect->saturation = -3;
  EXPECT_FLOAT_EQ(ScreenSaturation(list), 0) << "held to 0..MAX_SATURATION";
}

}  // namespace
}  // namespace td::draw
