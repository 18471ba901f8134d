// SPDX-License-Identifier: MIT
// The day cycles on a bare sun: how the sun turns, what it sets at each height, when the
// street lights and the shadows switch, and how a cycle without a sun behaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/Environment/DayTimeCycle.h"
#include "game/Environment/EmitRenderer.h"
#include "game/Environment/EnvironmentController.h"
#include "game/Environment/EnvironmentRegistration.h"

namespace game {
namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr float DEG = 3.14159265358979f / 180.0f;
const float NIGHT_ELEVATION = std::asin(-0.2f) / DEG;  // h = 0: -11.54 degrees

td::Gradient BlackToWhite() { return td::Gradient({{td::Color::Black(), 0}, {td::Color::White(), 1}}, {}); }

class DayCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEnvironment(app);
    app.MakeCurrent();
    sun = app.CreateGameObject("Sun")->AddComponent<td::Light>();
    sun->type = td::LightType::DIRECTIONAL;
    sun->transform()->SetEulerAngles(td::Vector3(30, 40, 0));
  }
  // The controller, set up by `configure` before it wakes (as a scene sets its fields).
  template <class F>
  EnvironmentController* Controller(F configure) {
    td::GameObject* go = app.CreateGameObject("Environment");
    go->SetActive(false);
    auto* c = go->AddComponent<EnvironmentController>();
    c->sun = sun;
    configure(*c);
    go->SetActive(true);
    return c;
  }
  EnvironmentController* Controller() {
    return Controller([](EnvironmentController&) {});
  }
  // Degrees above the horizon.
  float Elevation() const { return std::asin(EnvironmentController::SunDot(sun->transform()->GetForward())) / DEG; }
  // Holds the sun at an elevation and runs one frame that turns nothing.
  void HoldAt(float elevation) {
    sun->transform()->SetEulerAngles(td::Vector3(elevation, 40, 0));  // pitch = elevation
    td::Time::SetTimeScale(0);
    app.Step(FRAME);
  }

  td::Application app;
  td::Light* sun = nullptr;
};

// From noon the sun goes down at 3 degrees a second, passes the horizon at 30 s, turns at
// 6 degrees a second once h <= 0 (33.8 s), keeps its yaw, and stands still while paused.
TEST_F(DayCycle, SunTurnsAtDayThenNightSpeedFromNoon) {
  EnvironmentController* c = Controller();
  EXPECT_EQ(EnvironmentController::Instance(), c);
  app.Step(FRAME);
  EXPECT_NEAR(c->GetSunAngle(), 90, 3 * FRAME + 0.01) << "Start puts the sun at defaultPosition";
  EXPECT_NEAR(sun->transform()->GetEulerAngles().y, 40, 0.1);

  const double nightStart = (90 - NIGHT_ELEVATION) / 3.0;
  const struct {
    double at;
    float elevation;
  } table[] = {{10, 60}, {30, 0}, {nightStart, NIGHT_ELEVATION}, {40, NIGHT_ELEVATION - 6 * float(40 - nightStart)}};
  double now = FRAME;
  for (const auto& row : table) {
    app.RunFor(row.at - now, FRAME);
    now = row.at;
    EXPECT_NEAR(Elevation(), row.elevation, 0.15) << "at " << row.at << " s";
  }

  float before = Elevation();
  td::Time::SetTimeScale(1e-9f);
  app.RunFor(5, FRAME);
  EXPECT_NEAR(Elevation(), before, 1e-3) << "paused: the sun stands still";

  c->SetSunAngle(45);
  EXPECT_NEAR(c->GetSunAngle(), 45, 1e-3);
  EXPECT_NEAR(sun->transform()->GetEulerAngles().y, 40, 0.1);
}

// The default curves at a few heights (zero tangents: an ease between the end keys), in
// the normal and the underwater set; the gradients of the sun colour (also ambient and
// flare, whatever the set), fog and emission.
TEST_F(DayCycle, CurvesAndGradientsGiveTheirValuesByHeight) {
  auto* flare = sun->gameObject()->AddComponent<td::LensFlare>();
  auto windows = std::make_shared<td::Material>();
  td::GameObject* house = app.CreateGameObject("House");
  house->AddComponent<td::MeshRenderer>()->SetSharedMaterials({windows});
  house->AddComponent<EmitRenderer>()->useSharedMaterial = true;
  auto sky = std::make_shared<td::Material>();
  td::RenderSettings::Current().skybox = sky;
  EnvironmentController* c = Controller([](EnvironmentController& e) {
    e.sunColor = BlackToWhite();
    e.emissionGradient = BlackToWhite();
    e.underwaterSunColor = td::Gradient({{td::Color(0, 0, 1, 1), 0}, {td::Color(0, 0, 1, 1), 1}}, {});
    e.fogScale = 2;
  });
  ASSERT_EQ(c->emitMaterials.size(), 1u);
  app.Step(FRAME);

  const auto ease = [](float a, float b, float h) {
    h = std::clamp(h, 0.0f, 1.0f);
    return a + (b - a) * h * h * (3 - 2 * h);
  };
  const struct {
    float elevation;
    float h;
  } heights[] = {{90, 1}, {std::asin(0.4f) / DEG, 0.5f}, {0, 1.0f / 6}, {NIGHT_ELEVATION, 0}, {-60, -0.5551f}};
  td::RenderSettings& rs = td::RenderSettings::Current();
  for (bool underwater : {false, true}) {
    c->SetPlayerUnderwater(underwater);
    for (const auto& row : heights) {
      HoldAt(row.elevation);
      SCOPED_TRACE(testing::Message() << "elevation " << row.elevation << (underwater ? " underwater" : ""));
      EXPECT_NEAR(c->dot, row.h, 1e-3);
      EXPECT_NEAR(sun->intensity, underwater ? ease(0, 0.4f, row.h) : ease(0.2f, 1, row.h), 1e-3);
      EXPECT_NEAR(rs.reflectionIntensity, ease(0.1f, 1, row.h), 1e-3);
      EXPECT_NEAR(rs.fogDensity, 2 * (underwater ? ease(0.08f, 0.02f, row.h) : ease(0.008f, 0.004f, row.h)), 1e-4);
      EXPECT_NEAR(rs.ambientIntensity, ease(0.6f, 1, row.h), 1e-3);
      EXPECT_NEAR(sky->GetFloat("_AtmosphereThickness"), ease(0.4f, 0.87f, row.h), 1e-3);
      float grey = std::clamp(row.h, 0.0f, 1.0f);
      EXPECT_NEAR(sun->color.b, underwater ? 1 : grey, 1e-3);
      EXPECT_NEAR(sun->color.r, underwater ? 0 : grey, 1e-3);
      EXPECT_NEAR(flare->color.r, grey, 1e-3) << "the flare follows the normal gradient";
      EXPECT_NEAR(rs.ambientLight.r, grey, 1e-3);
      EXPECT_NEAR(windows->GetColor("_EmissionColor").g, grey, 1e-3);
    }
  }
}

// Over a whole day the street lights go on once (h < 0.3, 26.9 s) and off once (66.9 s),
// after the off raised when enabled; shadows are soft exactly while the sun is up.
TEST_F(DayCycle, StreetLightsSwitchOncePerCrossingAndShadowsAtTheHorizon) {
  std::vector<std::pair<bool, double>> lights;
  std::vector<std::pair<td::LightShadows, double>> shadows;
  EnvironmentController* c = Controller([&](EnvironmentController& e) {
    e.onLightsStateChanged.AddListener([&](bool on) { lights.emplace_back(on, td::Time::GetTimeAsDouble()); });
  });
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_FALSE(lights[0].first);
  EXPECT_FALSE(c->IsLightsEnabled());
  for (int i = 0; i < 95 * 60; ++i) {
    app.Step(FRAME);
    if (shadows.empty() || shadows.back().first != sun->shadows) shadows.emplace_back(sun->shadows, td::Time::GetTimeAsDouble());
  }
  ASSERT_EQ(lights.size(), 3u);
  EXPECT_TRUE(lights[1].first);
  EXPECT_NEAR(lights[1].second, 26.9, 0.1);
  EXPECT_FALSE(lights[2].first);
  EXPECT_NEAR(lights[2].second, 66.9, 0.1);

  ASSERT_EQ(shadows.size(), 3u);
  EXPECT_EQ(shadows[0].first, td::LightShadows::SOFT);
  EXPECT_EQ(shadows[1].first, td::LightShadows::NONE);
  EXPECT_NEAR(shadows[1].second, 30.0, 0.1);
  EXPECT_EQ(shadows[2].first, td::LightShadows::SOFT);
  EXPECT_NEAR(shadows[2].second, 60.0 + (-NIGHT_ELEVATION) / 3.0, 0.1);
}

TEST(EnvironmentFormatTime, WholeHoursAndMinutes) {
  const struct {
    float seconds;
    const char* text;
  } table[] = {{59, "00:00"},     {60, "00:01"}, {3600, "01:00"}, {3725, "01:02"}, {36000 * 10, "100:00"},
               {-5, "00:00"},     {std::numeric_limits<float>::quiet_NaN(), "00:00"},
               {std::numeric_limits<float>::infinity(), "00:00"}};
  for (const auto& row : table) EXPECT_EQ(EnvironmentController::FormatTime(row.seconds), row.text) << row.seconds;
}

// No sun: the error, the controller disables itself and frames go on without it. A
// destroyed controller is no longer the Instance; a destroyed emissive material is
// skipped; an emissive index outside the renderer gives no material.
TEST_F(DayCycle, MissingSunMaterialsAndInstanceAreHandled) {
  EnvironmentController* lost = Controller([](EnvironmentController& e) { e.sun = nullptr; });
  EXPECT_TRUE(app.GetLog().Contains("Sun variable is NULL!"));
  EXPECT_FALSE(lost->IsEnabled());
  app.RunFor(1, FRAME);
  EXPECT_EQ(lost->dot, 0);

  td::GameObject* lamp = app.CreateGameObject("Lamp");
  lamp->AddComponent<td::MeshRenderer>()->SetSharedMaterials({std::make_shared<td::Material>()});
  auto* outside = lamp->AddComponent<EmitRenderer>();
  outside->materialIndex = 1;
  EXPECT_EQ(outside->material(), nullptr);
  outside->materialIndex = 0;
  ASSERT_NE(outside->material(), nullptr);

  EnvironmentController* c = Controller();
  EXPECT_EQ(EnvironmentController::Instance(), c);
  ASSERT_EQ(c->emitMaterials.size(), 1u);
  td::Destroy(lamp);
  app.RunFor(1, FRAME);
  EXPECT_TRUE(c->emitMaterials[0].expired());

  td::Destroy(lost->gameObject());
  app.Step(FRAME);
  EXPECT_EQ(EnvironmentController::Instance(), c) << "an older controller going leaves the instance";
  td::Destroy(c->gameObject());
  app.Step(FRAME);
  EXPECT_EQ(EnvironmentController::Instance(), nullptr);
}

class SimpleCycle : public DayCycle {
 protected:
  DayTimeCycle* Cycle() {
    cycle = sun->gameObject()->AddComponent<DayTimeCycle>();
    app.Step(FRAME);
    return cycle;
  }
  DayTimeCycle* cycle = nullptr;
};

// The factors are clamped to 0..1 between their start point and noon; intensity, ambient,
// reflection, skybox, water, emission and projector colours follow them.
TEST_F(SimpleCycle, FactorsAreClampedAndDriveTheValues) {
  auto water = std::make_shared<td::Material>();
  td::GameObject* pool = app.CreateGameObject("Water");
  pool->AddComponent<td::MeshRenderer>()->SetSharedMaterial(water);
  auto projector = std::make_shared<td::Material>();
  auto sky = std::make_shared<td::Material>();
  td::RenderSettings::Current().skybox = sky;
  Cycle();
  cycle->waterRenderer = pool->GetComponent<td::MeshRenderer>();
  cycle->projectorMaterials = {projector};

  const struct {
    float elevation;
    float factor;
  } table[] = {{90, 1}, {std::asin(0.4f) / DEG, 0.5f}, {NIGHT_ELEVATION, 0}, {-80, 0}};
  td::RenderSettings& rs = td::RenderSettings::Current();
  for (const auto& row : table) {
    HoldAt(row.elevation);
    SCOPED_TRACE(testing::Message() << "elevation " << row.elevation);
    EXPECT_NEAR(sun->intensity, 3 * row.factor, 1e-3);
    EXPECT_NEAR(rs.ambientIntensity, row.factor, 1e-3);
    EXPECT_NEAR(rs.reflectionIntensity, row.factor, 1e-3);
    EXPECT_NEAR(sky->GetFloat("_AtmosphereThickness"), 0.87f + (0.4f - 0.87f) * row.factor, 1e-3);
    EXPECT_NEAR(water->GetColor("_color").b, row.factor, 1e-3);
    EXPECT_NEAR(projector->GetColor("_Color").r, 1 - row.factor, 1e-3);
  }
}

// Q slows the sun five times, E speeds it up five times, both together cancel; by night
// it turns twice as fast as by day.
TEST_F(SimpleCycle, SpeedKeysScaleTheTurn) {
  sun->transform()->SetEulerAngles(td::Vector3(60, 0, 0));
  Cycle();
  const struct {
    bool q, e;
    float degreesPerSecond;
  } table[] = {{false, false, 3}, {true, false, 0.6f}, {false, true, 15}, {true, true, 3}};
  td::Input& input = app.GetInput();
  for (const auto& row : table) {
    sun->transform()->SetEulerAngles(td::Vector3(60, 0, 0));
    if (row.q) input.PressKey(td::KeyCode::Q);
    if (row.e) input.PressKey(td::KeyCode::E);
    app.Step(FRAME);  // the keys are seen from this frame
    float from = Elevation();
    app.RunFor(1, FRAME);
    EXPECT_NEAR(from - Elevation(), row.degreesPerSecond, 0.05) << "Q " << row.q << " E " << row.e;
    input.ReleaseKey(td::KeyCode::Q);
    input.ReleaseKey(td::KeyCode::E);
    app.Step(FRAME);
  }
  sun->transform()->SetEulerAngles(td::Vector3(-40, 0, 0));  // 40 degrees below the horizon
  app.Step(FRAME);
  float from = Elevation();
  app.RunFor(1, FRAME);
  EXPECT_NEAR(std::abs(Elevation() - from), 6, 0.1);
}

TEST_F(SimpleCycle, WithoutALightItLogsAndStops) {
  auto* alone = app.CreateGameObject("NoLight")->AddComponent<DayTimeCycle>();
  app.RunFor(0.5, FRAME);
  EXPECT_TRUE(app.GetLog().Contains("Sun variable is NULL!"));
  EXPECT_FALSE(alone->IsEnabled());
}

}  // namespace
}  // namespace game
