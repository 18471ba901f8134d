// SPDX-License-Identifier: MIT
#pragma once
// A fresh application per test, booted as the game boots, with the two towns in the scene
// table and a networking service of its own. Tests open a level directly (with the
// hand-off values they want) or go through the menus.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/automation/InputDriver.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "game/Boot/Boot.h"
#include "game/Flow/GameType.h"
#include "game/Flow/SceneTransaction.h"
#include "game/Flow/TarnScene.h"
#include "game/Level/GameController3.h"
#include "game/Level/GuiController3.h"
#include "game/scenes/LevelScenes.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/NetworkService.h"
#include "platform/share/Browser.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarEnterExit.h"

namespace game::test {

inline constexpr double FRAME = 1.0 / 60.0;

inline td::ApplicationOptions LevelOptions(const std::string& contentDir = TOWNDRIVE_CONTENT_DIR) {
  td::ApplicationOptions o;
  o.contentDir = contentDir;
  return o;
}

// One booted game. Several can live in one test (multiplayer), sharing `server`.
struct Game {
  explicit Game(std::shared_ptr<td::net::LocalRoomServer> server = nullptr,
                const std::string& contentDir = TOWNDRIVE_CONTENT_DIR)
      : app(LevelOptions(contentDir)), driver(app, FRAME) {
    td::Application::Scope scope(app);
    app.GetService<td::share::Browser>().SetOpener(std::make_unique<td::share::RecordingUrlOpener>());
    if (server) app.GetService<td::net::NetworkService>().UseServer(server);
    Boot(app);
  }

  // Opens a level at once with these hand-off values (none when negative / unset).
  void OpenLevel(TarnScene level, std::optional<GameType> type, std::optional<int> spawn = std::nullopt) {
    td::Application::Scope scope(app);
    auto& handOff = SceneTransaction::Instance();
    handOff.Clear();
    if (type) handOff.Put(SceneTransaction::GAME_TYPE_TAG, *type);
    if (spawn) handOff.Put(SceneTransaction::SPAWN_POSITION_TAG, *spawn);
    app.LoadSceneNow(Tarn::BuildIndex(level));
  }

  void Frames(int n) { driver.Frames(n); }
  void Seconds(double s) { driver.Seconds(s); }

  GameController3& Controller() {
    auto* c = app.FindObjectOfType<GameController3>();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  GuiController3& Gui() { return *app.FindObjectOfType<GuiController3>(); }
  td::vehicle::CarController* Car() { return td::Alive(Controller().carController); }
  td::GameObject* Find(const std::string& name) { return app.FindObjectByName(name, true); }

  // A tap at the centre of a HUD rectangle (press this frame, release the next).
  void Tap(const td::Rect& r) { driver.Tap(r); }
  void Key(td::KeyCode key) { driver.Key(key); }

  td::Application app;
  td::InputDriver driver;
};

}  // namespace game::test
