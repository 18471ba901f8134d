// SPDX-License-Identifier: MIT
// The computer driver: following waypoints, stopping at the end of an open route and
// before obstacles, leaving an uncontrollable car alone, resetting the route.

#include "VehicleFixture.h"
#include "platform/vehicle/ComputerDriver.h"

namespace td::vehicle::test {
namespace {

// Drives a car along a route of waypoint objects and compares the driver's own progress with where
// the car really is. Build has to run first in each test, since it fills the car, driver and route
// pointers; it hangs the points under the route in the order given, and currentWaypoint is an
// index into that order. The tests then change the car, the route or the road ahead and let
// simulated time pass.
class ComputerDriverTest : public VehicleTest {
 protected:
  CarController* car = nullptr;
  ComputerDriver* driver = nullptr;
  GameObject* route = nullptr;

  // A car at the origin facing +z, with a route of the given points under "Route".
  void Build(std::initializer_list<Vector3> points, bool loop) {
    route = app.CreateGameObject("Route");
    int i = 0;
    for (const Vector3& p : points) {
      GameObject* w = app.CreateGameObject("W" + std::to_string(i++), route->transform());
      w->transform()->SetPosition(p);
    }
    // The enter-exit child is left out because it keeps an empty car uncontrollable, and the
    // computer driver leaves such a car alone.
    CarParts parts = NoEnterExit();
    parts.computerDriver = true;
    car = MakeCar(Vector3::Zero(), 0, parts);
    driver = car->GetComponent<ComputerDriver>();
    driver->loopRoute = loop;
    driver->SetWaypointsContainer(route->transform());
  }
};

TEST_F(ComputerDriverTest, DrivesAnOpenRouteInOrderAndStopsAtItsEnd) {
  Build({{0, 0, 60}, {60, 0, 100}, {120, 0, 100}}, false);
  ASSERT_EQ(driver->WaypointCount(), 3);
  std::vector<int> visited;
  float closest[3] = {1e9f, 1e9f, 1e9f};
  const double took = RunUntil(
      [&] {
        // Only changes are recorded, so many frames spent heading for point 1 add a single 1. A
        // skipped point or a step back would make the list differ from 0, 1, 2.
        if (visited.empty() || visited.back() != driver->currentWaypoint) visited.push_back(driver->currentWaypoint);
        for (int i = 0; i < 3; ++i)
          closest[i] = std::min(closest[i], Vector3::Distance(car->transform()->GetPosition(),
                                                               route->transform()->GetChild(i)->GetPosition()));
        return driver->routeFinished && std::fabs(car->speed) < 0.5f;
      },
      60);
  ASSERT_GT(took, 0) << "at waypoint " << driver->currentWaypoint << ", speed " << car->speed;
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
  for (float d : closest) EXPECT_LT(d, driver->nextWaypointPassRadius + 1);
  EXPECT_LT(Vector3::Distance(car->transform()->GetPosition(), Vector3(120, 0, 100)), 10.f);
  EXPECT_GE(car->currentGear, 0) << "held with the handbrake, not reversing";
  Run(3);
  EXPECT_NEAR(car->speed, 0, 0.5f);
}

TEST_F(ComputerDriverTest, KeepsToItsTopSpeedOnALoopAndStartsOverAfterTheLastPoint) {
  Build({{0, 0, 150}, {0, 0, 300}, {0, 0, 450}}, true);
  driver->maximumSpeed = 50;
  Run(20);
  // The bounds leave room around the limit of 50: a little overshoot passes, but a car that crawls
  // or ignores the limit does not.
  EXPECT_LT(car->speed, 56);
  EXPECT_GT(car->speed, 35);
  RunUntil([&] { return driver->currentWaypoint == 0; }, 40);
  EXPECT_EQ(driver->currentWaypoint, 0);
  EXPECT_FALSE(driver->routeFinished);
}

TEST_F(ComputerDriverTest, LeavesAnUncontrollableCarAloneAndResetRouteStartsAgain) {
  Build({{0, 0, 40}, {0, 0, 80}}, false);
  car->SetCanControl(false);
  Run(3);
  EXPECT_NEAR(car->transform()->GetPosition().z, 0, 0.2f);
  EXPECT_EQ(car->gasInput, 0);
  // Keyboard presses never reach a computer-driven car.
  Keys().PressKey(KeyCode::UpArrow);
  car->SetCanControl(true);
  RunUntil([&] { return driver->currentWaypoint == 1; }, 20);
  EXPECT_EQ(driver->currentWaypoint, 1);
  // The driver is on point 1 here, so an index of 0 can only come from the reset.
  driver->ResetRoute();
  EXPECT_EQ(driver->currentWaypoint, 0);
  EXPECT_FALSE(driver->routeFinished);
}

TEST_F(ComputerDriverTest, StopsShortOfAnObstacleAhead) {
  Build({{0, 0, 200}}, false);
  GameObject* wall = app.CreateGameObject("Wall");
  wall->transform()->SetPosition(Vector3(0, 1, 60));
  wall->AddComponent<BoxCollider>()->SetSize(Vector3(10, 2, 1));
  // With damage on, a touch could leave a dent, which gives the zero DentCount below its meaning.
  car->useDamage = true;
  Run(25);
  EXPECT_NEAR(car->speed, 0, 0.5f);
  // The car's front is 2.2 ahead of its origin, and the wall, 1 thick around z = 60, begins at
  // 59.5. With an obstacleGap of 6, for example, the front must stop between 49.5 and 59.5.
  const float front = car->transform()->GetPosition().z + 2.2f;
  EXPECT_LT(front, 59.5f) << "no contact with the wall";
  EXPECT_GT(front, 59.5f - driver->obstacleGap - 4) << "stopped reasonably close";
  EXPECT_EQ(car->DentCount(), 0u);
  // The obstacle goes: the car drives on.
  Destroy(wall);
  Run(4);
  EXPECT_GT(car->speed, 10);
}

TEST_F(ComputerDriverTest, SkipsWaypointsDestroyedOnTheWay) {
  Build({{0, 0, 40}, {0, 0, 80}, {0, 0, 120}}, false);
  Destroy(route->transform()->GetChild(1)->gameObject());
  RunUntil([&] { return driver->routeFinished; }, 40);
  EXPECT_TRUE(driver->routeFinished);
  // The point at 80 is gone. Getting past 105 shows that the driver went on to the one at 120
  // instead of ending the route at 40.
  EXPECT_GT(car->transform()->GetPosition().z, 105);
}

}  // namespace
}  // namespace td::vehicle::test
