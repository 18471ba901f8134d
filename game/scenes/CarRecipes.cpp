// SPDX-License-Identifier: MIT
#include "game/scenes/CarRecipes.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Lighting.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderServices.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/Car/BehaviourEvents.h"
#include "game/Car/BehaviourHolder.h"
#include "game/Car/ButtonGUIObject.h"
#include "game/Car/CarChildren.h"
#include "game/Car/CarInteractivePart.h"
#include "game/Car/InteractiveObject.h"
#include "game/Car/InteractiveTransform.h"
#include "game/Car/CarLights.h"
#include "game/Car/Gasoline.h"
#include "game/Car/Horn.h"
#include "game/Car/Indicators.h"
#include "game/Car/Siren.h"
#include "game/Car/CarBehaviour.h"
#include "game/Car/SpawnPlacesHolder.h"
#include "game/Car/TrunkController.h"
#include "game/Driving/CarTools.h"
#include "game/Driving/Gauges.h"
#include "game/Traffic/TrafficCar.h"
#include "game/Garage/BrushPaint.h"
#include "game/Garage/CarColorRule.h"
#include "game/Garage/CarPainterV2.h"
#include "game/Garage/CarNumber.h"
#include "game/Garage/CarTuningController.h"
#include "game/Garage/CarTuningOptions.h"
#include "game/Garage/CarPartCategory.h"
#include "game/Garage/PartBehaviours.h"
#include "game/Garage/TuningController.h"
#include "game/Multiplayer/MultiplayerSettings.h"
#include "game/Garage/RendererHolder.h"
#include "game/Garage/PaintObject.h"
#include "game/Multiplayer/MultiplayerSpawnController.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "game/Profile/CarLocked.h"
#include "game/Profile/Constants.h"
#include "game/Profile/ContentSettings.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/CarBodyMesh.h"
#include "game/scenes/CarPrefabs.h"
#include "game/scenes/SoundRecipes.h"
#include "platform/vehicle/CarAudio.h"
#include "platform/spline/SplineMove.h"
#include "platform/vehicle/CarBuilder.h"

namespace game {
namespace {

td::GameObject* Child(td::GameObject& parent, const char* name, td::Vector3 localPosition) {
  return WorldKit(parent.GetApplication()).Child(parent, name, localPosition);
}

// The body's underside is taken to be one wheel radius above the ground: Car01 gives 0.30 + 1.40 =
// 1.70 m.
float Roof(const CarModelSpec& model) { return model.wheelRadius + model.bodySize.y; }

// ---- equip steps, each adding one part of a car --------------------------------------------

void Body(td::GameObject& root, const CarModelSpec& model, bool kinematic) {
  root.SetTag(Constants::PLAYER_CAR_TAG);
  td::vehicle::CarSpec design;
  design.bodySize = model.bodySize;
  design.mass = model.mass;
  design.wheelBase = model.wheelBase;
  design.track = model.track;
  design.parts.wheelRadius = model.wheelRadius;
  td::vehicle::CarBuilder::BuildBody(root, design);
  // BuildBody has to come first, since the rigid body is used here straight away. Kinematic is for
  // the garage, where physics must not move the car.
  root.GetComponent<td::Rigidbody>()->SetIsKinematic(kinematic);
  root.AddComponent<CarBehaviour>();
}

std::shared_ptr<td::Material> PaintMaterial(td::Application& app, std::string_view shader, std::string name) {
  auto material = std::make_shared<td::Material>(app.GetService<td::ShaderService>().Get(shader), std::move(name));
  CarColorRule::Apply(*material, td::Color(1, 1, 1, 1));
  return material;
}

// The painted body (mesh with texture coordinates, paint material with its decal texture,
// the brush painter's PaintObject) and the wheels' paint, each set painted by its own
// CarPainterV2 on the root: the body's first, so the tuning state finds it as the car's.
void Paint(td::GameObject& root, const CarModelSpec& model) {
  td::Application& app = root.GetApplication();
  auto* bodyPainter = root.AddComponent<CarPainterV2>();
  auto* wheelPainter = root.AddComponent<CarPainterV2>();

  td::GameObject* body = Child(root, CarChildren::BODY, td::Vector3(0, model.wheelRadius + model.bodySize.y * 0.5f, 0));
  body->AddComponent<td::MeshFilter>()->SetSharedMesh(CarBodyMesh::Build(model.bodySize));
  auto paint = PaintMaterial(app, model.paintShader, model.modelPrefix + "_Paint");
  auto decals = std::make_shared<td::Texture2D>(CarRecipes::DECAL_TEXTURE_SIZE, CarRecipes::DECAL_TEXTURE_SIZE);
  decals->name = model.modelPrefix + "_Decals";
  paint->SetTexture(BrushPaint::DEFAULT_TEXTURE_NAME, decals);
  body->AddComponent<td::MeshRenderer>()->SetSharedMaterial(paint);
  body->AddComponent<PaintObject>();
  body->AddComponent<CarPainterRenderer>()->painter = bodyPainter;

  auto wheelPaint = PaintMaterial(app, CarRecipes::WHEEL_SHADER, model.modelPrefix + "_WheelPaint");
  const auto wheelMesh = CarBodyMesh::BuildWheel(model.wheelRadius, CarRecipes::WHEEL_WIDTH);
  for (const char* name : CarChildren::WHEELS) {
    td::Transform* wheel = root.transform()->Find(name);
    if (!wheel) continue;
    wheel->gameObject()->AddComponent<td::MeshFilter>()->SetSharedMesh(wheelMesh);
    wheel->gameObject()->AddComponent<td::MeshRenderer>()->SetSharedMaterial(wheelPaint);
    wheel->gameObject()->AddComponent<CarPainterRenderer>()->painter = wheelPainter;
  }
}

CarTuningController::ColorState ColourEntry(const std::shared_ptr<td::Material>& paint, const ColorOption& option) {
  CarTuningController::ColorState entry;
  entry.material = paint;
  entry.color = entry.spriteColor = option.color;
  entry.lockType = option.lock;
  // Only a Money lock asks its price; the other colours keep a colour state's own.
  if (option.lock == CarTuningController::LockType::Money) entry.cost = option.price;
  entry.lockHours = option.lockHours;
  entry.unlockedMinutes = option.unlockedMinutes;
  return entry;
}

std::vector<CarTuningController::ColorState> ColourEntries(const std::shared_ptr<td::Material>& paint,
                                                           const std::vector<ColorOption>& options) {
  std::vector<CarTuningController::ColorState> entries;
  for (const ColorOption& option : options) entries.push_back(ColourEntry(paint, option));
  return entries;
}

// The car's cosmetic tuning: glass with a tint, a number plate, wheel markers, the body and
// wheel colours and the parts its tuning options offer (CarTuningSettings), and the brush's
// decal property. The colour templates are the body's and the wheels' own paint, so
// painting a colour keeps the decal texture. Each part list's first part is the one shown.
void Tuning(td::GameObject& root, const CarModelSpec& model) {
  td::Application& app = root.GetApplication();
  const auto settings = td::Settings<CarTuningSettings>::Get(app);
  const CarTuningOptions& options = settings->For(model.carId);
  auto painters = root.GetComponents<CarPainterV2>();
  td::Transform* bodyT = root.transform()->Find(CarChildren::BODY);
  std::shared_ptr<td::Material> bodyPaint = bodyT->gameObject()->GetComponent<td::MeshRenderer>()->GetSharedMaterial();
  std::shared_ptr<td::Material> wheelPaint;

  const td::Vector3 glassAt(0, Roof(model) - 0.1f, model.bodySize.z * 0.2f);
  td::GameObject* glass = Child(root, CarChildren::GLASS, glassAt);
  glass->AddComponent<td::MeshFilter>()->SetSharedMesh(
      CarBodyMesh::BuildGlass(model.bodySize, glassAt - bodyT->GetLocalPosition()));
  auto glassMaterial = std::make_shared<td::Material>(app.GetService<td::ShaderService>().Get("Standard"),
                                                      model.modelPrefix + "_Glass");
  glassMaterial->SetMainColor(options.glassColor);
  glass->AddComponent<td::MeshRenderer>()->SetSharedMaterial(std::make_shared<td::Material>(*glassMaterial));
  glass->AddComponent<CustomizableToneRenderer>();

  for (const char* name : CarChildren::WHEELS)
    if (td::Transform* wheel = root.transform()->Find(name)) {
      wheel->gameObject()->AddComponent<CustomizableWheelRenderer>();
      if (!wheelPaint) wheelPaint = wheel->gameObject()->GetComponent<td::MeshRenderer>()->GetSharedMaterial();
    }

  td::GameObject* plate = Child(root, CarChildren::PLATE, td::Vector3(0, model.wheelRadius, -model.bodySize.z * 0.5f));
  // A white plate standing just out of the tail, its number drawn over it.
  plate->AddComponent<td::MeshFilter>()->SetSharedMesh(CarBodyMesh::BuildLamp({0.52f, 0.12f, 0.03f}));
  auto plateColour = std::make_shared<td::Material>(nullptr, "Plate");
  plateColour->SetMainColor(td::Color(0.95f, 0.95f, 0.92f, 1));
  plate->AddComponent<td::MeshRenderer>()->SetSharedMaterial(plateColour);
  auto* number = plate->AddComponent<CarNumber>();
  number->numberText = plate->AddComponent<td::Text>();
  number->numberText->color = td::Color(0.1f, 0.1f, 0.12f, 1);
  root.AddComponent<CarNumberController>()->carNumbers.emplace_back(number);

  auto* tuning = root.AddComponent<CarTuningController>();
  tuning->carStateId = model.carId;
  tuning->customizeColor = tuning->customizeWheelColor = tuning->customizeTone = true;
  tuning->customizeNumber = tuning->customizeDecals = true;
  tuning->colors = ColourEntries(bodyPaint, options.bodyColors);
  tuning->wheelsPainter = painters.size() > 1 ? painters[1] : nullptr;
  tuning->wheelColors = ColourEntries(wheelPaint, options.wheelColors);
  tuning->toner.useClose = true;
  tuning->toner.material = glassMaterial;
  tuning->decalTextureNames = {BrushPaint::DEFAULT_TEXTURE_NAME};
  // A stored state is held to the bound the room holds every published one to.
  if (auto multiplayer = MultiplayerSettings::Instance()) tuning->maxTuningStateLength = multiplayer->maxTuningStateLength;

  if (!options.spoilers.empty() || !options.hoods.empty()) tuning->customizeSpoiler = tuning->customizeHood = true;
  for (size_t i = 0; i < options.spoilers.size(); ++i) {
    td::GameObject* part = Child(root, (CarChildren::SPOILER_PREFIX + std::to_string(i)).c_str(),
                                 td::Vector3(0, Roof(model), -model.bodySize.z * 0.45f));
    part->SetActive(i == 0);
    tuning->customSpoilers.push_back({part->transform(), options.spoilers[i].price});
  }
  for (size_t i = 0; i < options.hoods.size(); ++i) {
    td::GameObject* part = Child(root, (CarChildren::HOOD_PREFIX + std::to_string(i)).c_str(),
                                 td::Vector3(0, Roof(model) - 0.2f, model.bodySize.z * 0.35f));
    part->SetActive(i == 0);
    tuning->customHoods.push_back({part->transform(), options.hoods[i].price});
  }
  if (!options.wheelSets.empty()) {
    tuning->customizeWheels = true;
    for (size_t i = 0; i < options.wheelSets.size(); ++i) {
      CarTuningController::CustomWheel set;
      set.cost = options.wheelSets[i].price;
      for (const char* name : CarChildren::WHEELS)
        if (td::Transform* wheel = root.transform()->Find(name)) {
          td::GameObject* rim = Child(*wheel->gameObject(), ("Rim" + std::to_string(i)).c_str(), td::Vector3(0, 0, 0));
          rim->SetActive(i == 0);
          set.wheels.emplace_back(rim->transform());
        }
      tuning->customWheels.push_back(std::move(set));
    }
  }
}

// The part tuning: a "Tuning" child with a front bumper and a spoiler category, each a
// stock part (part 0, open) and one to buy; the car's index is its catalogue position.
void PartTuning(td::GameObject& root, const CarModelSpec& model) {
  auto* locked = root.AddComponent<CarLocked>();
  if (auto catalogue = ContentSettings::Instance())
    for (size_t i = 0; i < catalogue->cars.size(); ++i)
      if (catalogue->cars[i]->id == model.carId) locked->carIndex = static_cast<int32_t>(i);
  td::GameObject* tuning = Child(root, TuningController::TUNING_TAG, td::Vector3::Zero());
  tuning->SetTag(TuningController::TUNING_TAG);
  struct Slot {
    CarPartCategories category;
    const char* name;
    const char* prefab;
    int price;
    td::Vector3 mount;
  };
  const Slot slots[] = {
      {CarPartCategories::BumperFront, "BumperFront", CarRecipes::BULL_BAR_PREFAB, CarRecipes::BULL_BAR_PRICE,
       td::Vector3(0, model.wheelRadius + 0.2f, model.bodySize.z * 0.5f + 0.1f)},
      {CarPartCategories::Spoyler, "Spoyler", CarRecipes::WING_PREFAB, CarRecipes::WING_PRICE,
       td::Vector3(0, Roof(model) + 0.1f, -model.bodySize.z * 0.45f)},
  };
  for (const Slot& slot : slots) {
    td::GameObject* category = Child(*tuning, slot.name, td::Vector3::Zero());
    category->AddComponent<CarPartCategory>()->carPartCategoryName = slot.category;
    td::GameObject* stock = Child(*category, "Stock", td::Vector3::Zero());
    auto* stockPart = stock->AddComponent<CommonPart>();
    stockPart->carPartCategoryName = slot.category;
    stock->AddComponent<OriginalPart>();
    td::GameObject* extra = Child(*category, slot.prefab, td::Vector3::Zero());
    auto* extraPart = extra->AddComponent<CommonPart>();
    extraPart->carPartCategoryName = slot.category;
    extraPart->carPartIndex = 1;
    extraPart->price = slot.price;
    auto* replaceable = extra->AddComponent<ReplaceablePart>();
    replaceable->tuningPart = slot.prefab;
    replaceable->mountPoint = Child(root, (std::string(slot.name) + "Mount").c_str(), slot.mount)->transform();
    replaceable->chassis = root.transform();
  }
}

void VehiclePackage(td::GameObject& root, const CarModelSpec& model, bool networked, bool computerDriven = false) {
  td::vehicle::CarParts parts;
  parts.wheelRadius = model.wheelRadius;
  parts.networkSync = networked;
  parts.enterExit = !computerDriven;
  parts.computerDriver = computerDriven;
  td::vehicle::CarBuilder::AddVehicleComponents(root, parts);
}

void EnterZone(td::GameObject& root, const CarModelSpec& model) {
  td::Transform* enter = root.transform()->Find(CarChildren::ENTER_EXIT);
  if (!enter) return;
  auto* zone = enter->gameObject()->AddComponent<td::BoxCollider>();
  // The margin applies on both sides, hence twice its value on x and z. The height grows by 0.5 m
  // in total, a quarter of a metre above and below.
  const float m = 2 * CarRecipes::ENTER_MARGIN;
  zone->SetSize(model.bodySize + td::Vector3(m, 0.5f, m));
  zone->SetCenter(td::Vector3(0, model.wheelRadius + model.bodySize.y * 0.5f, 0));
  // As a trigger the zone reports who is near without blocking them or the car.
  zone->SetIsTrigger(true);
}

// Off until the level enables it on the player's own car: an opponent's copy must not
// burn, store or draw the local player's fuel.
void Fuel(td::GameObject& root) { root.AddComponent<Gasoline>()->SetEnabled(false); }

void CarHorn(td::GameObject& root) {
  root.AddComponent<Horn>()->defaultHorn = SoundRecipes::Horn();
}

void CarSounds(td::GameObject& root) {
  auto* audio = Child(root, CarChildren::SOUNDS, td::Vector3::Zero())->AddComponent<td::vehicle::CarAudio>();
  audio->engineClip = SoundRecipes::EngineLoop();
  audio->tickClip = SoundRecipes::IndicatorTick();
  audio->baseRpm = SoundRecipes::ENGINE_BASE_RPM;
}

// The light bar starts dark and detached; a siren pick-up mounts it on the roof.
void CarSiren(td::GameObject& root, const CarModelSpec& model) {
  const float roof = Roof(model);
  td::GameObject* bar = Child(root, CarChildren::LIGHT_BAR, td::Vector3(0, roof + 0.1f, 0));
  auto* light = bar->AddComponent<td::Light>();
  light->color = td::Color(0.2f, 0.4f, 1, 1);
  auto* blinker = bar->AddComponent<Blinker>();
  blinker->light = light;
  blinker->sirenClip = SoundRecipes::SirenLoop();
  blinker->interval = 0.25f;
  blinker->lightIntensity = 2;
  blinker->SetEnabled(false);
  bar->SetActive(false);
  auto* siren = root.AddComponent<Siren>();
  siren->siren = blinker;
  for (float z : {0.0f, -0.4f * model.bodySize.z * 0.5f})
    siren->spawnPositons.push_back(Child(root, CarChildren::SIREN_MOUNT, td::Vector3(0, roof + 0.1f, z))->transform());
}

std::shared_ptr<td::Material> LampMaterial(const char* name, td::Color color, td::Color emission) {
  auto m = std::make_shared<td::Material>(nullptr, name);
  m->SetMainColor(color);
  // The property name is EmissiveIndicator's own constant, so the component and the materials made
  // here speak of the same emission colour.
  m->SetColor(EmissiveIndicator::EMISSION_COLOR, emission);
  return m;
}

// A lamp on the body's surface; `size` zero for one that is not seen (inside the car).
td::GameObject* Lamp(td::GameObject& root, const std::string& name, td::Vector3 at, td::Vector3 size = {}) {
  td::GameObject* lamp = Child(root, name.c_str(), at);
  if (size.x > 0) lamp->AddComponent<td::MeshFilter>()->SetSharedMesh(CarBodyMesh::BuildLamp(size));
  lamp->AddComponent<td::MeshRenderer>();
  return lamp;
}

// Front, reverse, brake and the four indicator lamps with their glow sprites (hidden until
// lit), the two headlight spotlights and the lights' own horn. The HUD drives the vehicle
// package's lights; these lamps follow whichever code calls CarLights.
void Lights(td::GameObject& root, const CarModelSpec& model) {
  const float h = model.wheelRadius + model.bodySize.y * 0.5f;
  const float x = model.bodySize.x * 0.5f - 0.15f;
  const float z = model.bodySize.z * 0.5f;
  auto* lights = root.AddComponent<CarLights>();
  lights->delay = 1;
  lights->lightOnMaterial = LampMaterial("LampOn", td::Color(1, 1, 0.9f, 1), td::Color(1, 1, 0.8f, 1));
  lights->lightOnMaterialPovorot = LampMaterial("IndicatorOn", td::Color(1, 0.6f, 0, 1), td::Color(1, 0.5f, 0, 1));
  lights->lightStopMaterial = LampMaterial("StopOn", td::Color(1, 0, 0, 1), td::Color(1, 0, 0, 1));
  lights->lightOffMaterial = LampMaterial("LampOff", td::Color(0.3f, 0.3f, 0.3f, 1), td::Color::Black());
  // Strips across the front and the back, standing a little out of the body's surface;
  // the indicators at the corners stand out further, so they show over the strips.
  const float strip = model.bodySize.x * 0.55f;
  lights->frontLight = Lamp(root, CarChildren::FRONT_LIGHT, td::Vector3(0, h, z), {strip, 0.14f, 0.06f});
  lights->rearLight = Lamp(root, CarChildren::REAR_LIGHT, td::Vector3(0, h, -z), {strip, 0.12f, 0.06f});
  lights->stopLight = Lamp(root, CarChildren::STOP_LIGHT, td::Vector3(0, h + 0.1f, -z), {strip * 0.5f, 0.06f, 0.08f});
  for (td::GameObject* lamp : {lights->frontLight.Get(), lights->rearLight.Get(), lights->stopLight.Get()})
    lamp->GetComponent<td::Renderer>()->SetSharedMaterial(lights->lightOffMaterial);
  const td::Vector3 corners[] = {{-x, h, -z}, {x, h, -z}, {-x, h, z}, {x, h, z}};
  td::Ref<td::GameObject>* lamps[] = {&lights->backLeftLight, &lights->backRightLight, &lights->frontLeftLight,
                                      &lights->frontRightLight};
  td::Ref<td::GameObject>* sprites[] = {&lights->backLeftLightSprite, &lights->backRightLightSprite,
                                        &lights->frontLeftLightSprite, &lights->frontRightLightSprite};
  for (size_t i = 0; i < CarChildren::INDICATOR_LAMPS.size(); ++i) {
    const std::string name = CarChildren::INDICATOR_LAMPS[i];
    *lamps[i] = Lamp(root, name, corners[i], {0.18f, 0.14f, 0.1f});
    lamps[i]->Get()->GetComponent<td::Renderer>()->SetSharedMaterial(lights->lightOffMaterial);
    td::GameObject* sprite = Child(root, (name + CarChildren::SPRITE_SUFFIX).c_str(), corners[i]);
    sprite->SetActive(false);
    *sprites[i] = sprite;
  }
  for (const char* name : CarChildren::SPOTLIGHTS) {
    td::GameObject* spot = Child(root, name, td::Vector3(0, h, z + 0.1f));
    spot->AddComponent<td::Light>()->type = td::LightType::SPOT;
    spot->SetActive(false);
  }
  lights->spotlight1 = root.transform()->Find(CarChildren::SPOTLIGHTS[0])->gameObject();
  lights->spotlight2 = root.transform()->Find(CarChildren::SPOTLIGHTS[1])->gameObject();
  lights->horn = SoundRecipes::Horn();
}

// Indicator glow sprites that blink by themselves once enabled (a broken-down car's
// warning); off on a car that drives.
void Indicators(td::GameObject& root) {
  auto* lights = root.GetComponent<CarLights>();
  // Lights must have run before; without its component there are no sprites to blink.
  if (!lights) return;
  for (auto* sprite : {&lights->backLeftLightSprite, &lights->backRightLightSprite})
    if (td::GameObject* target = sprite->Get()) {
      // The sprite's parent is the root, so both components land there, one for each rear sprite.
      // That object is active while the sprites are not, so a blinker does not depend on the
      // sprite it switches being shown.
      auto* blink = target->transform()->GetParent()->gameObject()->AddComponent<Povorot>();
      blink->target = target;
      blink->SetEnabled(false);
    }
}

// The dashboard's warning lamp pulses its emission.
void EmissiveLamps(td::GameObject& root, const CarModelSpec& model) {
  td::GameObject* lamp = Lamp(root, CarChildren::DASH_LAMP, td::Vector3(-0.2f, model.wheelRadius + 0.8f, 0.5f));
  lamp->GetComponent<td::Renderer>()->SetSharedMaterial(
      LampMaterial("DashLamp", td::Color(0.2f, 0.2f, 0.2f, 1), td::Color::Black()));
  // The lamp starts with black emission; this is the colour the component pulses with.
  lamp->AddComponent<EmissiveIndicator>()->emissionColor = td::Color(1, 0.3f, 0, 1);
}

// The name card floats above the car; the level switches it off on the player's own car.
void NameCard(td::GameObject& root, const CarModelSpec& model) {
  td::Application& app = root.GetApplication();
  td::GameObject* card = td::CreateUiObject(app, CarChildren::NAME_CARD, root.transform());
  // The card hangs 0.8 m over the roof: for Car02 at 0.34 + 2.00 + 0.8 = 3.14 m.
  card->transform()->SetLocalPosition(td::Vector3(0, Roof(model) + 0.8f, 0));
  auto* canvas = card->AddComponent<td::Canvas>();
  // World space ties the card to the car instead of the screen. It takes no pointer, so taps on
  // the car's parts are not caught by a card in front of them.
  canvas->renderMode = td::RenderMode::WORLD_SPACE;
  canvas->receivesPointer = false;
  auto* nickname = td::CreateUiObject(app, CarChildren::NICKNAME, card->transform())->AddComponent<td::Text>();
  nickname->alignment = td::TextAnchor::MIDDLE_CENTER;
  nickname->raycastTarget = false;
  auto* face = card->AddComponent<ProfileCanvas>();  // turns to the car camera once given it
  face->nickname = nickname;
  // The holder on the root is the way from the car to its card and text; OpponentSetUp fetches it
  // by type.
  auto* profile = root.AddComponent<ProfileHolder>();
  profile->billboardCanvas = face;
  profile->nicknameText = nickname;
}

// On another player's copy: nobody here may get in or sit in it, its card is drawn with
// the interface and its dashboard lamp stays dark.
void OpponentSetUp(td::GameObject& root) {
  // Most copies of a networked car are other players' cars: none reads this player's
  // stored look when it wakes (the spawn controller loads it on the player's own car).
  if (auto* tuning = root.GetComponent<CarTuningController>()) tuning->saveInPrefs = false;
  auto* spawn = root.AddComponent<MultiplayerSpawnController>();
  for (const char* child : {CarChildren::ENTER_EXIT, CarChildren::HANDS, CarChildren::GIRL_SIT_PLACE, CarChildren::PLAYER_FPS_PLACE})
    if (td::Transform* t = root.transform()->Find(child)) spawn->objectsToDisable.emplace_back(t->gameObject());
  spawn->targetLayer = CarRecipes::OPPONENT_CARD_LAYER;
  if (td::Transform* card = root.transform()->Find(CarChildren::NAME_CARD)) {
    spawn->objectsToChangeLayer.emplace_back(card->gameObject());
    for (td::Transform* child : card->Children()) spawn->objectsToChangeLayer.emplace_back(child->gameObject());
  }
  if (td::Transform* lamp = root.transform()->Find(CarChildren::DASH_LAMP))
    spawn->renderersToChangeMaterial.push_back(
        {lamp->gameObject()->GetComponent<td::Renderer>(), LampMaterial("OpponentDashLamp", td::Color(0.2f, 0.2f, 0.2f, 1), td::Color::Black())});
  spawn->profile = root.GetComponent<ProfileHolder>();
}

void Seats(td::GameObject& root, const CarModelSpec& model) {
  auto* places = root.AddComponent<SpawnPlacesHolder>();
  const float r = model.wheelRadius;
  // The passenger's place is to the right of the centre line (x 0.4) and the driver's view to the
  // left (x -0.35), with heights counted from the wheel radius.
  places->girlSitPlace = Child(root, CarChildren::GIRL_SIT_PLACE, td::Vector3(0.4f, r + 0.5f, 0.2f))->transform();
  places->playerFPSPlace = Child(root, CarChildren::PLAYER_FPS_PLACE, td::Vector3(-0.35f, r + 0.9f, 0.2f))->transform();
}

// Hidden until the cockpit view shows them.
void Hands(td::GameObject& root, const CarModelSpec& model) {
  // Placed to fit the driver's view from Seats: same x, 0.3 m lower and 0.4 m further ahead.
  // Moving one calls for moving the other.
  Child(root, CarChildren::HANDS, td::Vector3(-0.35f, model.wheelRadius + 0.6f, 0.6f))->SetActive(false);
}

// A trigger box the walking player's reach and taps find the part by, with the part's HUD
// button (ButtonGUIObject) and its tap target (InteractiveObject), both calling `method` on
// `target`.
void Workable(td::GameObject& part, td::Vector3 size, td::Object* target, const char* method) {
  auto* zone = part.AddComponent<td::BoxCollider>();
  // The box is centred on the part's own origin, so the part's position also decides where it can
  // be reached.
  zone->SetSize(size);
  zone->SetIsTrigger(true);
  part.AddComponent<InteractiveObject>()->interaction.Bind(target, method);
}

// Doors swing out over CarInteractivePart's short animation; their HUD button is locked
// while they move.
void Door(td::GameObject& root, const CarModelSpec& model, const char* name, float side) {
  // side is -1 for the left door and 1 for the right. It mirrors both the position and the
  // direction of the swing, so one function serves both.
  td::GameObject* door = Child(root, name, td::Vector3(side * model.bodySize.x * 0.5f, model.wheelRadius + model.bodySize.y * 0.5f,
                                                        model.bodySize.z * 0.1f));
  auto* part = door->AddComponent<CarInteractivePart>();
  part->rotateOnInteract = true;
  part->targetLocalRotation = td::Vector3(0, side * -CarRecipes::DOOR_OPEN_DEGREES, 0);
  Workable(*door, td::Vector3(0.3f, model.bodySize.y * 0.6f, 1.0f), part, "SwitchOpenedState");
  // The button is tied to the door through dependedPart, whereas a lid's button gets its own
  // onClick binding.
  door->AddComponent<ButtonGUIObject>()->dependedPart = part;
}

// The trunk lid and the hood lift over InteractiveTransform's physics-step motion and report
// opening and closing as behaviour events, which the car's BehaviourHolder (and the cargo
// missions) hear.
void Lid(td::GameObject& root, const CarModelSpec& model, const char* name, float end, BehaviourEvents::Event open,
         BehaviourEvents::Event close) {
  // end is -1 for the trunk and 1 for the hood. The lid's origin is set in from the body's end,
  // for Car01's hood at 1.95 - 0.35 = 1.60. The zone below is 2 * 0.35 + 0.1 = 0.80 deep, so it
  // reaches from 1.20 to 2.00, a little past the bumper.
  const float inset = 0.35f;
  td::GameObject* lid = Child(root, name, td::Vector3(0, Roof(model) - 0.15f, end * (model.bodySize.z * 0.5f - inset)));
  auto* part = lid->AddComponent<InteractiveTransform>();
  // The target is built from the resting position, so the lid has to be placed before this line.
  // It rises 0.25 m from there.
  part->targetPosition = lid->transform()->GetLocalPosition() + td::Vector3(0, 0.25f, 0);
  part->targetRotation = td::Vector3(end * -CarRecipes::LID_OPEN_DEGREES, 0, 0);
  auto* events = lid->AddComponent<BehaviourEventInteractiveTransform>();
  events->onDefault = open;
  events->onTarget = close;
  Workable(*lid, td::Vector3(model.bodySize.x * 0.8f, 0.6f, 2 * inset + 0.1f), part, "Interact");
  lid->AddComponent<ButtonGUIObject>()->onClick.Bind(part, "Interact");
}

void OpeningParts(td::GameObject& root, const CarModelSpec& model) {
  root.AddComponent<BehaviourHolder>();
  Door(root, model, CarChildren::DOOR_LEFT, -1);
  Door(root, model, CarChildren::DOOR_RIGHT, 1);
  Lid(root, model, CarChildren::TRUNK, -1, BehaviourEvents::Event::TRUNK_OPEN, BehaviourEvents::Event::TRUNK_CLOSE);
  Lid(root, model, CarChildren::HOOD, 1, BehaviourEvents::Event::HOOD_OPEN, BehaviourEvents::Event::HOOD_CLOSE);
}

// The load space behind the rear seats: TRUNK_ITEMS hidden crates the cargo missions show
// one by one, and a lamp on the lid that pulses while a mission wants the trunk opened.
void TrunkSpace(td::GameObject& root, const CarModelSpec& model) {
  td::Transform* lid = root.transform()->Find(CarChildren::TRUNK);
  if (!lid) return;
  td::GameObject* space = Child(root, CarChildren::TRUNK_SPACE,
                                td::Vector3(0, model.wheelRadius + 0.4f, -model.bodySize.z * 0.5f + 0.5f));
  auto* trunk = space->AddComponent<TrunkController>();
  for (int i = 0; i < CarRecipes::TRUNK_ITEMS; ++i) {
    const float x = (i % 2 == 0 ? -0.25f : 0.25f) * model.bodySize.x;
    td::GameObject* item = Child(*space, ("Item" + std::to_string(i)).c_str(), td::Vector3(x, 0.25f * (i / 2), 0));
    item->AddComponent<td::MeshFilter>()->SetSharedMesh(CarBodyMesh::Build(td::Vector3(0.35f, 0.25f, 0.35f), 1));
    item->AddComponent<td::MeshRenderer>();
    item->AddComponent<TrunkItem>();
    item->SetActive(false);
  }
  td::GameObject* lamp = Lamp(*lid->gameObject(), CarChildren::TRUNK_HIGHLIGHT, td::Vector3(0, 0.1f, 0));
  lamp->GetComponent<td::Renderer>()->SetSharedMaterial(
      LampMaterial("TrunkLamp", td::Color(0.2f, 0.2f, 0.2f, 1), td::Color::Black()));
  auto* highlight = lamp->AddComponent<EmissiveIndicator>();
  highlight->emissionColor = td::Color(0.1f, 0.9f, 0.2f, 1);
  highlight->SetEnabled(false);
  trunk->indicator = highlight;
}

// The meshes the package's damage dents: the body; part tuning adds the parts it installs.
void DamageMeshes(td::GameObject& root) {
  auto* parts = root.AddComponent<DamageParts>();
  if (td::Transform* body = root.transform()->Find(CarChildren::BODY))
    parts->AddDamagePart(body->gameObject()->GetComponent<td::MeshFilter>());
}

// The cockpit's needle gauges behind the wheel, driven from the car's controller.
void CockpitDashboard(td::GameObject& root, const CarModelSpec& model) {
  const float z = model.wheelBase * 0.25f;
  const float y = Roof(model) - model.bodySize.y * 0.35f;
  auto* dashboard = root.AddComponent<Dashboard>();
  dashboard->tahometer.transform = Child(root, CarChildren::TACHOMETER_NEEDLE, td::Vector3(-0.55f, y, z))->transform();
  dashboard->speedometer.transform = Child(root, CarChildren::SPEEDOMETER_NEEDLE, td::Vector3(-0.25f, y, z))->transform();
}

void OnLayer(td::GameObject& go, int layer) {
  go.SetLayer(layer);
  for (td::Transform* child : go.transform()->Children()) OnLayer(*child->gameObject(), layer);
}

void OnCarLayer(td::GameObject& go) { OnLayer(go, CarRecipes::CAR_LAYER); }

// The path mover that drives a traffic car; the town gives it its path and starts it.
void TrafficMover(td::GameObject& root) {
  auto* mover = root.AddComponent<td::spline::SplineMove>();
  mover->onStart = false;
  mover->speed = CarRecipes::TRAFFIC_SPEED;
}

// The wheels turn while the car moves, and a sensor in front stops it for cars in its way.
void TrafficWheelsAndSensor(td::GameObject& root, const CarModelSpec& model) {
  auto* sensor = Child(root, CarChildren::TRAFFIC_SENSOR, td::Vector3::Zero());
  const float length = CarRecipes::TRAFFIC_SENSOR_LENGTH;
  WorldKit::AddBox(*sensor,
                   {{0, model.wheelRadius + model.bodySize.y * 0.5f, model.bodySize.z * 0.5f + length * 0.5f},
                    {model.bodySize.x, model.bodySize.y, length}},
                   true);
  auto* stop = sensor->AddComponent<TrafficCollision>();
  stop->collisionMask = CarRecipes::CAR_MASK;
  for (const char* name : CarChildren::WHEELS) {
    td::Transform* wheel = root.transform()->Find(name);
    if (!wheel) continue;
    stop->trafficWheels.emplace_back(wheel->gameObject()->AddComponent<TrafficWheel>());
  }
}

void DrivableCar(td::GameObject& root, const CarModelSpec& model, bool networked) {
  Body(root, model, false);
  Paint(root, model);
  VehiclePackage(root, model, networked);
  Tuning(root, model);
  PartTuning(root, model);
  EnterZone(root, model);
  Fuel(root);
  CarHorn(root);
  CarSounds(root);
  CarSiren(root, model);
  Lights(root, model);
  Indicators(root);
  EmissiveLamps(root, model);
  NameCard(root, model);
  Seats(root, model);
  Hands(root, model);
  OpeningParts(root, model);
  TrunkSpace(root, model);
  CockpitDashboard(root, model);
  DamageMeshes(root);
  OnCarLayer(root);
  if (networked) OpponentSetUp(root);
}

}  // namespace

void CarRecipes::GameCar(td::GameObject& root, const CarModelSpec& model) { DrivableCar(root, model, false); }

void CarRecipes::NetworkCar(td::GameObject& root, const CarModelSpec& model) { DrivableCar(root, model, true); }

// Nobody gets in: the computer driver drives it, its lamps and indicators show, and it is
// not one of the cars the level binds (tagged CONVOY_CAR_TAG, not the player car tag).
void CarRecipes::ConvoyCar(td::GameObject& root, const CarModelSpec& model) {
  Body(root, model, false);
  root.SetTag(CONVOY_CAR_TAG);
  Paint(root, model);
  VehiclePackage(root, model, false, true);
  Lights(root, model);
  Indicators(root);
  OnCarLayer(root);
}

void CarRecipes::GarageCar(td::GameObject& root, const CarModelSpec& model) {
  Body(root, model, true);
  Paint(root, model);
  Tuning(root, model);
  PartTuning(root, model);
}

void CarRecipes::RegisterPartPrefabs(td::Application& app) {
  struct Part {
    const char* prefab;
    td::Vector3 size;
  };
  for (const Part& part : {Part{BULL_BAR_PREFAB, {1.4f, 0.35f, 0.15f}}, Part{WING_PREFAB, {1.5f, 0.08f, 0.35f}}}) {
    app.GetPrefabs().Register(part.prefab, [&app, part](td::GameObject& root) {
      root.AddComponent<td::MeshFilter>()->SetSharedMesh(CarBodyMesh::Build(part.size));
      auto material = std::make_shared<td::Material>(app.GetService<td::ShaderService>().Get("Standard"), part.prefab);
      material->SetMainColor(td::Color(0.12f, 0.12f, 0.13f, 1));
      root.AddComponent<td::MeshRenderer>()->SetSharedMaterial(material);
    });
  }
}

void CarRecipes::TrafficCar(td::GameObject& root, const CarModelSpec& model) {
  Body(root, model, true);
  Paint(root, model);
  TrafficMover(root);
  TrafficWheelsAndSensor(root, model);
  OnLayer(root, TRAFFIC_LAYER);
}

void CarRecipes::Build(td::GameObject& root, const CarModelSpec& model, CarModelKind kind) {
  switch (kind) {
    case CarModelKind::TRAFFIC: return TrafficCar(root, model);
    case CarModelKind::GAME: return GameCar(root, model);
    case CarModelKind::NETWORK: return NetworkCar(root, model);
    case CarModelKind::GARAGE: return GarageCar(root, model);
    case CarModelKind::CONVOY: return ConvoyCar(root, model);
  }
}

}  // namespace game
