// SPDX-License-Identifier: MIT
#pragma once
// A fresh application per test with the flow types registered and a scene table of the
// seven build indices: each scene is an empty root named after it, except the preloader,
// which holds a SceneLoader. Tests add their own objects to the scene they are in.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/automation/InputDriver.h"
#include "engine/core/Application.h"
#include "game/Flow/FlowRegistration.h"
#include "game/Flow/SceneLoader.h"
#include "game/Flow/TarnScene.h"
#include "platform/share/Browser.h"

namespace game::test {

inline const char* const SCENE_NAMES[] = {"Init", "Menu", "Garage", "Level1", "SelectLevel", "Preview", "Level2"};

class FlowTest : public ::testing::Test {
 protected:
  static constexpr double FRAME = 1.0 / 60.0;

  // Settings assets the application reads; a derived fixture may point elsewhere before
  // SetUp (the flow tests' own ads settings by default).
  std::string contentDir = std::string(TOWNDRIVE_TEST_DATA) + "/content";

  void SetUp() override {
    td::ApplicationOptions o;
    o.contentDir = contentDir;
    app = std::make_unique<td::Application>(o);
    RegisterFlow(*app);
    for (int i = 0; i < 7; ++i) {
      app->AddScene(i, SCENE_NAMES[i], [i](td::Application& a) {
        td::GameObject* root = a.CreateGameObject(std::string(SCENE_NAMES[i]) + "Root");
        if (i == Tarn::BuildIndex(TarnScene::PRELOADER)) root->AddComponent<Tarn::SceneLoader>();
      });
    }
    auto opener = std::make_unique<td::share::RecordingUrlOpener>();
    urls = opener.get();
    app->GetService<td::share::Browser>().SetOpener(std::move(opener));
    app->LoadSceneNow(0);
    driver = std::make_unique<td::InputDriver>(*app, FRAME);
  }

  void Frames(int n) { driver->Frames(n); }
  void Seconds(double s) { driver->Seconds(s); }
  const std::string& Scene() const { return app->GetActiveScene().name; }
  td::Log& LogOf() { return app->GetLog(); }

  std::unique_ptr<td::Application> app;
  std::unique_ptr<td::InputDriver> driver;
  td::share::RecordingUrlOpener* urls = nullptr;
};

}  // namespace game::test
