// SPDX-License-Identifier: MIT
#include "game/Flow/SceneLoader.h"

#include "engine/core/Application.h"

namespace game::Tarn {
namespace {

// Changes scene either directly or through the preloader, with the target held in one pending
// request per application. LoadScene fills that request and opens the preloader; Start picks it up
// there and LoadRequested runs the real load. Requests are shared by pointer, so replacing the
// pending one does not disturb a loader that already holds its own.
struct PendingRequest final : td::Service {
  std::shared_ptr<SceneLoader::Storage> instance;
};

std::string SceneLabel(td::Application& app, int index) {
  const td::SceneEntry* e = app.FindScene(index);
  return std::to_string(index) + (e ? " (" + e->name + ")" : std::string());
}

}  // namespace

std::shared_ptr<SceneLoader::Storage> SceneLoader::Storage::Instance() {
  auto& pending = td::Application::Current().GetService<PendingRequest>();
  if (!pending.instance) pending.instance = std::make_shared<Storage>();
  return pending.instance;
}

void SceneLoader::Storage::Clear() {
  td::Application::Current().GetService<PendingRequest>().instance = std::make_shared<Storage>();
}

void SceneLoader::Register(td::TypeBuilder<SceneLoader>& t) {
  // storage is null until Start, so these read 0 and false before then. Afterwards they keep
  // showing the request that was taken, even once the pending one is cleared.
  t.Property("sceneIndex", [](const SceneLoader& s) { return s.storage ? s.storage->sceneIndex : 0; });
  t.Property("loadScene", [](const SceneLoader& s) { return s.storage && s.storage->loadScene; });
}

void SceneLoader::LoadScene(TarnScene scene, bool usePreloader, bool async) {
  LoadScene(BuildIndex(scene), usePreloader, async);
}

void SceneLoader::LoadScene(int buildSceneIndex, bool usePreloader, bool async) {
  td::Application& app = td::Application::Current();
  if (usePreloader) {
    // Checked before anything is stored: an unknown index would otherwise open the preloader with
    // a target it cannot load and leave the player on the loading screen.
    if (!app.FindScene(buildSceneIndex)) {
      app.GetLog().Error("SceneLoader: scene " + std::to_string(buildSceneIndex) + " is not in the scene table");
      return;
    }
    // This writes into the object already pending, so calls for scene 3 and then 5 before the
    // preloader starts load only 5.
    auto request = Storage::Instance();
    request->sceneIndex = buildSceneIndex;
    request->loadScene = true;
    app.GetLog().Info("SceneLoader: loading scene " + SceneLabel(app, buildSceneIndex) + " through the preloader");
    app.LoadSceneAsync(BuildIndex(TarnScene::PRELOADER));
  } else if (async) {
    app.LoadSceneAsync(buildSceneIndex);
  } else {
    app.LoadScene(buildSceneIndex);
  }
}

void SceneLoader::Start() {
  storage = Storage::Instance();
  if (!storage->loadScene) return;  // opened without a request: stay on the loading screen
  StartRoutine(LoadRequested(storage));
}

td::Routine SceneLoader::LoadRequested(std::shared_ptr<Storage> request) {
  // Clearing first means that a later visit to the preloader without a new request finds loadScene
  // false and stays put. `request` still holds the old object, so the index read next is intact.
  Storage::Clear();
  auto operation = GetApplication().LoadSceneAsync(request->sceneIndex);
  if (!operation) co_return;  // logged by the scene table; the loading screen stays
  while (!operation->IsDone()) co_await td::NextFrame();
}

}  // namespace game::Tarn
