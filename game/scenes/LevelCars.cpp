/*
 * Fits car prefabs with what the levels need: vehicle parts, fuel, horn, siren, name card and
 * seats. RegisterLevelCarParts hooks EquipCar into the car prefabs once per application, and
 * EquipCar then works on the root it is given, sizing and placing parts from the model's
 * measurements.
 */
#include "game/scenes/LevelCars.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/render/Lighting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Car/Gasoline.h"
#include "game/Car/Horn.h"
#include "game/Car/Siren.h"
#include "game/Flow/CarBehaviour.h"
#include "game/Flow/SpawnPlacesHolder.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "game/Profile/NetworkOnlyComponents.h"
#include "game/scenes/CarPrefabs.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarEnterExit.h"

namespace game {
namespace {

// Marks that the hook is in place for this application.
struct LevelCarsInstalled final : td::Service {
  bool installed = false;
};

// Covers only the children present at the time of the call; an object added later keeps its own
// layer.
void SetLayerDeep(td::GameObject& go, int layer) {
  go.SetLayer(layer);
  for (td::Transform* child : go.transform()->Children()) SetLayerDeep(*child->gameObject(), layer);
}

td::GameObject* Child(td::GameObject& parent, const char* name, td::Vector3 localPosition) {
  td::GameObject* go = parent.GetApplication().CreateGameObject(name, parent.transform());
  go->transform()->SetLocalPosition(localPosition);
  return go;
}

// A garage car gets the marker and nothing more; the other kinds differ only in network
// synchronisation.
void EquipCar(td::GameObject& root, const CarModelSpec& model, CarModelKind kind) {
  root.AddComponent<CarBehaviour>();
  if (kind == CarModelKind::GARAGE) return;
  td::Application& app = root.GetApplication();

  td::vehicle::CarParts parts;
  parts.wheelRadius = model.wheelRadius;
  parts.networkSync = kind == CarModelKind::NETWORK;
  td::vehicle::CarBuilder::AddVehicleComponents(root, parts);

  // Heights start from the wheel radius, where the body's underside is taken to be: radius 0.4 and
  // body height 1.2 put the roof at 1.6 and the body's centre at 1.0.
  const float roof = model.wheelRadius + model.bodySize.y;
  const td::Vector3 bodyCentre(0, model.wheelRadius + model.bodySize.y * 0.5f, 0);
  // The vehicle package has to be added first, because this looks for a child by the builder's
  // name; if there is none, the car gets no zone.
  if (td::Transform* enter = root.transform()->Find(td::vehicle::CarBuilder::ENTER_EXIT_NAME)) {
    auto* zone = enter->gameObject()->AddComponent<td::BoxCollider>();
    // The size spans both sides, so the margin counts twice: a body 2 wide with a margin of 1
    // gives a zone 4 wide.
    const float m = 2 * LevelCars::ENTER_MARGIN;
    zone->SetSize(model.bodySize + td::Vector3(m, 0.5f, m));
    zone->SetCenter(bodyCentre);
    zone->SetIsTrigger(true);
  }

  // Off until the level enables it on the player's own car: an opponent's copy must not
  // burn, store or draw the local player's fuel.
  root.AddComponent<Gasoline>()->SetEnabled(false);
  auto* horn = root.AddComponent<Horn>();
  horn->defaultHorn = td::AudioClip::Create("Horn", LevelCars::HORN_SECONDS);

  // The light bar starts dark and detached; a siren pick-up mounts it on the roof.
  td::GameObject* bar = Child(root, LevelCars::LIGHT_BAR_NAME, td::Vector3(0, roof + 0.1f, 0));
  auto* light = bar->AddComponent<td::Light>();
  light->color = td::Color(0.2f, 0.4f, 1, 1);
  auto* blinker = bar->AddComponent<Blinker>();
  blinker->light = light;
  blinker->sirenClip = td::AudioClip::Create("SirenLoop", 2.0f);
  blinker->interval = 0.25f;
  blinker->lightIntensity = 2;
  blinker->SetEnabled(false);
  bar->SetActive(false);
  auto* siren = root.AddComponent<Siren>();
  siren->siren = blinker;
  // Gives two mounts, one at the middle and one a fifth of the body length behind it: a length of
  // 4 puts the second at -0.8.
  for (float z : {0.0f, -0.4f * model.bodySize.z * 0.5f})
    siren->spawnPositons.push_back(Child(root, "SirenMount", td::Vector3(0, roof + 0.1f, z))->transform());

  // The name card floats above the car; the level switches it off on the player's own car.
  td::GameObject* card = td::CreateUiObject(app, LevelCars::NAME_CARD_NAME, root.transform());
  card->transform()->SetLocalPosition(td::Vector3(0, roof + 0.8f, 0));
  auto* cardCanvas = card->AddComponent<td::Canvas>();
  cardCanvas->renderMode = td::RenderMode::WORLD_SPACE;
  // Together with raycastTarget below, this keeps a floating card from taking clicks.
  cardCanvas->receivesPointer = false;
  auto* nickname = td::CreateUiObject(app, "Nickname", card->transform())->AddComponent<td::Text>();
  nickname->alignment = td::TextAnchor::MIDDLE_CENTER;
  nickname->raycastTarget = false;
  auto* profile = root.AddComponent<ProfileHolder>();
  profile->billboardCanvas = cardCanvas;
  profile->nicknameText = nickname;

  auto* places = root.AddComponent<SpawnPlacesHolder>();
  places->girlSitPlace = Child(root, "GirlSitPlace", td::Vector3(0.4f, model.wheelRadius + 0.5f, 0.2f))->transform();
  places->playerFPSPlace = Child(root, "PlayerFPSPlace", td::Vector3(-0.35f, model.wheelRadius + 0.9f, 0.2f))->transform();
  // The hands sit 0.3 below and 0.4 ahead of the first-person place, and start hidden.
  Child(root, "Hands", td::Vector3(-0.35f, model.wheelRadius + 0.6f, 0.6f))->SetActive(false);

  // Must stay last, so that every child made above gets the car layer too.
  SetLayerDeep(root, LevelCars::CAR_LAYER);
}

}  // namespace

void RegisterLevelCarParts(td::Application& app) {
  auto& state = app.GetService<LevelCarsInstalled>();
  // Without this check a second call would hook EquipCar in again, and cars would get their parts
  // twice.
  if (state.installed) return;
  state.installed = true;
  app.GetService<NetworkOnlyComponents>().Add("CarNetworkSync");
  CarPrefabs::AddRootHook(app, EquipCar);
}

}  // namespace game
