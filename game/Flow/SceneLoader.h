// SPDX-License-Identifier: MIT
#pragma once
// The one way the game changes scene, and the preloader's loading routine.
//
// LoadScene with the preloader parks the target build index in the pending request
// (Storage) and opens the preloader scene (TarnScene::PRELOADER) asynchronously; the
// SceneLoader placed there takes the request when it starts, clears it, and loads the
// target asynchronously, polling once per frame until it has replaced the preloader.
// A second request before the preloader starts overwrites the first.

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "game/Flow/TarnScene.h"

namespace game::Tarn {

class SceneLoader : public td::Behaviour {
  TD_TYPE(SceneLoader, td::Behaviour)

 public:
  // The pending preloader request of the current application.
  class Storage {
   public:
    int32_t sceneIndex = 0;  // build index to load after the preloader
    bool loadScene = false;  // a request is pending

    // The current request object, created with the initial values on first use.
    static std::shared_ptr<Storage> Instance();
    // Replaces the current request with a fresh one; an object a caller holds keeps its
    // values.
    static void Clear();
  };

  static void Register(td::TypeBuilder<SceneLoader>& t);

  // With usePreloader: through the preloader (always asynchronous; `async` is not read).
  // Otherwise asynchronously, or at the end of this frame when !async. An index that is
  // not in the scene table is an Error line and changes nothing.
  static void LoadScene(TarnScene scene, bool usePreloader, bool async);
  static void LoadScene(int buildSceneIndex, bool usePreloader, bool async);

  // The request found when this preloader started (null before it starts).
  std::shared_ptr<Storage> storage;

  void Start() override;

 private:
  td::Routine LoadRequested(std::shared_ptr<Storage> request);
};

}  // namespace game::Tarn

namespace game {
using Tarn::SceneLoader;
}
