// SPDX-License-Identifier: MIT
// How the software front end lights the world: what a player sees of the sun's colour, the
// fog, a lamp that is on, a glowing material and the decals painted on a body.
#include <gtest/gtest.h>

#include <memory>

#include "app/draw/SoftwareFrontEnd.h"
#include "app/draw/WorldPainter.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace td {
namespace {

// A square of side 2 facing the camera (which looks along +z), texture coordinates 0..1.
std::shared_ptr<Mesh> Square() {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

// The scene of every case: a camera at the origin looking along +z into a black sky, no
// ambient light, no sun unless a case adds one.
struct World {
  Application app;
  draw::SoftwareFrontEnd* front = nullptr;

  World() {
    GameObject* eye = app.CreateGameObject("Camera");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SOLID_COLOR;
    camera->backgroundColor = Color::Black();
    RenderSettings::Of(app).ambientLight = Color::Black();
    auto owned = std::make_unique<draw::SoftwareFrontEnd>(app);
    front = owned.get();
    app.SetFrontEnd(std::move(owned));
  }
  std::shared_ptr<Material> Panel(const char* name, Vector3 at, float scale = 1) {
    GameObject* go = app.CreateGameObject(name);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale({scale, scale, scale});
    go->AddComponent<MeshFilter>()->SetSharedMesh(Square());
    auto material = std::make_shared<Material>(nullptr, name);
    material->SetMainColor(Color::White());
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return material;
  }
  Light* Sun(Color colour) {
    auto* sun = app.CreateGameObject("Sun")->AddComponent<Light>();
    sun->type = LightType::DIRECTIONAL;
    sun->color = colour;
    return sun;  // facing +z: it lights the faces the camera sees
  }
  Color32 Frame(Vector3 at) {
    app.Step(0.02f);
    const Vector3 s = Camera::Main()->WorldToScreenPoint(at);
    return front->Picture().At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
};

TEST(LitWorld, TheSunsColourReachesTheFacesItLights) {
  const struct {
    const char* name;
    Color sun;
  } cases[] = {{"red", {1, 0, 0, 1}}, {"green", {0, 1, 0, 1}}, {"orange", {1, 0.5f, 0, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.Panel("Wall", {0, 0, 6});
    Light* sun = w.Sun(c.sun);
    const Color32 lit = w.Frame({0, 0, 6});
    EXPECT_EQ(lit, ToColor32(Color(c.sun.r * draw::SUN_SHARE, c.sun.g * draw::SUN_SHARE, 0, 1)));
    // Turned away, the sun leaves the face in the dark (there is no ambient light).
    sun->transform()->SetEulerAngles({0, 180, 0});
    EXPECT_EQ(w.Frame({0, 0, 6}), Color32(0, 0, 0, 255));
  }
}

TEST(LitWorld, FogDarkensDistantFacesTowardsItsColour) {
  World w;
  RenderSettings& settings = RenderSettings::Of(w.app);
  settings.ambientLight = Color::White();
  settings.fog = true;
  settings.fogMode = FogMode::LINEAR;
  settings.fogStartDistance = 0;
  settings.fogEndDistance = 100;
  settings.fogColor = Color::Black();
  // The far panel is as large on the screen as the near one.
  w.Panel("Near", {-1.5f, 0, 5});
  w.Panel("Far", {15, 0, 50}, 10);
  const Color32 near = w.Frame({-1.5f, 0, 5}), far = w.Frame({15, 0, 50});
  EXPECT_GT(near.r, 100);
  EXPECT_LT(far.r, near.r * 0.7f);
  EXPECT_GT(far.r, 0) << "half way to the fog's end, not all fog";
  settings.fog = false;
  EXPECT_EQ(w.Frame({15, 0, 50}), w.Frame({-1.5f, 0, 5})) << "without fog, distance changes nothing";
}

TEST(LitWorld, ALampThatIsOnGlowsAndLightsWhatIsNearIt) {
  World w;
  auto wall = w.Panel("Wall", {0, 0, 8}, 3);
  auto* lamp = w.app.CreateGameObject("Lamp")->AddComponent<Light>();
  lamp->transform()->SetPosition({2, 0, 6});
  lamp->color = Color(1, 0.9f, 0.6f, 1);
  lamp->range = 6;
  lamp->SetEnabled(false);
  EXPECT_EQ(w.Frame({2, 0, 6}), Color32(0, 0, 0, 255)) << "off: nothing to see in the dark";
  EXPECT_EQ(w.Frame({-1, 0, 8}), Color32(0, 0, 0, 255));
  lamp->SetEnabled(true);
  const Color32 glow = w.Frame({2, 0, 6});
  EXPECT_GT(std::min({glow.r, glow.g, glow.b}), 200) << "the bulb glows";
  const Color32 pool = w.Frame({-1, 0, 8});
  EXPECT_GT(pool.r, 20) << "and lights the wall beside it";
  // A glowing material shows in the dark by itself, lamp or no lamp.
  lamp->SetEnabled(false);
  wall->SetMainColor(Color::Black());
  wall->SetColor(draw::EMISSION_PROPERTY, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(w.Frame({-1, 0, 8}), Color32(255, 128, 0, 255));
}

TEST(LitWorld, PaintedDecalsShowOverThePaintByTheirAlpha) {
  World w;
  RenderSettings::Of(w.app).ambientLight = Color::White();
  auto body = w.Panel("Body", {0, 0, 5});
  body->SetMainColor(Color(0, 0, 1, 1));
  // Left half unpainted (transparent), right half a red decal.
  auto decals = std::make_shared<Texture2D>(2, 1);
  decals->SetPixel32(1, 0, Color32(255, 0, 0, 255));
  body->SetTexture(draw::DECAL_PROPERTY, decals);
  const Color32 paint = w.Frame({-0.5f, 0, 5}), decal = w.Frame({0.5f, 0, 5});
  EXPECT_EQ(paint, ToColor32(Color(0, 0, draw::AMBIENT_SHARE, 1)));
  EXPECT_EQ(decal, ToColor32(Color(draw::AMBIENT_SHARE, 0, 0, 1)));
}

}  // namespace
}  // namespace td
