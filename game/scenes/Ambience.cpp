// SPDX-License-Identifier: MIT
#include "game/scenes/Ambience.h"

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Environment/AmbientLamps.h"
#include "game/Environment/DayTimeCycle.h"
#include "game/Environment/EmitRenderer.h"
#include "game/Environment/EnvironmentController.h"
#include "game/Environment/LayerCullDistances.h"
#include "game/Environment/MovingTexture.h"
#include "game/Environment/StaticSoundManager.h"
#include "game/Environment/TVImageChanger.h"
#include "game/Multiplayer/NetworkObject.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/SoundRecipes.h"
#include "platform/network/NetworkView.h"

namespace game {
namespace {

using td::GameObject;

// Night sits at key 0 and day at key 1, so at 0.25 a linear blend is three parts night to one part
// day. The colour pairs below are all passed in that order; swapping the arguments would turn day
// and night around.
td::Gradient Between(td::Color night, td::Color day) { return td::Gradient({{night, 0}, {day, 1}}, {}); }

}  // namespace

// The order matters: the lamps object and bulbs come first because the cycle branches use them,
// then the cycle, then the network sun, which needs the cycle's pointer. Nothing is looked up
// beforehand, so a second call on the same town adds a second set of objects. An empty
// streetLights span still gives a working cycle, just without bulbs or pools.
void Ambience::AddToTown(td::Application& app, GameObject& town, td::Light& sun, Cycle cycle,
                         std::span<const td::Vector3> streetLights, GameObject& windows) {
  WorldKit world(app);
  // This kit is given the layer whose bit AddViewDistances puts in its mask, so small props must
  // be made with it to fall under the prop view distance.
  WorldKit props(app, PROP_LAYER);
  td::RenderSettings& settings = td::RenderSettings::Of(app);
  settings.skybox = std::make_shared<td::Material>(nullptr, "Sky");
  settings.sun = &sun;
  // The day cycle sets the fog's colour and density; the air of a town always has some.
  settings.fog = true;

  // The windows glow by night (their material's emission, which the day cycle sets).
  windows.AddComponent<EmitRenderer>()->useSharedMaterial = true;

  GameObject* lamps = world.Object("StreetLights", &town);
  // Weak references rather than plain pointers, because the listener below can run after a bulb
  // has been destroyed.
  std::vector<td::Ref<td::Light>> bulbs;
  for (size_t i = 0; i < streetLights.size(); ++i) {
    auto* bulb = props.Object("StreetLight" + std::to_string(i), lamps, {streetLights[i]})->AddComponent<td::Light>();
    bulb->range = 15;
    // Bulbs start dark; in the CONTROLLER branch the listener enables them when the controller
    // reports a change.
    bulb->SetEnabled(false);
    bulbs.emplace_back(bulb);
  }

  // Held as the common base type so that either branch can fill it and NetworkSun can disable
  // whichever cycle was chosen.
  td::Behaviour* dayCycle = nullptr;
  if (cycle == Cycle::CONTROLLER) {
    GameObject* env = world.Object("Environment", &town);
    auto* controller = env->AddComponent<EnvironmentController>();
    dayCycle = controller;
    controller->sun = &sun;
    sun.gameObject()->AddComponent<td::LensFlare>();
    controller->sunColor = Between(td::Color(0.9f, 0.45f, 0.3f, 1), td::Color(1, 0.97f, 0.9f, 1));
    controller->fogColor = Between(td::Color(0.05f, 0.07f, 0.12f, 1), td::Color(0.7f, 0.8f, 0.9f, 1));
    controller->skyboxTint = Between(td::Color(0.03f, 0.04f, 0.1f, 1), td::Color(0.33f, 0.55f, 0.85f, 1));
    // Runs opposite to the other gradients in brightness: warm light at night, black by day, so
    // the glow fades out towards day.
    controller->emissionGradient = Between(td::Color(1, 0.85f, 0.5f, 1), td::Color::Black());
    // The list is captured by value since the local vector is gone by the time the event fires.
    // Each reference is checked before use, so a destroyed bulb is skipped and the rest still
    // switch.
    controller->onLightsStateChanged.AddListener([bulbs](bool on) {
      for (const auto& bulb : bulbs)
        if (td::Light* light = td::Alive(bulb)) light->SetEnabled(on);
    });
  } else {
    // This cycle lives on the sun's own object, whereas the controller has an object of its own
    // and is handed the sun.
    auto* simple = sun.gameObject()->AddComponent<DayTimeCycle>();
    dayCycle = simple;
    simple->nightDayColor = Between(td::Color(0.3f, 0.3f, 0.5f, 1), td::Color(1, 0.97f, 0.9f, 1));
    simple->nightDayFogColor = Between(td::Color(0.05f, 0.07f, 0.12f, 1), td::Color(0.7f, 0.8f, 0.9f, 1));
    // Fog is twice as dense at night (0.008 at key 0) as by day (0.004 at key 1).
    simple->fogDensityCurve = td::AnimationCurve{{0, 0.008f}, {1, 0.004f}};
    simple->skyTint = Between(td::Color(0.04f, 0.03f, 0.09f, 1), td::Color(0.45f, 0.62f, 0.8f, 1));
    // The pools of light under the street lamps.
    auto pool = std::make_shared<td::Material>(nullptr, "LampPool");
    for (size_t i = 0; i < streetLights.size(); ++i) {
      auto* projector = props.Object("LampPool" + std::to_string(i), lamps, {streetLights[i]})->AddComponent<td::Projector>();
      projector->material = pool;
    }
    // All projectors share this one material, so a change the cycle makes to it shows in every
    // pool at once.
    simple->projectorMaterials = {pool};
  }

  // In a room the master's cycle turns the sun for everybody.
  sun.gameObject()->AddComponent<td::net::NetworkView>()->sceneViewId = SUN_VIEW_ID;
  // Must follow the branches above, as dayCycle is null until one of them has run.
  sun.gameObject()->AddComponent<NetworkSun>()->componentsToDisable = {td::Ref<td::Behaviour>(dayCycle)};

  // A screen cycling pictures, a blinking warning lamp, a broken lamp, a scrolling sign.
  GameObject* screen = props.Object("TownScreen", &town, {{0, 8, 30}});
  auto* tv = screen->AddComponent<TVImageChanger>();
  GameObject* panel = world.Object("Screen", screen);
  tv->televisors.push_back({panel->AddComponent<td::Image>(), panel->AddComponent<td::CanvasGroup>()});
  for (int i = 0; i < 3; ++i) tv->sprites.push_back(td::Sprite::FromTexture(std::make_shared<td::Texture2D>(8, 8)));

  auto* blinker = props.Object("BlinkingLamp", &town, {{12, 6, 12}});
  blinker->AddComponent<td::Light>()->color = td::Color(1, 0.5f, 0, 1);
  blinker->AddComponent<LightBlinker>();

  GameObject* broken = props.Object("BrokenLamp", &town, {{-12, 5, -12}});
  broken->AddComponent<BrokenLamp>();
  props.Child(*broken, "Bulb", td::Vector3::Zero())->AddComponent<td::Light>();

  GameObject* sign = props.Object("ScrollingSign", &town, {{0, 4, -30}});
  sign->AddComponent<td::MeshRenderer>()->SetSharedMaterial(std::make_shared<td::Material>(nullptr, "Ticker"));
  sign->AddComponent<MovingTexture>();
}

void Ambience::AddViewDistances(td::Camera& camera) {
  auto* distances = camera.gameObject()->AddComponent<LayerCullDistances>();
  // The second value is a bit mask, not a layer number: layer 11 becomes 1 << 11 = 2048, paired
  // with a distance of 150.
  distances->layerDistances = {{"props", 1 << PROP_LAYER, PROP_DISTANCE}};
}

void Ambience::AddMusic(td::Application& app) {
  GameObject* music = WorldKit(app).Object(MUSIC_OBJECT);
  auto* player = music->AddComponent<StaticSoundManager>();
  player->musicLoop = {SoundRecipes::TownTheme(), SoundRecipes::NightDrive()};
}

}  // namespace game
