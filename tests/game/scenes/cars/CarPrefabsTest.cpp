// The car prefabs: what every model is made of, that the catalogue finds its models, the
// root hook, and that the bodies are real physics bodies.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Profile/CarStateHolder.h"
#include "game/Profile/Constants.h"
#include "game/Profile/ContentSettings.h"
#include "game/scenes/CarPrefabs.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/NetworkService.h"

namespace game {
namespace {

constexpr CarModelKind KINDS[] = {CarModelKind::GAME, CarModelKind::GARAGE, CarModelKind::NETWORK};

// Each test on a server of its own, so that registering networked templates never
// touches the process-wide one.
struct CarsApp {
  CarsApp() {
    app.GetService<td::net::NetworkService>().UseServer(std::make_shared<td::net::LocalRoomServer>());
    CarPrefabs::Register(app);
  }
  td::Application app;
};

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
      EXPECT_EQ(body->IsKinematic(), kind == CarModelKind::GARAGE);
      auto* box = car->GetComponent<td::BoxCollider>();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->GetSize(), model.bodySize);
      EXPECT_FALSE(box->IsTrigger());
      ASSERT_EQ(car->transform()->GetChildCount(), 4);
      const float x = model.track / 2, y = model.wheelRadius, z = model.wheelBase / 2;
      const td::Vector3 expected[] = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
      for (int i = 0; i < 4; ++i) {
        td::Transform* wheel = car->transform()->Find(CarPrefabs::WHEEL_NAMES[i]);
        ASSERT_NE(wheel, nullptr) << CarPrefabs::WHEEL_NAMES[i];
        EXPECT_EQ(wheel->GetLocalPosition(), expected[i]) << CarPrefabs::WHEEL_NAMES[i];
      }
    }
  }
}

TEST(CarPrefabs, EveryCatalogueCarFindsItsThreeModels) {
  CarsApp cars;
  auto catalogue = ContentSettings::Instance();
  ASSERT_NE(catalogue, nullptr);
  auto& network = cars.app.GetService<td::net::NetworkService>();
  std::set<std::string> modelled;
  for (const CarModelSpec& model : CarPrefabs::Models()) modelled.insert(model.carId);
  for (const auto& car : catalogue->cars) {
    SCOPED_TRACE(car->id);
    EXPECT_TRUE(modelled.count(car->id));
    EXPECT_TRUE(cars.app.GetPrefabs().Contains(car->gameModel)) << car->gameModel;
    EXPECT_TRUE(cars.app.GetPrefabs().Contains(car->garageModel)) << car->garageModel;
    EXPECT_TRUE(cars.app.GetPrefabs().Contains(car->prefabName)) << car->prefabName;
    EXPECT_TRUE(network.IsNetworkedTemplate(car->prefabName)) << car->prefabName;
    td::GameObject* model = car->InstantiateGameModel(td::Vector3(0, 0, 0), td::Quaternion::Identity());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetComponent<CarStateHolder>()->CarId(), car->id);
  }
  EXPECT_EQ(modelled.size(), catalogue->cars.size());
}

// What a hook added wakes after the whole car exists, as the vehicle controller needs.
class ControllerProbe : public td::Behaviour {
  TD_TYPE(ControllerProbe, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ControllerProbe>&) {}
  int wheelsAtAwake = -1;
  void Awake() override { wheelsAtAwake = transform()->GetChildCount(); }
};

TEST(CarPrefabs, RootHooksRunOnEveryCarWithItsModelAndKind) {
  CarsApp cars;
  std::vector<std::string> seen;
  CarPrefabs::AddRootHook(cars.app, [&](td::GameObject& root, const CarModelSpec& model, CarModelKind kind) {
    seen.push_back(model.carId + "/" + std::to_string(static_cast<int>(kind)) + "/" +
                   std::to_string(root.transform()->GetChildCount()));
    if (kind != CarModelKind::GARAGE) root.AddComponent<ControllerProbe>();
  });
  td::GameObject* game = cars.app.Instantiate("Car02");
  td::GameObject* garage = cars.app.Instantiate("Car02_Garage");
  EXPECT_EQ(seen, (std::vector<std::string>{"car_02/0/4", "car_02/1/4"}));
  ASSERT_NE(game->GetComponent<ControllerProbe>(), nullptr);
  EXPECT_EQ(game->GetComponent<ControllerProbe>()->wheelsAtAwake, 4);
  EXPECT_EQ(garage->GetComponent<ControllerProbe>(), nullptr);
}

TEST(CarPrefabs, GameCarFallsOntoTheGroundWhileTheGarageCarStays) {
  CarsApp cars;
  td::GameObject* ground = cars.app.CreateGameObject("Ground");
  ground->AddComponent<td::BoxCollider>()->SetSize(td::Vector3(100, 1, 100));
  ground->transform()->SetPosition(td::Vector3(0, -0.5f, 0));
  td::GameObject* game = cars.app.Instantiate("Car01", td::Vector3(0, 3, 0));
  td::GameObject* garage = cars.app.Instantiate("Car01_Garage", td::Vector3(10, 3, 0));
  for (int i = 0; i < 150; ++i) cars.app.Step(0.02);
  const float y = game->transform()->GetPosition().y;
  // The box's bottom sits at wheel-centre height above the root; resting on the ground
  // puts the root at minus the wheel radius.
  EXPECT_NEAR(y, -CarPrefabs::Models()[0].wheelRadius, 0.1f);
  EXPECT_FLOAT_EQ(garage->transform()->GetPosition().y, 3.0f);
}

}  // namespace
}  // namespace game
