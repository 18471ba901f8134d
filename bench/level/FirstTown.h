// SPDX-License-Identifier: MIT
#pragma once
// The first town, booted and loaded as a single-player free ride, for the level
// benchmarks. Web addresses the game opens are only recorded.

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/BuildPaths.h"
#include "game/Boot/Boot.h"
#include "game/Flow/GameType.h"
#include "game/Flow/SceneTransaction.h"
#include "game/Flow/TarnScene.h"
#include "platform/share/Browser.h"

namespace td::bench {

// Returns with the application current (its scope ends with the call, so callers that
// build more into the town open their own scope).
inline std::unique_ptr<Application> OpenFirstTown() {
  ApplicationOptions options;
  options.contentDir = BuildContentDir();
  auto app = std::make_unique<Application>(options);
  Application::Scope scope(*app);
  app->GetService<share::Browser>().SetOpener(std::make_unique<share::RecordingUrlOpener>());
  game::Boot(*app);
  game::SceneTransaction::Instance().Put(game::SceneTransaction::GAME_TYPE_TAG, game::GameType::FREE_RIDE);
  app->LoadSceneNow(game::Tarn::BuildIndex(game::TarnScene::LEVEL_1));
  return app;
}

}  // namespace td::bench
