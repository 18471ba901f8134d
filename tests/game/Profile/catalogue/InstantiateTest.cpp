// SPDX-License-Identifier: MIT
// Creating car models from catalogue entries: placement, the holder, local-only copies,
// and the networked model.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CatalogueFixtures.h"
#include "engine/core/TypeInfo.h"
#include "game/Profile/NetworkOnlyComponents.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/NetworkService.h"
#include "platform/network/NetworkView.h"
#include "tests/support/MathMatchers.h"

namespace game {
namespace {

using td::test::Near;
using test::HolderProbe;

// Stands in for the vehicle package's state synchronisation.
class SyncProbe : public td::Behaviour {
  TD_TYPE(SyncProbe, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<SyncProbe>&) {}
  // Stays true once OnEnable has run. IsEnabled() alone could not tell a component disabled before
  // waking from one that was enabled first and switched off afterwards.
  bool enabledOnce = false;
  void OnEnable() override { enabledOnce = true; }
};
class DerivedSync final : public SyncProbe {
  // Names SyncProbe as the base type. The test lists just "SyncProbe" as network-only and expects
  // this derived component to be disabled as well.
  TD_TYPE(DerivedSync, SyncProbe)

 public:
  static void Register(td::TypeBuilder<DerivedSync>&) {}
};

// Registers the templates that the tests ask for by name; a template is a function that fills an
// empty root object. HolderProbe is in all four, because it records what Awake could see. "Held"
// brings its own CarStateHolder, and "Networked" has the view and the synchronisation component
// that a local copy must not run. The registrations belong to one application, so each test
// repeats them.
void RegisterTestPrefabs(td::Application& app) {
  app.GetPrefabs().Register("Plain", [](td::GameObject& root) {
    root.AddComponent<HolderProbe>();
    td::GameObject::Create("Wheel_FL", root.transform());
  });
  app.GetPrefabs().Register("Garage", [](td::GameObject& root) { root.AddComponent<HolderProbe>(); });
  app.GetPrefabs().Register("Held", [](td::GameObject& root) {
    root.AddComponent<CarStateHolder>();
    root.AddComponent<HolderProbe>();
  });
  app.GetPrefabs().Register("Networked", [](td::GameObject& root) {
    root.AddComponent<td::net::NetworkView>();
    root.AddComponent<DerivedSync>();
    root.AddComponent<HolderProbe>();
  });
}

// The three model fields name three different templates, so a method that read the wrong field
// would give a visibly wrong object: "Plain" has a wheel child, and "Garage" is recognised by its
// name.
std::shared_ptr<ContentSettings::CarState> Car() {
  auto car = test::MakeCar("car_07", LockType::MONEY);
  car->gameModel = "Plain";
  car->garageModel = "Garage";
  car->prefabName = "Networked";
  return car;
}

TEST(InstantiateModel, WithoutParentPlacesInTheWorldAndAwakeSeesTheHolder) {
  td::Application app;
  RegisterTestPrefabs(app);
  auto car = Car();
  const td::Quaternion yaw = td::Quaternion::Euler(0, 90, 0);
  td::GameObject* model = car->InstantiateGameModel(td::Vector3(3, 1, -2), yaw);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform()->GetParent(), nullptr);
  EXPECT_TRUE(Near(model->transform()->GetPosition(), td::Vector3(3, 1, -2)));
  // Rotations are compared by the angle between them, since a quaternion and its negative describe
  // the same rotation and a comparison by component could reject a correct result.
  EXPECT_NEAR(td::Quaternion::Angle(model->transform()->GetRotation(), yaw), 0, 0.05f);
  auto* holder = model->GetComponent<CarStateHolder>();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->state.get(), car.get()) << "the holder points at the entry itself";
  auto* probe = model->GetComponent<HolderProbe>();
  // The probe copied these values during Awake, so the match proves that the holder was filled and
  // the position set before the model's components woke. Setting them after creation would be too
  // late for such components.
  EXPECT_EQ(probe->carIdAtAwake, "car_07");
  EXPECT_TRUE(Near(probe->localPositionAtAwake, td::Vector3(3, 1, -2)));
  EXPECT_NE(model->transform()->Find("Wheel_FL"), nullptr);
}

// The stand is both moved and turned, so a model placed as if the coordinates were the world's, or
// with the stand's rotation left out, ends up in the wrong place.
TEST(InstantiateModel, WithParentTakesPositionAndRotationRelativeToIt) {
  td::Application app;
  RegisterTestPrefabs(app);
  td::GameObject* stand = app.CreateGameObject("Stand");
  stand->transform()->SetPosition(td::Vector3(10, 0, 0));
  stand->transform()->SetRotation(td::Quaternion::Euler(0, 90, 0));
  auto car = Car();
  td::GameObject* model = car->InstantiateGarageModel(td::Vector3(1, 0, 0), td::Quaternion::Identity(),
                                                      stand->transform());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform()->GetParent(), stand->transform());
  EXPECT_TRUE(Near(model->transform()->GetLocalPosition(), td::Vector3(1, 0, 0)));
  // One unit along the stand's own x axis, which is turned by 90 degrees, so the world position is
  // not (11, 0, 0).
  EXPECT_TRUE(Near(model->transform()->GetPosition(), stand->transform()->TransformPoint(td::Vector3(1, 0, 0))));
  // The rotation passed in is the identity, which leaves the model facing exactly as its parent
  // does.
  EXPECT_NEAR(td::Quaternion::Angle(model->transform()->GetRotation(), stand->transform()->GetRotation()), 0, 0.05f);
  // The copy keeps the template's name unchanged, which also shows that garageModel was the field
  // used.
  EXPECT_EQ(model->GetName(), "Garage");
}

TEST(InstantiateModel, ReusesTheTemplatesHolder) {
  td::Application app;
  RegisterTestPrefabs(app);
  auto car = Car();
  td::GameObject* model = car->InstantiateModel("Held", td::Vector3::Zero(), td::Quaternion::Identity());
  ASSERT_NE(model, nullptr);
  // A second holder beside the template's own would leave GetComponent with two candidates, one of
  // them without this entry.
  ASSERT_EQ(model->GetComponents<CarStateHolder>().size(), 1u);
  EXPECT_EQ(model->GetComponent<CarStateHolder>()->state.get(), car.get());
  EXPECT_EQ(model->GetComponent<HolderProbe>()->carIdAtAwake, "car_07");
}

// A local copy may come from the same template as the networked model, so its network parts have
// to be off from the start.
TEST(InstantiateModel, LocalCopiesHaveTheirNetworkOnlyComponentsDisabledBeforeTheyWake) {
  td::Application app;
  RegisterTestPrefabs(app);
  // Must come before the model is created, since the list is applied while it is being built.
  // NetworkView is not added here, yet it is expected to be disabled too.
  app.GetService<NetworkOnlyComponents>().Add("SyncProbe");
  auto car = Car();
  td::GameObject* model = car->InstantiateModel("Networked", td::Vector3::Zero(), td::Quaternion::Identity());
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->GetComponent<td::net::NetworkView>()->IsEnabled());
  auto* sync = model->GetComponent<DerivedSync>();
  EXPECT_FALSE(sync->IsEnabled());
  EXPECT_FALSE(sync->enabledOnce);
  // Components outside the network-only list stay enabled.
  EXPECT_TRUE(model->GetComponent<HolderProbe>()->IsEnabled());
}

TEST(InstantiateModel, UnknownPrefabGivesNullAndAnEntryNotMadeSharedIsCopied) {
  td::Application app;
  RegisterTestPrefabs(app);
  auto car = Car();
  car->gameModel = "NoSuchCar";
  EXPECT_EQ(car->InstantiateGameModel(td::Vector3::Zero(), td::Quaternion::Identity()), nullptr);
  EXPECT_TRUE(app.GetLog().Contains("no prefab named 'NoSuchCar'"));
  // The deferral of Awake ended with the failed call: a later object wakes at once.
  td::GameObject* later = app.CreateGameObject("Later");
  EXPECT_EQ(later->AddComponent<HolderProbe>()->carIdAtAwake, "<no holder>");

  // A plain local object has no shared owner, so the holder cannot share it and gets a copy. That
  // is why the id is checked below, and not the address as in the other tests.
  ContentSettings::CarState onStack;
  onStack.id = "stack";
  onStack.gameModel = "Plain";
  td::GameObject* model = onStack.InstantiateGameModel(td::Vector3::Zero(), td::Quaternion::Identity());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetComponent<CarStateHolder>()->CarId(), "stack");
}

// The order of the steps is the point: choose a server, register the template as networked, show
// that creation is refused outside a room, then connect, create a room and try again with the same
// arguments.
TEST(InstantiateMultiplayerModel, CreatesTheNetworkedTemplateInARoomWithAHolder) {
  td::Application app;
  RegisterTestPrefabs(app);
  auto& network = app.GetService<td::net::NetworkService>();
  ASSERT_TRUE(network.UseServer(std::make_shared<td::net::LocalRoomServer>()));
  network.RegisterNetworkedTemplate("Networked");
  auto car = Car();

  EXPECT_EQ(car->InstantiateMultiplayerModel(td::Vector3(1, 2, 3), td::Quaternion::Identity(), 0), nullptr)
      << "outside a room nothing is created";

  td::net::NetworkClient& client = network.Client();
  ASSERT_EQ(client.Connect("1.0"), td::net::OpResult::OK);
  // The connection makes progress as the application is stepped. Thirty steps of 0.05 s allow 1.5
  // simulated seconds, and the limit keeps a connection that does not arrive from looping forever.
  // Joining the room below waits in the same way.
  for (int i = 0; i < 30 && client.State() != td::net::ClientState::ON_MASTER; ++i) app.Step(0.05);
  ASSERT_EQ(client.CreateRoom("", {}), td::net::OpResult::OK);
  for (int i = 0; i < 30 && !client.InRoom(); ++i) app.Step(0.05);
  ASSERT_TRUE(client.InRoom());

  td::GameObject* model = car->InstantiateMultiplayerModel(td::Vector3(1, 2, 3), td::Quaternion::Identity(), 0);
  ASSERT_NE(model, nullptr);
  auto* view = model->GetComponent<td::net::NetworkView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsEnabled()) << "the networked copy keeps its view";
  EXPECT_TRUE(view->IsMine());
  // The "Networked" template has no holder of its own, so the one found here was added by the
  // call.
  ASSERT_EQ(model->GetComponents<CarStateHolder>().size(), 1u);
  EXPECT_EQ(model->GetComponent<CarStateHolder>()->state.get(), car.get());
  // The view's id leads back to this very object, so it has been registered with the network
  // service.
  EXPECT_EQ(network.FindObject(view->ViewId()), model);
}

}  // namespace
}  // namespace game
