// SPDX-License-Identifier: MIT
// Camera components: conversions with the transform's pose, the main camera, culling.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/MathMatchers.h"

namespace td {
namespace {

using test::Near;

Camera* AddCamera(Application& app, const char* name, const char* tag = "MainCamera") {
  GameObject* go = app.CreateGameObject(name);
  go->SetTag(tag);
  return go->AddComponent<Camera>();
}

TEST(Camera, ConvertsWithItsTransformsPoseAndTheScreenSize) {
  ApplicationOptions options;
  options.screenWidth = 800;
  options.screenHeight = 600;
  Application app(options);
  GameObject* rig = app.CreateGameObject("Rig");
  rig->transform()->SetPosition({100, 0, 0});
  rig->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // the rig looks along +x
  Camera* camera = AddCamera(app, "Camera");
  camera->transform()->SetParent(rig->transform(), false);
  camera->transform()->SetLocalPosition({0, 2, 0});
  camera->transform()->SetLocalScale({3, 3, 3});  // scale does not change the view

  EXPECT_TRUE(Near(camera->WorldToScreenPoint({110, 2, 0}), {400, 300, 10}, 1e-3f)) << "straight ahead";
  // Round trips through screen and viewport points from a turned pose.
  camera->transform()->SetLocalRotation(Quaternion::Euler(15, -20, 0));
  for (Vector3 world : {Vector3{120, 5, -3}, Vector3{95, -1, 12}, Vector3{140, 30, 8}}) {
    Vector3 screen = camera->WorldToScreenPoint(world);
    EXPECT_TRUE(Near(camera->ScreenToWorldPoint(screen), world, 2e-3f)) << "screen round trip";
    EXPECT_TRUE(Near(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world, 2e-3f)) << "viewport";
  }
  // The ray through a point's screen image passes through the point.
  Vector3 target{120, 5, -3};
  Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(target));
  Vector3 toTarget = (target - ray.origin).Normalized();
  EXPECT_TRUE(Near(toTarget, ray.direction, 1e-4f)) << "ray";

  // A target texture gives the picture its size.
  EXPECT_EQ(camera->PixelWidth(), 800);
  camera->targetTexture = std::make_shared<RenderTexture>(256, 128);
  EXPECT_EQ(camera->PixelWidth(), 256);
  EXPECT_EQ(camera->PixelHeight(), 128);
  EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
  app.SetScreenSize(640, 480);
  camera->targetTexture.reset();
  EXPECT_EQ(camera->PixelHeight(), 480);
}

TEST(Camera, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  Application app;
  EXPECT_EQ(Camera::Main(app), nullptr);
  Camera* untagged = AddCamera(app, "Map", "Untagged");
  Camera* first = AddCamera(app, "First");
  Camera* second = AddCamera(app, "Second");
  EXPECT_EQ(Camera::Main(app), first);
  EXPECT_EQ(Camera::AllCameras(app), (std::vector<Camera*>{untagged, first, second}));

  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(app), second);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::Main(app), first);  // creation order, not enabling order
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(app), second);
  first->gameObject()->SetActive(true);
  first->gameObject()->SetTag("Untagged");  // tags are read when asked
  EXPECT_EQ(Camera::Main(app), second);
  first->gameObject()->SetTag("MainCamera");

  app.Destroy(first->gameObject());
  EXPECT_EQ(Camera::Main(app), second);  // gone from the moment it is destroyed
  app.Step(0.02);
  EXPECT_EQ(Camera::Main(app), second);
  EXPECT_EQ(Camera::AllCameras(app).size(), 2u);

  // Per application, and found while a scene is still being built.
  Application other;
  Camera* seenInBuild = nullptr;
  other.AddScene(0, "Level", [&](Application& a) {
    AddCamera(a, "LevelCamera");
    seenInBuild = Camera::Main(a);
  });
  other.LoadSceneNow(0);
  ASSERT_NE(seenInBuild, nullptr);
  EXPECT_EQ(seenInBuild->GetName(), "LevelCamera");
  EXPECT_EQ(Camera::Main(other), seenInBuild);
  EXPECT_EQ(Camera::Main(app), second);
}

TEST(Camera, LayerCullDistancesAndTheCullingMask) {
  Application app;
  Camera* camera = AddCamera(app, "Camera");
  camera->farClipPlane = 300;
  std::array<float, Camera::LAYER_COUNT> distances{};
  distances[8] = 50;      // props
  distances[9] = 1000;    // beyond the far plane: the far plane wins
  distances[10] = -5;     // stored as 0: the far plane
  distances[11] = NAN;
  ASSERT_TRUE(camera->SetLayerCullDistances(distances));
  EXPECT_EQ(camera->GetLayerCullDistances()[8], 50);
  EXPECT_EQ(camera->GetLayerCullDistances()[10], 0);
  EXPECT_EQ(camera->GetLayerCullDistances()[11], 0);

  struct Case {
    int layer;
    Vector3 point;
    bool spherical;
    bool culled;
  };
  const Case cases[] = {
      {8, {0, 0, 49}, false, false},  {8, {0, 0, 51}, false, true},
      {8, {40, 0, 40}, false, false},  // 40 deep, 56.6 away: only depth counts
      {8, {40, 0, 40}, true, true},    // spherical: the straight-line distance counts
      {0, {0, 0, 299}, false, false}, {0, {0, 0, 301}, false, true},  // no distance: far plane
      {9, {0, 0, 301}, false, true},   {10, {0, 0, 299}, false, false},
      {11, {0, 0, 299}, false, false}, {32, {0, 0, 1}, false, true}, {-1, {0, 0, 1}, false, true},
  };
  for (const Case& c : cases) {
    camera->layerCullSpherical = c.spherical;
    EXPECT_EQ(camera->IsCulled(c.point, c.layer), c.culled)
        << "layer " << c.layer << " z " << c.point.z << " spherical " << c.spherical;
  }
  EXPECT_EQ(camera->CullDistanceOf(9), 300);

  // The mask leaves out whole layers, at any distance.
  camera->cullingMask = ~(1 << 8);
  EXPECT_TRUE(camera->IsCulled({0, 0, 1}, 8));
  EXPECT_FALSE(camera->IsCulled({0, 0, 1}, 7));

  // The distances follow the camera's pose.
  camera->transform()->SetPosition({0, 0, 100});
  camera->cullingMask = -1;
  camera->layerCullSpherical = false;
  EXPECT_FALSE(camera->IsCulled({0, 0, 149}, 8));

  // A list of another length is refused and changes nothing.
  std::vector<float> shortList(8, 5.0f);
  EXPECT_FALSE(camera->SetLayerCullDistances(shortList));
  EXPECT_TRUE(app.GetLog().Contains("layer cull distances need 32 values, got 8"));
  EXPECT_EQ(camera->GetLayerCullDistances()[8], 50);
}

}  // namespace
}  // namespace td
