// SPDX-License-Identifier: MIT
// Driver input: the keyboard mapping, the on-screen controls under the mobile controller
// type and the choice of steering source.

#include <limits>

#include "VehicleFixture.h"
#include "platform/vehicle/DriverInput.h"

namespace td::vehicle::test {
namespace {

// Feeds keys and on-screen values to the input service and checks the commands that Read returns,
// then lets a car drive on them. Key changes are followed by a frame before they are read, while
// on-screen fields are read straight after being written. The controller type decides whether the
// on-screen fields count, and two further settings choose which of them steers.
TEST_F(VehicleTest, KeysMapToPedalsSteeringAndHandbrake) {
  struct Case {
    std::vector<KeyCode> keys;
    DriverCommands expected;
  } cases[] = {
      {{KeyCode::UpArrow}, {1, 0, 0, 0}},
      {{KeyCode::W, KeyCode::D}, {1, 0, 1, 0}},
      {{KeyCode::DownArrow, KeyCode::LeftArrow}, {0, 1, -1, 0}},
      {{KeyCode::S, KeyCode::A, KeyCode::D}, {0, 1, 0, 0}},
      {{KeyCode::Space}, {0, 0, 0, 1}},
      {{}, {0, 0, 0, 0}},
  };
  DriverInput& input = app.GetService<DriverInput>();
  for (size_t i = 0; i < std::size(cases); ++i) {
    for (KeyCode k : cases[i].keys) Keys().PressKey(k);
    app.Step(FRAME);
    const DriverCommands c = input.Read();
    EXPECT_EQ(c.gas, cases[i].expected.gas) << i;
    EXPECT_EQ(c.brake, cases[i].expected.brake) << i;
    EXPECT_EQ(c.steer, cases[i].expected.steer) << i;
    EXPECT_EQ(c.handbrake, cases[i].expected.handbrake) << i;
    // Without this release and step, keys would leak into the next case: the last one, with no
    // keys, would still read the handbrake from Space.
    for (KeyCode k : cases[i].keys) Keys().ReleaseKey(k);
    app.Step(FRAME);
  }
}

TEST_F(VehicleTest, OnScreenControlsCountOnlyForTheMobileControllerAndPickTheSteeringSource) {
  DriverInput& input = app.GetService<DriverInput>();
  input.onScreenGas = 0.5f;
  input.onScreenSteer = -1;
  input.steeringWheel = 0.25f;
  input.tilt = 0.75f;
  EXPECT_EQ(input.Read().gas, 0);
  EXPECT_EQ(input.Read().steer, 0);

  Settings().controllerType = ControllerType::MOBILE;
  struct Case {
    bool wheel, tilt;
    float steer;
  } cases[] = {{false, false, -1}, {false, true, 0.75f}, {true, false, 0.25f}, {true, true, 0.25f}};
  // The wheel goes before tilt, and tilt before the steering buttons. With both settings on, the
  // wheel's 0.25 is read and not the 0.75 of tilt.
  for (const Case& c : cases) {
    Settings().steeringWheelSteering = c.wheel;
    Settings().accelerometerSteering = c.tilt;
    EXPECT_EQ(input.Read().steer, c.steer) << c.wheel << c.tilt;
    EXPECT_EQ(input.Read().gas, 0.5f);
  }
  // A steering key wins over the on-screen source; pedals take the stronger of the two.
  Keys().PressKey(KeyCode::RightArrow);
  Keys().PressKey(KeyCode::UpArrow);
  app.Step(FRAME);
  EXPECT_EQ(input.Read().steer, 1);
  EXPECT_EQ(input.Read().gas, 1);
  // Broken values from a control never reach the car.
  input.steeringWheel = std::numeric_limits<float>::quiet_NaN();
  input.onScreenBrake = 40;
  Keys().ReleaseKey(KeyCode::RightArrow);
  app.Step(FRAME);
  // The last case left both settings on, so the wheel is still the chosen source. Its NaN reads as
  // 0 and does not fall back to tilt, while the brake of 40 is cut to 1.
  EXPECT_EQ(input.Read().steer, 0);
  EXPECT_EQ(input.Read().brake, 1);
  input.ReleaseOnScreen();
  EXPECT_EQ(input.Read().brake, 0);
}

TEST_F(VehicleTest, TheOnScreenPedalsDriveTheControlledCar) {
  Settings().controllerType = ControllerType::MOBILE;
  CarController* car = MakeCar();
  app.GetService<DriverInput>().onScreenGas = 1;
  Run(2);
  EXPECT_GT(car->speed, 10);
}

}  // namespace
}  // namespace td::vehicle::test
