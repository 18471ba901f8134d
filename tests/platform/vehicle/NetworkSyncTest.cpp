// SPDX-License-Identifier: MIT
// The car's network synchronisation: the record an owner writes drives a remote copy
// (inputs, engine, gear, lamps), the copy's body is pulled towards the owner's state, and
// broken records change nothing.

#include <limits>
#include <memory>

#include "VehicleFixture.h"
#include "platform/network/NetworkView.h"
#include "platform/vehicle/CarNetworkSync.h"

namespace td::vehicle::test {
namespace {

// Passes car state from one car to another by hand, without a connection, and checks how a copy
// follows it. NetworkedCar binds a view and reports the instantiation, which makes a car either
// the owner or a remote copy; Record then lets a car write its state to a list, and Deliver lets a
// car read one. Inputs, gear and lamps apply during delivery, while the position is corrected in
// the steps after it.
class NetworkSyncTest : public VehicleTest {
 protected:
  // A car whose root carries a network view bound as created by another player (or the
  // local one).
  CarController* NetworkedCar(Vector3 at, bool mine, const std::string& name) {
    CarParts parts = NoEnterExit();
    parts.networkSync = true;
    CarController* car = MakeCar(at, 0, parts, name);
    auto info = std::make_shared<net::InstantiationInfo>();
    info->senderIsLocal = mine;
    info->viewIds = {mine ? 1001 : 2001};
    auto* view = car->gameObject()->AddComponent<net::NetworkView>();
    view->Bind(info->viewIds[0], info);
    net::NetworkMessageInfo msg;
    // The same flag goes into the view's information and into this message, so both agree on who
    // created the car.
    msg.senderIsLocal = mine;
    car->GetComponent<CarNetworkSync>()->OnNetworkInstantiate(msg);
    return car;
  }
  static std::vector<net::NetValue> Record(CarController& car) {
    // The direction of the stream decides what OnSerializeNetworkView does: it fills a writing
    // stream here and consumes a reading one in Deliver.
    net::Stream out = net::Stream::ForWriting();
    car.GetComponent<CarNetworkSync>()->OnSerializeNetworkView(out, {});
    return out.TakeItems();
  }
  static void Deliver(CarController& car, std::vector<net::NetValue> items) {
    // The list was passed by value, so moving it on leaves the caller's record intact.
    net::Stream in = net::Stream::ForReading(std::move(items));
    car.GetComponent<CarNetworkSync>()->OnSerializeNetworkView(in, {});
  }
};

TEST_F(NetworkSyncTest, TheOwnersRecordDrivesTheRemoteCopy) {
  CarController* owner = NetworkedCar(Vector3(0, 0, 0), true, "Owner");
  CarController* copy = NetworkedCar(Vector3(20, 0, 0), false, "Copy");
  EXPECT_TRUE(copy->externalController);
  EXPECT_TRUE(copy->GetComponent<CarNetworkSync>()->IsRemoteCopy());
  EXPECT_FALSE(owner->GetComponent<CarNetworkSync>()->IsRemoteCopy());

  owner->externalController = true;
  owner->gasInput = 0.8f;
  owner->steerInput = -0.25f;
  owner->SetIndicators(IndicatorsOn::ALL);
  owner->highBeamHeadLightsOn = true;
  Run(2);
  const std::vector<net::NetValue> record = Record(*owner);
  // The records written by hand in the other tests depend on this layout: four floats, position,
  // rotation, two vectors, a bool, two integers and a bool.
  ASSERT_EQ(record.size(), 12u);
  Deliver(*copy, record);
  EXPECT_FLOAT_EQ(copy->gasInput, 0.8f);
  EXPECT_FLOAT_EQ(copy->steerInput, -0.25f);
  EXPECT_EQ(copy->indicatorsOn, IndicatorsOn::ALL);
  EXPECT_TRUE(copy->highBeamHeadLightsOn);
  EXPECT_EQ(copy->currentGear, owner->currentGear);

  EXPECT_TRUE(copy->GetComponent<CarNetworkSync>()->received);
}

TEST_F(NetworkSyncTest, EachStepPullsTheCopyAShareOfTheWayToTheOwnersPredictedPosition) {
  CarController* copy = NetworkedCar(Vector3(0, 0, 0), false, "Copy");
  // Gives the car time to settle on its wheels, so that the distances measured from here come from
  // the pull.
  Run(0.5);
  const Vector3 at = copy->transform()->GetPosition();
  // The owner 2 m ahead, standing: 8 % of the way (0.02 s × 4) per step.
  Deliver(*copy, {0.0f, 0.0f, 0.0f, 0.0f, at + Vector3(0, 0, 2), Quaternion::Identity(), Vector3::Zero(),
                  Vector3::Zero(), true, int32_t{0}, int32_t{0}, false});
  app.Step(FRAME);
  EXPECT_NEAR(copy->transform()->GetPosition().z - at.z, 0.16f, 0.02f);
  app.Step(FRAME);
  // The first step covers 0.16 of the 2 m and leaves 1.84. The second takes 8 % of that, about
  // 0.147, which makes 0.307 in all.
  EXPECT_NEAR(copy->transform()->GetPosition().z - at.z, 0.16f + 0.92f * 0.16f, 0.03f);
}

TEST_F(NetworkSyncTest, ACopyFarFromTheOwnerIsPlacedAtTheOwnersPosition) {
  CarController* copy = NetworkedCar(Vector3(0, 0, 0), false, "Copy");
  std::vector<net::NetValue> record = {0.0f, 0.0f, 0.0f, 0.0f, Vector3(0, 0, 40), Quaternion::Identity(),
                                      Vector3::Zero(), Vector3::Zero(), true, int32_t{0}, int32_t{0}, false};
  Deliver(*copy, record);
  app.Step(FRAME);
  // A pull of 8 % would cover only 3.2 m of the 40 in this one step, so arriving there shows that
  // the copy was placed and not pulled.
  EXPECT_NEAR(copy->transform()->GetPosition().z, 40, 0.05f);
}

TEST_F(NetworkSyncTest, BrokenRecordsAndOutOfRangeValuesChangeNothing) {
  CarController* copy = NetworkedCar(Vector3(0, 0, 0), false, "Copy");
  const Vector3 at = copy->transform()->GetPosition();
  struct Case {
    const char* name;
    std::vector<net::NetValue> items;
  } cases[] = {
      {"short", {1.0f, 0.0f}},
      {"wrong types", {std::string("gas"), 0.0f, 0.0f, 0.0f, Vector3(0, 0, 40), Quaternion::Identity(),
                       Vector3::Zero(), Vector3::Zero(), true, int32_t{0}, int32_t{0}, false}},
      {"empty", {}},
  };
  // The record with wrong types has the full twelve items, so its length alone does not give it
  // away. Its valid position of 40 must be ignored too: a broken record is refused as a whole.
  for (const Case& c : cases) {
    Deliver(*copy, c.items);
    app.Step(FRAME);
    EXPECT_EQ(copy->gasInput, 0) << c.name;
    EXPECT_FALSE(copy->GetComponent<CarNetworkSync>()->received) << c.name;
    EXPECT_NEAR(copy->transform()->GetPosition().z, at.z, 0.05f) << c.name;
  }
  // A well-formed record with a gear and a lamp mode the car does not have.
  Deliver(*copy, {1.0f, 0.0f, 0.0f, 0.0f, at, Quaternion::Identity(), Vector3::Zero(), Vector3::Zero(), true,
                  int32_t{42}, int32_t{-7}, false});
  // In a well-formed record only the bad values are dropped: 42 leaves the gear at 0 and -7 leaves
  // the lamps off, while the gas of 1 beside them is taken.
  EXPECT_EQ(copy->currentGear, 0);
  EXPECT_EQ(copy->indicatorsOn, IndicatorsOn::OFF);
  EXPECT_EQ(copy->gasInput, 1);
}

// The car is made without NetworkedCar, so it has the component but was never reported as
// instantiated over the network. Treated as a remote copy, it would jump to z = 40 as in the test
// of the distant copy.
TEST_F(NetworkSyncTest, ALocalModelWithTheComponentLeftOnIsNotMoved) {
  CarParts parts = NoEnterExit();
  parts.networkSync = true;
  CarController* local = MakeCar(Vector3(0, 0, 0), 0, parts, "Local");
  Deliver(*local, {0.0f, 0.0f, 0.0f, 0.0f, Vector3(0, 0, 40), Quaternion::Identity(), Vector3::Zero(),
                   Vector3::Zero(), true, int32_t{0}, int32_t{0}, false});
  Run(0.2);
  EXPECT_NEAR(local->transform()->GetPosition().z, 0, 0.05f);
}

}  // namespace
}  // namespace td::vehicle::test
