#include "game/scenes/GameScenes.h"

namespace game {

std::string_view DemoScenarioText() {
  return R"json({
  "description": "The tour of the headless runner: logo, menu, level selection, a level through the preloader",
  "steps": [
    {"until_scene": "Menu", "timeout_seconds": 10, "comment": "the logo fades in and out, then hands over"},
    {"expect": {"pref": "VersionCode", "int": 100}},
    {"run_frames": 1},
    {"tap": [640, 210], "comment": "Rate: the store page is logged, not opened"},
    {"tap": [640, 530], "comment": "Play"},
    {"until_scene": "SelectLevel", "timeout_seconds": 5},
    {"run_frames": 1, "comment": "the new scene's objects start in their first frame"},
    {"expect": {"component": "SelectLevelController", "property": "label", "equals": "Free ride"}},
    {"tap": [300, 570], "comment": "Free ride"},
    {"tap": [640, 470], "comment": "Start 2"},
    {"expect": {"active": "Canvas/SelectPanel/Level2/Lock", "equals": true}},
    {"tap": [465, 260], "comment": "Level1"},
    {"until_scene": "Preview", "timeout_seconds": 1},
    {"until_scene": "Level1", "timeout_seconds": 5},
    {"run_seconds": 1},
    {"expect": {"log_contains": "Open URL: https://"}}
  ]
})json";
}

}  // namespace game
