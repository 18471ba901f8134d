#pragma once
// The headless runner's tour with the drivable levels: logo, menu, level selection with a
// start point, a single-player drive (gas, steering, indicators, horn, pause), back to the
// menu, then a multiplayer free ride on the in-process room service. A scenario in the
// language of README "Scenarios"; the taps hit the HUD rectangles of LevelHud.

#include <string_view>

namespace game {

std::string_view LevelDemoScenarioText();

}  // namespace game
