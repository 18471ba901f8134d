// SPDX-License-Identifier: MIT
#include "app/cli/JumpInOptions.h"

#include "engine/text/Numbers.h"

namespace td::cli {

// Registers handlers that each fill one field of a JumpIn, then checks the fields against each
// other. A handler sees just its own value, and the options may come in any order, so the
// dependency on a scene can't be tested while parsing; Fault has to be asked once parsing is over.
// The handlers hold `into` by reference, so it must outlive every use of the table.
std::string JumpIn::Fault() const {
  if (scene.empty()) {
    if (!car.empty()) return "--car needs --start-scene";
    if (startPoint) return "--start-point needs --start-scene";
    if (!gameType.empty()) return "--game-type needs --start-scene";
  }
  return "";
}

void AddJumpInOptions(OptionTable& table, JumpIn& into) {
  table.Add("start-scene", "NAME", "start in this scene of the scene table (--list-scenes) instead of the first one",
            [&into](const std::string& v) -> std::string {
              if (v.empty()) return "--start-scene needs a scene name";
              into.scene = v;
              return "";
            });
  table.Add("car", "ID", "with --start-scene: drive this car of the catalogue (car_01, ...) instead of the profile's",
            [&into](const std::string& v) -> std::string {
              if (v.empty()) return "--car needs a car id";
              into.car = v;
              return "";
            });
  table.Add("start-point", "N", "with --start-scene: start at the level's single-player start point N (from 0)",
            [&into](const std::string& v) -> std::string {
              int64_t n = 0;
              // The upper bound also keeps the narrowing to int below lossless: "1000" passes,
              // "1001" and "-1" are refused. Point 0 is a real choice, distinct from an unset
              // optional.
              if (!ParseInt64(v, n) || n < 0 || n > 1000) return "--start-point needs a number from 0, not '" + v + "'";
              into.startPoint = static_cast<int>(n);
              return "";
            });
  table.Add("game-type", "TYPE",
            "with --start-scene: FREE_RIDE, RACE, MULTIPLAYER_FREE_RIDE or MULTIPLAYER_RACE (default: the level's own)",
            [&into](const std::string& v) -> std::string {
              if (v.empty()) return "--game-type needs a game type";
              into.gameType = v;
              return "";
            });
}

}  // namespace td::cli
