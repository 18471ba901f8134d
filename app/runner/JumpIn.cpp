// SPDX-License-Identifier: MIT
#include "app/runner/JumpIn.h"

#include "app/runner/SceneDescription.h"
#include "app/scenario/Suggestions.h"
#include "engine/core/Application.h"
#include "game/Flow/GameType.h"
#include "game/Flow/SceneTransaction.h"
#include "game/Profile/ContentSettings.h"
#include "game/Profile/PlayerInfo.h"

namespace td::runner {
namespace {

// Validates a requested start (scene, game type, car) against the booted game and then carries it
// out. CheckJumpIn only reads and returns the first problem as text, while StartJumpIn loads
// scenes and passes the choices on through SceneTransaction and PlayerInfo. StartJumpIn relies on
// the check having passed, because it does not repeat it. The list here supplies the names offered
// when a game type is not recognised.
const game::GameType GAME_TYPES[] = {game::GameType::FREE_RIDE, game::GameType::RACE,
                                     game::GameType::MULTIPLAYER_FREE_RIDE, game::GameType::MULTIPLAYER_RACE};

}  // namespace

std::string CheckJumpIn(Application& app, const cli::JumpIn& jump) {
  if (!jump.Wanted()) return "";
  if (!app.FindScene(jump.scene))
    return "--start-scene: no scene \"" + jump.scene + "\" in the scene table" +
           scenario::DidYouMeanOrList(jump.scene, SceneNames(app), "the scene table");
  // An empty game type or car means the option was not given, so its check is skipped.
  if (!jump.gameType.empty() && !game::GameTypeFromName(jump.gameType)) {
    std::vector<std::string> names;
    for (game::GameType t : GAME_TYPES) names.push_back(game::GameTypeName(t));
    return "--game-type: no game type \"" + jump.gameType + "\"" +
           scenario::DidYouMeanOrList(jump.gameType, names, "the game types");
  }
  if (!jump.car.empty()) {
    // The scope is opened before the catalogue is fetched, since Instance() is not told which
    // application to use.
    Application::Scope scope(app);
    auto catalogue = game::ContentSettings::Instance();
    if (!catalogue) return "--car: the car catalogue cannot be read (the log says why)";
    if (!catalogue->FindCarById(jump.car)) {
      std::vector<std::string> ids;
      for (const auto& car : catalogue->cars) ids.push_back(car->id);
      return "--car: no car \"" + jump.car + "\" in the catalogue" +
             scenario::DidYouMeanOrList(jump.car, ids, "the cars");
    }
  }
  return "";
}

void StartJumpIn(Application& app, const cli::JumpIn& jump) {
  Application::Scope scope(app);
  // The first scene is loaded before anything is handed over, and the hand-over is complete before
  // the named scene loads, so that scene finds its values as it starts. An empty scene table skips
  // this load.
  if (!app.SceneTable().empty()) app.LoadSceneNow(app.SceneTable().front().buildIndex);
  auto& handOff = game::SceneTransaction::Instance();
  if (auto type = game::GameTypeFromName(jump.gameType)) handOff.Put(game::SceneTransaction::GAME_TYPE_TAG, *type);
  // Tests presence, not value, so start point 0 is handed over too.
  if (jump.startPoint) handOff.Put(game::SceneTransaction::SPAWN_POSITION_TAG, *jump.startPoint);
  if (!jump.car.empty()) game::PlayerInfo::SetCurrentCar(jump.car);
  const SceneEntry* entry = app.FindScene(jump.scene);
  app.GetLog().Info("Jump-in: " + jump.scene + (jump.car.empty() ? "" : " with " + jump.car) +
                    (jump.startPoint ? " at start point " + std::to_string(*jump.startPoint) : "") +
                    (jump.gameType.empty() ? "" : " as " + jump.gameType));
  // The entry is used without a null test. An empty answer from CheckJumpIn is not enough for a
  // jump that is not Wanted(), because that answer comes before the scene lookup.
  app.LoadSceneNow(entry->buildIndex);
}

}  // namespace td::runner
