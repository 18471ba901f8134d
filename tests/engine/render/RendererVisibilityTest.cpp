// SPDX-License-Identifier: MIT
// The visibility pass: watched renderers hear when a camera starts or stops seeing them.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

namespace td {
namespace {

class RendererVisibilityTest : public ::testing::Test {
 protected:
  RendererVisibilityTest() { RegisterRenderTypes(); }
  Application app;
  Application::Scope scope{app};
};

TEST_F(RendererVisibilityTest, AWatchedRendererHearsEachChangeOfView) {
  GameObject* eye = app.CreateGameObject("Eye");
  auto* camera = eye->AddComponent<Camera>();
  GameObject* thing = app.CreateGameObject("Thing");
  thing->transform()->SetPosition(Vector3(0, 0, 10));
  auto* renderer = thing->AddComponent<MeshRenderer>();
  std::vector<bool> heard;
  const auto id = renderer->AddVisibilityListener([&](bool v) { heard.push_back(v); });
  app.Step(0.02);
  EXPECT_TRUE(renderer->IsVisible());

  eye->transform()->SetEulerAngles(Vector3(0, 180, 0));  // looking away
  app.Step(0.02);
  EXPECT_FALSE(renderer->IsVisible());
  eye->transform()->SetEulerAngles(Vector3::Zero());
  app.Step(0.02);
  camera->cullingMask = ~(1 << 3);
  thing->SetLayer(3);  // a layer the camera does not draw
  app.Step(0.02);
  thing->SetLayer(0);
  app.Step(0.02);
  thing->SetActive(false);  // out of the scene: invisible at once
  EXPECT_FALSE(renderer->IsVisible());
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false, true, false}));

  renderer->RemoveVisibilityListener(id);
  EXPECT_FALSE(renderer->HasVisibilityListeners());
  thing->SetActive(true);
  app.Step(0.02);
  EXPECT_EQ(heard.size(), 6u) << "nobody watches it any more";
}

}  // namespace
}  // namespace td
