// SPDX-License-Identifier: MIT
// The town's self-running props on bare objects: their timing and what they leave behind
// when switched, and the music player across scene loads.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Environment/AmbientLamps.h"
#include "game/Environment/AnimatorDrivers.h"
#include "game/Environment/EnvironmentRegistration.h"
#include "game/Environment/LayerCullDistances.h"
#include "game/Environment/MovingTexture.h"
#include "game/Environment/ReflectionManager.h"
#include "game/Environment/StaticSoundManager.h"
#include "game/Environment/SwitchedMaterials.h"
#include "game/Environment/TVImageChanger.h"

namespace game {
namespace {

// Drives environment components on hand-built objects, advancing one application frame by frame
// and reading back public fields, renderer state and logged text. Each test builds its objects,
// sets fields while the object is inactive where waking depends on them, then steps the clock and
// compares the result with times worked out from the configured durations. Tolerances are given in
// frames or small margins because a component can only react on a frame boundary. The music tests
// share the same setup and add a list of clips, since their manager is reached through a static
// Instance that has to be followed across objects and scenes.
constexpr double FRAME = 1.0 / 60.0;

// GoogleTest constructs a new fixture for each TEST_F, so clock, log, prefabs and objects start
// fresh every time. The raw pointers the tests hold refer to objects living in app and must not be
// used after those objects are destroyed.
class AmbientProps : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEnvironment(app);
    app.MakeCurrent();
  }
  // An object whose component is configured before it wakes, as a scene sets it up.
  template <class T, class F>
  T* Make(const std::string& name, F configure) {
    td::GameObject* go = app.CreateGameObject(name);
    // AddComponent on an active object would wake the component with empty fields. Keeping the
    // object inactive until configure has run means that waking sees the final values, and
    // SetActive(true) has done the enabling work by the time Make returns.
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    configure(*c);
    go->SetActive(true);
    return c;
  }
  static std::shared_ptr<td::Sprite> Picture() {
    // Every call builds a separate sprite, so comparing pointers is enough to tell pictures apart
    // although their textures are alike.
    return td::Sprite::FromTexture(std::make_shared<td::Texture2D>(4, 4));
  }

  td::Application app;
};

// ---------------------------------------------------------------- picture screens

// Hold 1 s, fade out 0.5 s, the next picture fades in 0.5 s; never the same picture twice
// in a row.
TEST_F(AmbientProps, ScreenCyclesStagesAndNeverRepeatsAPicture) {
  td::GameObject* screen = app.CreateGameObject("Screen");
  auto* image = screen->AddComponent<td::Image>();
  auto* group = screen->AddComponent<td::CanvasGroup>();
  std::vector<std::shared_ptr<td::Sprite>> pictures = {Picture(), Picture(), Picture()};
  auto* tv = Make<TVImageChanger>("TV", [&](TVImageChanger& t) {
    t.televisors.push_back({image, group});
    t.sprites = pictures;
  });
  using Stage = TVImageChanger::TVStage;
  app.Step(FRAME);
  EXPECT_EQ(image->sprite, pictures[0]);
  EXPECT_EQ(tv->stage, Stage::HOLD);

  // Times are absolute, within a cycle of hold 0 to 1, fade out 1 to 1.5, fade in 1.5 to 2, hold 2
  // to 3. Every row lies 0.1 s, or six frames, from a boundary, so a stage that ends a frame late
  // still matches.
  const struct {
    double at;
    Stage stage;
  } table[] = {{0.9, Stage::HOLD},    {1.1, Stage::FADE_OUT}, {1.4, Stage::FADE_OUT}, {1.6, Stage::FADE_IN},
               {1.9, Stage::FADE_IN}, {2.1, Stage::HOLD},     {2.9, Stage::HOLD},     {3.1, Stage::FADE_OUT}};
  // One frame has already run, so the first row advances by 0.9 - 1/60 s and later rows by the
  // difference to the row before.
  double now = FRAME;
  for (const auto& row : table) {
    app.RunFor(row.at - now, FRAME);
    now = row.at;
    EXPECT_EQ(tv->stage, row.stage) << "at " << row.at;
    if (row.at == 1.4) {
      // At 1.4 s this expects 1 - 2 * (0.4 - 0.0167), about 0.23. The fade moves 0.033 a frame, so
      // the tolerance allows one and a half frames.
      EXPECT_NEAR(group->GetAlpha(), 1 - 2 * (1.4 - 1 - FRAME), 0.05) << "fading out at 2 a second since 1 s";
    }
    if (row.at == 1.6) {
      EXPECT_NE(image->sprite, pictures[0]);
    }
  }

  int last = tv->spriteNumber;
  std::set<int> seen = {0, last};
  // A cycle lasts 1 + 0.5 + 0.5 = 2 s, so each pass spans one picture change and compares
  // neighbouring choices. The set begins with the first picture and the one chosen during the
  // table; reaching size 3 shows that no index is left out.
  for (int cycle = 0; cycle < 30; ++cycle) {
    app.RunFor(2, FRAME);
    EXPECT_NE(tv->spriteNumber, last);
    last = tv->spriteNumber;
    seen.insert(last);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(AmbientProps, ScreenWithFewerThanTwoPicturesKeepsItsPicture) {
  // With no picture or just one there is no different one to change to. Five seconds cover more
  // than two full cycles, so a change would have had time to happen, and index 0 must stay even
  // when the list is empty.
  for (int count : {0, 1}) {
    td::GameObject* screen = app.CreateGameObject("Screen" + std::to_string(count));
    auto* image = screen->AddComponent<td::Image>();
    std::vector<std::shared_ptr<td::Sprite>> pictures;
    if (count) pictures.push_back(Picture());
    auto* tv = Make<TVImageChanger>("TV", [&](TVImageChanger& t) {
      t.televisors.push_back({image, screen->AddComponent<td::CanvasGroup>()});
      t.sprites = pictures;
    });
    app.RunFor(5, FRAME);
    EXPECT_EQ(tv->spriteNumber, 0);
    EXPECT_EQ(image->sprite, count ? pictures[0] : nullptr);
  }
}

// ---------------------------------------------------------------- lamps

TEST_F(AmbientProps, BlinkerTogglesEveryPeriodAndIsOffWhenDisabled) {
  td::GameObject* go = app.CreateGameObject("Blinker");
  auto* light = go->AddComponent<td::Light>();
  go->SetActive(false);
  auto* blinker = go->AddComponent<LightBlinker>();
  blinker->duration = 0.5f;
  go->SetActive(true);
  // Waking the blinker puts the light out, so the first toggle turns it on.
  EXPECT_FALSE(light->IsEnabled());
  std::vector<double> toggles;
  bool was = light->IsEnabled();
  for (int i = 0; i < 150; ++i) {
    app.Step(FRAME);
    if (light->IsEnabled() != was) toggles.push_back(td::Time::GetTimeAsDouble());
    was = light->IsEnabled();
  }
  // 150 frames are 2.5 s, with toggles near 0.5, 1, 1.5 and 2 s; the fifth does not fall inside
  // the loop. The 0.05 s tolerance below is three frames.
  ASSERT_EQ(toggles.size(), 4u);
  for (size_t i = 0; i < toggles.size(); ++i) EXPECT_NEAR(toggles[i], 0.5 * double(i + 1), 0.05);
  // Four toggles from off leave the light off again. It is lit by hand here so that the next check
  // proves that disabling the blinker switches it off.
  light->SetEnabled(true);
  blinker->SetEnabled(false);
  EXPECT_FALSE(light->IsEnabled());
  app.RunFor(2, FRAME);
  EXPECT_FALSE(light->IsEnabled()) << "no toggling while disabled";
}

// Off, on, off for at most 0.2 s each, then on for 1 to 5 s, over and over.
TEST_F(AmbientProps, BrokenLampFlickersWithinItsBounds) {
  td::GameObject* lamp = app.CreateGameObject("Lamp");
  td::GameObject* bulb = app.CreateGameObject("Bulb", lamp->transform());
  lamp->AddComponent<BrokenLamp>();
  std::vector<std::pair<bool, double>> spans;  // state and how long it lasted
  // Starting from true makes the first recorded change the bulb's first switch-off, which fixes
  // the order of all later spans.
  bool lit = true;
  double since = 0;
  for (int i = 0; i < 60 * 60; ++i) {
    app.Step(FRAME);
    if (bulb->IsActiveSelf() != lit) {
      double now = td::Time::GetTimeAsDouble();
      spans.emplace_back(lit, now - since);
      since = now;
      lit = bulb->IsActiveSelf();
    }
  }
  // More than 12 spans means the start plus at least three full rounds of four. The slowest round
  // takes about 0.6 + 5 s, so the 60 s simulated leave ample room.
  ASSERT_GT(spans.size(), 12u);
  // spans[0] is the start before the first switch-off; then off, on, off, long on, ...
  for (size_t i = 1; i < spans.size(); ++i) {
    // Span 1 is phase 0 (off), span 2 phase 1 (short on), span 3 phase 2 (off) and span 4 phase 3
    // (long on), so odd phases are lit. The bounds are widened by a frame or two because changes
    // are noticed only once per frame.
    size_t phase = (i - 1) % 4;
    EXPECT_EQ(spans[i].first, phase % 2 == 1) << i;
    if (phase == 3) {
      EXPECT_GE(spans[i].second, 1 - FRAME) << i;
      EXPECT_LE(spans[i].second, 5 + 2 * FRAME) << i;
    } else {
      EXPECT_LE(spans[i].second, 0.2 + 2 * FRAME) << i;
    }
  }
}

// ---------------------------------------------------------------- textures and materials

TEST_F(AmbientProps, TextureScrollsWithGameTimeWhileItsRendererIsEnabled) {
  td::GameObject* go = app.CreateGameObject("Conveyor");
  auto* renderer = go->AddComponent<td::MeshRenderer>();
  renderer->SetSharedMaterial(std::make_shared<td::Material>());
  go->AddComponent<MovingTexture>();
  app.RunFor(1.5, FRAME);
  double t = td::Time::GetTimeAsDouble();
  // No speed is set, so 0.5 is the component's default. Near 1.5 s the offset is about -0.75; fmod
  // keeps the sign of its first argument, so scrolling forward gives offsets between -1 and 0.
  EXPECT_NEAR(renderer->GetMaterial()->GetMainTextureOffset().y, std::fmod(-t * 0.5, 1.0), 1e-4);
  EXPECT_EQ(renderer->GetMaterial()->GetMainTextureOffset().x, 0);
  renderer->SetEnabled(false);
  float held = renderer->GetMaterial()->GetMainTextureOffset().y;
  app.RunFor(0.5, FRAME);
  EXPECT_EQ(renderer->GetMaterial()->GetMainTextureOffset().y, held);

  const struct {
    double time;
    float speed, offset;
  } table[] = {{0, 0.5f, 0}, {1, 0.5f, -0.5f}, {3, 0.5f, -0.5f}, {1e7 + 0.25, 1, -0.25f}, {2, -0.25f, 0.5f}};
  for (const auto& row : table) EXPECT_NEAR(MovingTexture::OffsetAt(row.time, row.speed), row.offset, 1e-4);
}

// Enabled: the switched look; disabled: the original, also for emission colours that were
// set before the first enable.
TEST_F(AmbientProps, SwitchedMaterialsRestoreTheOriginalsWhenDisabled) {
  auto sign = std::make_shared<td::Material>();
  sign->SetColor(DynamicMaterials::EMISSION, td::Color(0.2f, 0.2f, 0.2f, 1));
  auto* glow = Make<DynamicMaterials>("Sign", [&](DynamicMaterials& d) {
    // The second colour is black, yet disabling must bring back the 0.2 grey the material had
    // before, so the check after it tells a remembered colour from a configured one.
    d.dynamicMaterials.push_back({sign, {td::Color(1, 0, 0, 1), td::Color::Black()}});
    // An entry without a material has to be passed over both when enabling and when disabling.
    d.dynamicMaterials.push_back({nullptr, {}});
  });
  EXPECT_EQ(sign->GetColor(DynamicMaterials::EMISSION), td::Color(1, 0, 0, 1));
  glow->SetEnabled(false);
  EXPECT_EQ(sign->GetColor(DynamicMaterials::EMISSION), td::Color(0.2f, 0.2f, 0.2f, 1));

  td::GameObject* shop = app.CreateGameObject("Shop");
  auto* renderer = shop->AddComponent<td::MeshRenderer>();
  auto plain = std::make_shared<td::Material>(), lit = std::make_shared<td::Material>();
  renderer->SetSharedMaterials({plain, std::make_shared<td::Material>()});
  auto* swap = Make<DynamicMaterial>("Swap", [&](DynamicMaterial& d) {
    d.meshRenderer = renderer;
    d.activeMaterial = lit;
    d.defaultMaterial = plain;
  });
  EXPECT_EQ(renderer->GetSharedMaterial(), lit);
  swap->SetEnabled(false);
  EXPECT_EQ(renderer->GetSharedMaterial(), plain);

  // The index outside the two slots goes first, while slot 1 has no "_Glow" and reads as clear. In
  // the other order the black left by disabling would still be on the shared material. Here
  // disabling writes the configured colour, not a remembered one.
  for (int index : {5, 1}) {
    auto* colors = Make<DynamicShaderColors>("Colors", [&](DynamicShaderColors& d) {
      d.renderer = renderer;
      d.materialIndex = index;
      d.colors = {{"_Glow", td::Color::Black(), td::Color(0, 1, 0, 1)}};
    });
    auto slot = renderer->GetSharedMaterialAt(1);
    EXPECT_EQ(slot->GetColor("_Glow"), index == 1 ? td::Color(0, 1, 0, 1) : td::Color(0, 0, 0, 0)) << index;
    colors->SetEnabled(false);
    EXPECT_EQ(slot->GetColor("_Glow"), index == 1 ? td::Color::Black() : td::Color(0, 0, 0, 0)) << index;
  }
}

TEST_F(AmbientProps, LayerDistancesLaterEntriesWin) {
  td::GameObject* go = app.CreateGameObject("Camera");
  auto* camera = go->AddComponent<td::Camera>();
  std::array<float, td::Camera::LAYER_COUNT> start{};
  start[7] = 42;
  camera->SetLayerCullDistances(start);
  go->SetActive(false);
  auto* layers = go->AddComponent<LayerCullDistances>();
  // Layer 4 is in both masks and ends at 40, the later value. Bit 31 is the sign bit of a 32-bit
  // int, so the mask is negative and the top layer must still be found.
  layers->layerDistances = {{"props", (1 << 3) | (1 << 4), 100}, {"small", (1 << 4) | (1 << 31), 40}};
  go->SetActive(true);
  auto d = camera->GetLayerCullDistances();
  EXPECT_EQ(d[3], 100);
  EXPECT_EQ(d[4], 40);
  EXPECT_EQ(d[31], 40);
  EXPECT_EQ(d[7], 42) << "layers no entry names keep the camera's distance";
  EXPECT_EQ(d[0], 0);
}

// The reflection copy goes under the given object, keeping its local placement; nothing
// is made without an object or a prefab, and an unknown prefab is logged.
TEST_F(AmbientProps, ReflectionIsAttachedUnderTheGivenObject) {
  app.GetPrefabs().Register("TunnelReflection", [](td::GameObject& root) {
    root.transform()->SetLocalPosition({0, 2, 0});
  });
  auto* manager = app.CreateGameObject("Reflections")->AddComponent<ReflectionManager>();
  td::GameObject* car = app.CreateGameObject("Car");
  car->transform()->SetPosition({5, 0, 0});
  // Three cases return null: no prefab name, no object, and a name that was never registered. The
  // last is also checked for a log entry naming the prefab.
  EXPECT_EQ(manager->ApplyReflection(car), nullptr) << "no prefab set";
  manager->sceneReflectionPrefab = "TunnelReflection";
  EXPECT_EQ(manager->ApplyReflection(nullptr), nullptr);
  td::GameObject* copy = manager->ApplyReflection(car);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->GetParent(), car->transform());
  EXPECT_NEAR(copy->transform()->GetLocalPosition().y, 2, 1e-4);
  manager->sceneReflectionPrefab = "Missing";
  EXPECT_EQ(manager->ApplyReflection(car), nullptr);
  EXPECT_TRUE(app.GetLog().Contains("Missing"));
}

// ---------------------------------------------------------------- animators

TEST_F(AmbientProps, AnimatorDriversSetParametersByName) {
  td::GameObject* walker = app.CreateGameObject("Walker");
  auto* animator = walker->AddComponent<td::animator::Animator>();
  walker->SetActive(false);
  auto* idle = walker->AddComponent<RandomIdleAnimationController>();
  idle->duration = 1;
  // The limit is exclusive: 3 allows states 0, 1 and 2.
  idle->maxStates = 3;
  auto* stages = walker->AddComponent<AnimatorController>();
  walker->SetActive(true);

  // One switch a second (each wait ends on the first frame past it), to states 0..2.
  std::vector<double> switches;
  std::set<int> states;
  for (int i = 0; i < 40 * 60; ++i) {
    // Counting writes instead of comparing values also catches a switch that picks the same state
    // again.
    int before = animator->IntegerWrites();
    app.Step(FRAME);
    if (animator->IntegerWrites() != before) {
      switches.push_back(td::Time::GetTimeAsDouble());
      states.insert(animator->GetInteger("state"));
    }
  }
  ASSERT_GE(switches.size(), 36u);
  EXPECT_NEAR(switches[0], 1, 2 * FRAME);
  // A wait may last from 1 s to 1 s plus two frames, hence a centre of 1 + FRAME with one frame
  // either way. At 62 frames a wait, 2400 frames still give over 36 switches.
  for (size_t i = 1; i < switches.size(); ++i) EXPECT_NEAR(switches[i] - switches[i - 1], 1 + FRAME, FRAME + 1e-6);
  EXPECT_EQ(states, (std::set<int>{0, 1, 2}));
  idle->SetEnabled(false);
  int writes = animator->IntegerWrites();
  app.RunFor(3, FRAME);
  EXPECT_EQ(animator->IntegerWrites(), writes) << "paused while disabled";
  idle->SetEnabled(true);
  // 1.1 s has room for one wait of 1 s but not for two.
  app.RunFor(1.1, FRAME);
  EXPECT_EQ(animator->IntegerWrites(), writes + 1) << "and on again when enabled";

  stages->SetStage(4);
  EXPECT_EQ(animator->GetInteger("stage"), 4);
  stages->InvokeTrigger("wave");
  EXPECT_TRUE(animator->IsTriggerSet("wave"));

  td::GameObject* path = app.CreateGameObject("Path");
  for (int i = 0; i < 3; ++i) app.CreateGameObject("P", path->transform())->transform()->SetPosition({10.0f * i, 0, 0});
  // Waypoints lie at x = 0, 10 and 20. The walker sleeps again so that the mover has its path and
  // speed before it wakes.
  walker->SetActive(false);
  auto* mover = walker->AddComponent<AnimatorSplineMove>();
  mover->pathContainer = path->transform();
  mover->speed = 2;
  walker->SetActive(true);
  app.Step(FRAME);
  EXPECT_EQ(animator->GetFloat("speed"), 2);
  mover->ChangeSpeed(4);
  EXPECT_EQ(animator->GetFloat("speed"), 4);
  app.RunFor(2, FRAME);
  // About 8 units are covered, still on the straight first segment, so distance is simply speed
  // times time. The one frame run at speed 2 shifts this by about 0.03, well inside the tolerance.
  EXPECT_NEAR(walker->transform()->GetPosition().x, 4 * (2 + FRAME), 0.2);
}

// ---------------------------------------------------------------- music

class Music : public AmbientProps {
 protected:
  void SetUp() override {
    // This override hides the base SetUp, so without the explicit call the components would not be
    // registered nor the application made current.
    AmbientProps::SetUp();
    for (int i = 0; i < 3; ++i) tracks.push_back(td::AudioClip::Create("Track" + std::to_string(i), 2));
  }
  // The name override is an ordinary identifier in this position. The flags choose what happens
  // when another manager is already running: override hands over the list, replace takes its
  // place.
  StaticSoundManager* Manager(std::vector<std::shared_ptr<const td::AudioClip>> list, bool override = false,
                              bool replace = false) {
    return Make<StaticSoundManager>("Music", [&](StaticSoundManager& m) {
      m.musicLoop = std::move(list);
      m.overrideLoop = override;
      m.destroyInstance = replace;
    });
  }
  static std::string Clip(StaticSoundManager* m) {
    auto* s = m->Audio();
    return s->GetClip() ? s->GetClip()->name : "";
  }
  std::vector<std::shared_ptr<const td::AudioClip>> tracks;
};

TEST_F(Music, OneTrackRepeatsAnEmptyListStartsNothing) {
  StaticSoundManager* m = Manager({tracks[0]});
  EXPECT_EQ(StaticSoundManager::Instance(), m);
  app.RunFor(5, FRAME);
  EXPECT_TRUE(m->Audio()->IsPlaying());
  EXPECT_EQ(Clip(m), "Track0");
  m->Stop();
  app.Step(FRAME);
  // A silent source makes the manager advance on the next frame; with one entry the index comes
  // round to 0 again.
  EXPECT_TRUE(m->Audio()->IsPlaying()) << "stopped: the next entry, the same track";
  EXPECT_EQ(m->currentSoundIndex, 0);

  td::Destroy(m->gameObject());
  // Destruction takes effect during a step. Without it the next manager would wake while the old
  // one is still the Instance.
  app.Step(FRAME);
  EXPECT_EQ(StaticSoundManager::Instance(), nullptr);
  StaticSoundManager* silent = Manager({});
  app.RunFor(1, FRAME);
  EXPECT_FALSE(silent->Audio()->IsPlaying());
  // With no entries there is nothing to wrap the index around, so both calls must leave it at -1.
  silent->PlayNext();
  silent->PlayCurrent();
  EXPECT_EQ(silent->currentSoundIndex, -1);
  EXPECT_FALSE(silent->Audio()->IsPlaying());
}

// The running manager survives a scene load; a later one with overrideLoop hands over its
// list and goes; the running clip plays on until it stops, then index 1 of the new list.
// A shorter list handed over never reads past its end.
TEST_F(Music, LaterManagersHandOverOrReplaceTheRunningOne) {
  StaticSoundManager* running = nullptr;
  app.AddScene(0, "A", [&](td::Application&) { running = Manager({tracks[0], tracks[1], tracks[2]}); });
  app.AddScene(1, "B", [&](td::Application&) { Manager({tracks[2], tracks[1]}, true); });
  app.LoadSceneNow(0);
  app.RunFor(0.5, FRAME);
  running->PlayNext();
  running->PlayNext();
  EXPECT_EQ(running->currentSoundIndex, 2);
  app.LoadSceneNow(1);
  app.RunFor(0.5, FRAME);
  EXPECT_EQ(StaticSoundManager::Instance(), running);
  EXPECT_EQ(app.FindObjectsOfType<StaticSoundManager>().size(), 1u);
  EXPECT_EQ(running->musicLoop.size(), 2u);
  // The index restarts for the new list while the source keeps its clip.
  EXPECT_EQ(running->currentSoundIndex, 0);
  EXPECT_EQ(Clip(running), "Track2") << "the clip that played goes on";
  // A paused source counts as not playing, so the next frame moves on to index 1.
  running->Pause();
  app.Step(FRAME);
  EXPECT_EQ(running->currentSoundIndex, 1);
  EXPECT_EQ(Clip(running), "Track1");

  running->currentSoundIndex = 5;  // an index from a longer list
  running->PlayCurrent();
  // Index 5 must be brought back into a list of two. Wrapping (5 % 2) and clamping both give 1, so
  // either satisfies this.
  EXPECT_EQ(Clip(running), "Track1");

  StaticSoundManager* replacement = Manager({tracks[0]}, false, true);
  // The replaced manager leaves during this step, so the count of one is checked only afterwards.
  app.Step(FRAME);
  EXPECT_EQ(StaticSoundManager::Instance(), replacement);
  EXPECT_EQ(app.FindObjectsOfType<StaticSoundManager>().size(), 1u);
  EXPECT_EQ(Clip(replacement), "Track0");
}

}  // namespace
}  // namespace game
