// SPDX-License-Identifier: MIT
// The car prefabs: what every model is made of, what each kind's recipe adds, that the
// catalogue finds its models, and that the bodies are real physics bodies.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "game/Car/CarChildren.h"
#include "game/Car/Gasoline.h"
#include "game/Car/Horn.h"
#include "game/Car/Siren.h"
#include "game/Car/CarBehaviour.h"
#include "game/Garage/CarColorRule.h"
#include "game/Garage/CarNumber.h"
#include "game/Garage/CarPainterV2.h"
#include "game/Garage/CarTuningController.h"
#include "game/Garage/CarTuningOptions.h"
#include "game/Garage/PaintObject.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "game/Profile/CarStateHolder.h"
#include "game/Profile/Constants.h"
#include "game/Profile/ContentSettings.h"
#include "game/scenes/CarPrefabs.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/NetworkService.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarEnterExit.h"
#include "platform/vehicle/CarNetworkSync.h"
#include "platform/uvpaint/UvPainter.h"

namespace game {
namespace {

// The looping tests run each entry against every model, so a kind added here is held to all their
// checks at once, including the one that lets only GARAGE bodies be kinematic.
constexpr CarModelKind KINDS[] = {CarModelKind::GAME, CarModelKind::GARAGE, CarModelKind::NETWORK};

// Each test on a server of its own, so that registering networked templates never
// touches the process-wide one.
struct CarsApp {
  // The room server goes in before Register runs. The other way round, the networked templates
  // would be registered while the default server was still in use.
  CarsApp() {
    app.GetService<td::net::NetworkService>().UseServer(std::make_shared<td::net::LocalRoomServer>());
    CarPrefabs::Register(app);
  }
  td::Application app;
};

// Every model kind carries its tuning: the catalogue id, colours covering every lock, a
// wheels painter with wheel colours, tinted glass, a plate, the brush's decal property.
TEST(CarPrefabs, EveryModelCarriesItsTuningWithEveryKindOfColourLock) {
  using Lock = CarTuningController::LockType;
  // One application holds every car of the loop and is never stepped, so the checks see each car
  // just as Instantiate leaves it: number and plate text must be in place without a frame having
  // run.
  CarsApp cars;
  // Not every model has optional parts, so these flags gather over the whole loop and are judged
  // once after it.
  bool wheelSets = false, spoilers = false, hoods = false;
  for (const CarModelSpec& model : CarPrefabs::Models()) {
    for (CarModelKind kind : KINDS) {
      SCOPED_TRACE(model.PrefabName(kind));
      td::GameObject* car = cars.app.Instantiate(model.PrefabName(kind));
      auto* tuning = car->GetComponent<CarTuningController>();
      ASSERT_NE(tuning, nullptr);
      EXPECT_EQ(tuning->carStateId, model.carId);
      ASSERT_GE(tuning->colors.size(), 3u);
      // Body and wheel locks go into one set, so repeats do not matter and a type may come from
      // either list. Together they must give exactly the five types; a missing one fails, and so
      // does an extra one.
      std::set<Lock> locks;
      for (const auto& c : tuning->colors) locks.insert(c.lockType);
      for (const auto& c : tuning->wheelColors) locks.insert(c.lockType);
      EXPECT_EQ(locks, (std::set<Lock>{Lock::None, Lock::Money, Lock::ByAd, Lock::ByTime, Lock::Timed}));
      EXPECT_TRUE(td::Alive(tuning->wheelsPainter));
      // GetComponent gives the first painter on the root, which is the body's. If the wheels
      // painter were that same one, wheel colours would be laid on the body.
      EXPECT_NE(tuning->wheelsPainter.Get(), car->GetComponent<CarPainterV2>());
      EXPECT_FALSE(tuning->wheelColors.empty());
      EXPECT_NE(tuning->toner.material, nullptr);
      EXPECT_FALSE(tuning->toner.renderers.empty());
      EXPECT_NE(car->GetComponentInChildren<CarNumber>(), nullptr);
      // The paint test below stamps into this same property, so a car without it in the list would
      // be paintable but have its decals left out of the tuning.
      EXPECT_NE(std::ranges::find(tuning->decalTextureNames, std::string("_DecalTex")), tuning->decalTextureNames.end());
      // A fresh profile: the default look, shown on the plate.
      EXPECT_EQ(tuning->Number(), "PLAYER");
      // The text object is compared as well as the stored number, which catches a number that is
      // set but never reaches the plate.
      EXPECT_EQ(car->GetComponentInChildren<CarNumber>()->numberText->text, "PLAYER");
      // More than one entry is needed for a choice: a list with a single part has nothing to
      // switch to.
      wheelSets |= tuning->customWheels.size() > 1;
      spoilers |= tuning->customSpoilers.size() > 1;
      hoods |= tuning->customHoods.size() > 1;
    }
  }
  // Each sort of part must be offered by some model, but not necessarily all three by the same
  // one.
  EXPECT_TRUE(wheelSets && spoilers && hoods);
}

TEST(CarPrefabs, EveryModelHasABodyAndFourWheelsPlacedByItsDimensions) {
  CarsApp cars;
  for (const CarModelSpec& model : CarPrefabs::Models()) {
    for (CarModelKind kind : KINDS) {
      const std::string name = model.PrefabName(kind);
      SCOPED_TRACE(name);
      td::GameObject* car = cars.app.Instantiate(name);
      ASSERT_NE(car, nullptr);
      EXPECT_EQ(car->GetTag(), Constants::PLAYER_CAR_TAG);
      auto* body = car->GetComponent<td::Rigidbody>();
      ASSERT_NE(body, nullptr);
      EXPECT_FLOAT_EQ(body->GetMass(), model.mass);
      // Only the garage car is kinematic, which keeps gravity from moving it while it is on show.
      EXPECT_EQ(body->IsKinematic(), kind == CarModelKind::GARAGE);
      auto* box = car->GetComponent<td::BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->GetSize(), model.bodySize);
      EXPECT_FALSE(box->IsTrigger());
      if (kind == CarModelKind::GARAGE) {
        // The wheels, the painted body, the glass, the plate, the optional parts, and the
        // part tuning's "Tuning" child with its two mount points.
        const CarTuningOptions& options = CarTuningSettings::Instance()->For(model.carId);
        // Seven stands for four wheels, body, glass and plate, three for "Tuning" and its mount
        // points. A model with two spoilers and two hoods gives 7 + 3 + 4 = 14; wheel sets do not
        // enter the sum. The drivable kinds have further children, so their count is not checked
        // here.
        EXPECT_EQ(car->transform()->GetChildCount(),
                  7 + 3 + static_cast<int>(options.spoilers.size() + options.hoods.size()));
      }
      // The height equals the wheel radius, so the tyres touch the ground at the root's own y of
      // 0. With a track of 1.6, a radius of 0.3 and a wheelbase of 2.6, the first wheel sits at
      // (-0.8, 0.3, 1.3).
      const float x = model.track / 2, y = model.wheelRadius, z = model.wheelBase / 2;
      // The order must match WHEEL_NAMES, as both are read with the same index: negative x then
      // positive x at the positive z end, then the same pair at the negative z end.
      const td::Vector3 expected[] = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
      for (int i = 0; i < 4; ++i) {
        td::Transform* wheel = car->transform()->Find(CarPrefabs::WHEEL_NAMES[i]);
        ASSERT_NE(wheel, nullptr) << CarPrefabs::WHEEL_NAMES[i];
        EXPECT_EQ(wheel->GetLocalPosition(), expected[i]) << CarPrefabs::WHEEL_NAMES[i];
      }
    }
  }
}

TEST(CarPrefabs, EveryModelIsPaintableAndTheShaderFamiliesAreAllUsed) {
  CarsApp cars;
  // One model has one paint family, so the full set can only be compared after the loop.
  std::set<PaintFamily> families;
  for (const CarModelSpec& model : CarPrefabs::Models()) {
    for (CarModelKind kind : KINDS) {
      SCOPED_TRACE(model.PrefabName(kind));
      td::GameObject* car = cars.app.Instantiate(model.PrefabName(kind));
      ASSERT_NE(car, nullptr);
      td::Transform* body = car->transform()->Find(CarChildren::BODY);
      ASSERT_NE(body, nullptr);
      ASSERT_NE(body->gameObject()->GetComponent<PaintObject>(), nullptr);
      const auto& mesh = body->gameObject()->GetComponent<td::MeshFilter>()->GetSharedMesh();
      ASSERT_NE(mesh, nullptr);
      // Painting finds its texels through the texture coordinates, so each vertex needs one.
      EXPECT_EQ(mesh->Uv().size(), mesh->Vertices().size());
      // This is the shared material, not a copy, so the texture that Paint leaves in it can be
      // read back through the same pointer further down.
      auto paint = body->gameObject()->GetComponent<td::Renderer>()->GetSharedMaterial();
      ASSERT_NE(paint, nullptr);
      families.insert(CarColorRule::FamilyOf(*paint));
      auto decals = paint->GetTexture("_DecalTex");
      ASSERT_NE(decals, nullptr);
      EXPECT_GE(decals->Width(), 512);
      EXPECT_GE(decals->Height(), 512);

      // The body's painter comes first (the one the tuning state finds), then the wheels'.
      auto painters = car->GetComponents<CarPainterV2>();
      // Fatal, because both entries are indexed next.
      ASSERT_EQ(painters.size(), 2u);
      EXPECT_EQ(painters[0]->renderers().size(), 1u);
      EXPECT_EQ(painters[1]->renderers().size(), 4u);

      // A stamp from in front of the car lands on the front of the body.
      const td::Vector3 front = body->GetPosition() - td::Vector3(0, 0, model.bodySize.z);
      td::uvpaint::UvPainter painter;
      painter.SetTextureProperty("_DecalTex");
      // All 16 texels are opaque white, so a result of zero texels means the stamp missed, not
      // that the brush was transparent.
      auto stamp = std::make_shared<td::Texture2D>(4, 4);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) stamp->SetPixel32(x, y, {255, 255, 255, 255});
      auto result = painter.Paint(*body->gameObject(), front, td::Quaternion::Identity(), stamp.get(), {0.5f, {1, 0, 0, 1}, 0, 1});
      EXPECT_GT(result.texels, 0);
      // The cast gives null for a plain texture, so this holds only if the material now shows a
      // render texture.
      EXPECT_TRUE(std::dynamic_pointer_cast<td::RenderTexture>(paint->GetTexture("_DecalTex")));
    }
  }
  EXPECT_EQ(families, (std::set<PaintFamily>{PaintFamily::MASKED, PaintFamily::COLOR_MASK, PaintFamily::MAIN_COLOR}));
}

TEST(CarPrefabs, EveryCatalogueCarFindsItsThreeModels) {
  CarsApp cars;
  auto catalogue = ContentSettings::Instance();
  ASSERT_NE(catalogue, nullptr);
  auto& network = cars.app.GetService<td::net::NetworkService>();
  // The loop proves that every catalogue car has a model. The size comparison at the end covers
  // the other direction: a model without a catalogue entry would make this set the larger one.
  std::set<std::string> modelled;
  for (const CarModelSpec& model : CarPrefabs::Models()) modelled.insert(model.carId);
  for (const auto& car : catalogue->cars) {
    SCOPED_TRACE(car->id);
    EXPECT_TRUE(modelled.count(car->id));
    EXPECT_TRUE(cars.app.GetPrefabs().Contains(car->gameModel)) << car->gameModel;
    EXPECT_TRUE(cars.app.GetPrefabs().Contains(car->garageModel)) << car->garageModel;
    EXPECT_TRUE(cars.app.GetPrefabs().Contains(car->prefabName)) << car->prefabName;
    // Being a registered prefab is not enough for this one: the network service must know the name
    // as a template too.
    EXPECT_TRUE(network.IsNetworkedTemplate(car->prefabName)) << car->prefabName;
    td::GameObject* model = car->InstantiateGameModel(td::Vector3(0, 0, 0), td::Quaternion::Identity());
    ASSERT_NE(model, nullptr);
    // The names may all exist and still belong to another car; comparing the id on the built
    // object catches such a mix-up.
    EXPECT_EQ(model->GetComponent<CarStateHolder>()->CarId(), car->id);
  }
  EXPECT_EQ(modelled.size(), catalogue->cars.size());
}

// Objects of the recipe off `layer`; what a component makes when it wakes (the enter-exit's
// get-out point) is not the recipe's.
void CollectOffLayer(td::GameObject& go, int layer, std::vector<std::string>& off) {
  // Returning here skips the point's children as well as the point itself.
  if (go.GetName() == "GetOutPoint") return;
  if (go.GetLayer() != layer) off.push_back(go.GetName());
  for (td::Transform* child : go.transform()->Children()) CollectOffLayer(*child->gameObject(), layer, off);
}

TEST(CarPrefabs, EachKindCarriesWhatItsRecipeAdds) {
  CarsApp cars;
  // The flags are compared with the presence of each part, so an unwanted part fails just as a
  // missing one does: a garage car with a CarController is an error.
  const struct {
    CarModelKind kind;
    bool drivable, networked;
  } cases[] = {{CarModelKind::GAME, true, false}, {CarModelKind::NETWORK, true, true}, {CarModelKind::GARAGE, false, false}};
  for (const auto& c : cases) {
    const std::string name = CarPrefabs::Models()[1].PrefabName(c.kind);
    SCOPED_TRACE(name);
    td::GameObject* car = cars.app.Instantiate(name);
    ASSERT_NE(car, nullptr);
    EXPECT_NE(car->GetComponent<CarBehaviour>(), nullptr);
    EXPECT_EQ(car->GetComponent<td::vehicle::CarController>() != nullptr, c.drivable);
    EXPECT_EQ(car->GetComponent<td::vehicle::CarNetworkSync>() != nullptr, c.networked);
    EXPECT_EQ(car->GetComponentInChildren<td::vehicle::CarEnterExit>(true) != nullptr, c.drivable);
    for (const char* child : {CarChildren::HANDS, CarChildren::LIGHT_BAR, CarChildren::NAME_CARD, CarChildren::SIREN_MOUNT,
                              CarChildren::GIRL_SIT_PLACE, CarChildren::PLAYER_FPS_PLACE})
      EXPECT_EQ(car->transform()->Find(child) != nullptr, c.drivable) << child;
    // The garage car has none of the parts below, and several of them are dereferenced without a
    // further check.
    if (!c.drivable) continue;
    ASSERT_NE(car->GetComponent<Gasoline>(), nullptr);
    EXPECT_FALSE(car->GetComponent<Gasoline>()->IsEnabled());  // the level enables the player's own
    EXPECT_NE(car->GetComponent<Horn>(), nullptr);
    EXPECT_EQ(car->GetComponent<Siren>()->spawnPositons.size(), 2u);
    EXPECT_NE(car->GetComponent<ProfileHolder>()->nicknameText, nullptr);
    EXPECT_FALSE(car->transform()->Find(CarChildren::HANDS)->gameObject()->IsActiveSelf());
    std::vector<std::string> offLayer;
    CollectOffLayer(*car, CarRecipes::CAR_LAYER, offLayer);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(offLayer.empty()) << offLayer.front();
    auto* zone = car->transform()->Find(CarChildren::ENTER_EXIT)->gameObject()->GetComponent<td::BoxCollider>();
    ASSERT_NE(zone, nullptr);
    // A trigger reports overlaps without blocking anything, unlike the body's box, which must be
    // solid.
    EXPECT_TRUE(zone->IsTrigger());
  }
}

TEST(CarPrefabs, GameCarFallsOntoTheGroundWhileTheGarageCarStays) {
  CarsApp cars;
  td::GameObject* ground = cars.app.CreateGameObject("Ground");
  // The box is 1 high and centred at -0.5, so its top face lies at y = 0.
  ground->AddComponent<td::BoxCollider>()->SetSize(td::Vector3(100, 1, 100));
  ground->transform()->SetPosition(td::Vector3(0, -0.5f, 0));
  td::GameObject* game = cars.app.Instantiate("Car01", td::Vector3(0, 3, 0));
  // At x = 10 this car is still above the ground, which reaches 50 to each side, so it has the
  // same room to fall as the other.
  td::GameObject* garage = cars.app.Instantiate("Car01_Garage", td::Vector3(10, 3, 0));
  // 150 steps of 0.02 make 3 seconds. A fall of 3 units under ordinary gravity takes about 0.8
  // seconds, and the rest lets the suspension settle.
  for (int i = 0; i < 150; ++i) cars.app.Step(0.02);
  const float y = game->transform()->GetPosition().y;
  // It stands on its wheels: the root, at the tyres' contact points, on the ground.
  EXPECT_NEAR(y, 0, 0.1f);
  EXPECT_FLOAT_EQ(garage->transform()->GetPosition().y, 3.0f);
}

}  // namespace
}  // namespace game
