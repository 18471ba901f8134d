// SPDX-License-Identifier: MIT
#pragma once
// Frame time of the current application. All values in seconds.
//   deltaTime        = unscaledDeltaTime × timeScale (capped by maximumDeltaTime)
//   time             game time: sum of deltaTime
//   realtimeSinceStartup  sum of unscaled frame times (headless: the driver's fixed step)
// During FixedUpdate, deltaTime reads fixedDeltaTime.

#include <cstdint>

namespace td {

struct FrameTime {
  double time = 0;
  double unscaledTime = 0;
  double timeSinceLevelLoad = 0;
  double realtimeSinceStartup = 0;
  double fixedTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
};

// Static access for game code, reading the current application.
struct Time {
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static float GetTimeScale();
  static void SetTimeScale(float scale);
  static float GetTime();
  static double GetTimeAsDouble();
  static float TimeSinceLevelLoad();
  static float RealtimeSinceStartup();
  static uint64_t FrameCount();
};

}  // namespace td
