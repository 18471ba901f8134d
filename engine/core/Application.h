// SPDX-License-Identifier: MIT
#pragma once
// One Application owns all engine state: time, clock, random source, input, log,
// preference store, scenes, objects, routines and services. Application::Current() reaches
// the one being stepped; two applications can live in one process and be stepped in turn.
//
// Frame order of Step() (ARCHITECTURE.md "Frame order"):
//  1. time advances; input of this frame becomes visible; services' OnFrameStart
//     (web requests, network dispatch)
//  2. Start of behaviours that have not started
//  3. fixed steps of fixedDeltaTime game seconds while the accumulator holds one:
//     FixedUpdate, services' OnFixedStep (physics and its contact callbacks), routines
//     waiting for the physics step
//  4. Update; routines waiting for time, a frame or a predicate; LateUpdate
//  5. OnGUI, GUI_PASSES passes
//  6. presentation (services' OnPresent, then the front end's PresentFrame); services'
//     OnEndOfFrame (screen capture); end-of-frame routines
//  7. destroyed objects go; a requested scene load replaces the scene

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/FrontEnd.h"
#include "engine/core/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scenes.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace td {

class Input;
class PrefsStore;
class WebClient;

struct ApplicationOptions {
  // Profile folder for the preference store and persistent data; empty: in memory.
  std::filesystem::path profileDir;
  uint64_t seed = 12345;
  // Content folder for settings assets; empty: TOWNDRIVE_CONTENT, then the build's folder.
  std::filesystem::path contentDir;
  std::string productName = "towndrive";
  int screenWidth = 1280;
  int screenHeight = 720;
  // Called with the application's log before anything that may write to it is made (the
  // preference store reports an unusable profile while it opens): the place to attach
  // the echo and the sinks, so that no line is written before they listen.
  std::function<void(Log&)> prepareLog;
};

class Application {
 public:
  static constexpr int GUI_PASSES = 2;
  static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;

  explicit Application(ApplicationOptions options = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application& Current();
  static Application* CurrentOrNull();
  void MakeCurrent();
  // Makes an application current for a scope and restores the previous one.
  class Scope {
   public:
    explicit Scope(Application& app) : previous_(CurrentOrNull()) { app.MakeCurrent(); }
    ~Scope();
    Scope(const Scope&) = delete;

   private:
    Application* previous_;
  };

  // Runs one frame with the given unscaled frame time in seconds.
  void Step(double unscaledDeltaSeconds);
  // Runs frames until `seconds` of unscaled time have passed.
  void RunFor(double seconds, double frameSeconds = 1.0 / 60.0);

  Log& GetLog() { return log_; }
  FrameTime& GetTime() { return time_; }
  Clock& GetClock() { return clock_; }
  Random& GetRandom() { return random_; }
  Input& GetInput() { return *input_; }
  PrefsStore& GetPrefs() { return *prefs_; }
  WebClient& GetWeb() { return *web_; }
  RoutineScheduler& GetRoutines() { return routines_; }
  PrefabRegistry& GetPrefabs() { return prefabs_; }
  const ApplicationOptions& GetOptions() const { return options_; }
  const std::filesystem::path& ContentDir() const { return contentDir_; }
  // The content folder of an application made without one: TOWNDRIVE_CONTENT, else the
  // installed content beside the executable (bin/../share/towndrive/content), else the
  // source tree's through a build folder's link (BuildPaths.h). Drivers that read content before the game starts use it.
  static std::filesystem::path DefaultContentDir();
  // Per-profile folder for files the game writes (screenshots, ...).
  std::filesystem::path PersistentDataPath();
  const std::string& ProductName() const { return options_.productName; }
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);

  // Observable application state.
  void Quit() { quitRequested_ = true; }
  bool IsQuitRequested() const { return quitRequested_; }
  // Screen sleep policy: NEVER_SLEEP (-1) or SYSTEM_SETTING (-2), as the platform uses.
  static constexpr int NEVER_SLEEP = -1;
  static constexpr int SYSTEM_SETTING = -2;
  void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }
  int GetSleepTimeout() const { return sleepTimeout_; }

  // Services: created on first use, with the application as constructor argument when
  // the type takes one. They are destroyed with the application, after every object, in
  // the reverse order of their creation: a service that used another while it was being
  // created (so came into being after it) goes before it.
  template <class T>
  T& GetService();
  template <class T>
  T* FindService() const;

  // Objects.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Builds a registered prefab; null (with an Error line) for an unknown name.
  GameObject* Instantiate(std::string_view prefab, const Vector3& position = Vector3::Zero(),
                          const Quaternion& rotation = Quaternion::Identity(), Transform* parent = nullptr);
  GameObject* Instantiate(std::string_view prefab, Transform* parent);
  // Destroy at the end of this frame (or after `delay` game seconds). Destroying an object
  // destroys its children; a second request is harmless.
  void Destroy(Object* object, double delaySeconds = 0);
  void DontDestroyOnLoad(GameObject* object);
  // All live objects in creation order (including inactive ones).
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  GameObject* FindObjectByName(std::string_view name, bool includeInactive = false) const;

  template <class T>
  T* FindObjectOfType() const;
  // Components on objects active in the hierarchy, enabled or not, in creation order.
  template <class T>
  std::vector<T*> FindObjectsOfType() const;
  Component* FindComponentByTypeName(std::string_view typeName, std::string_view objectNameOrTag = {}) const;
  std::vector<Component*> FindComponentsByTypeName(std::string_view typeName) const;

  // Scenes.
  void AddScene(int buildIndex, std::string name, std::function<void(Application&)> build);
  const std::vector<SceneEntry>& SceneTable() const { return sceneTable_; }
  const SceneEntry* FindScene(int buildIndex) const;
  const SceneEntry* FindScene(std::string_view name) const;
  // False (with an Error line) when the scene is not in the table.
  bool LoadScene(int buildIndex);
  bool LoadScene(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  const ActiveScene& GetActiveScene() const { return activeScene_; }
  // Replaces the scene now (used by the runner to open the first scene).
  void LoadSceneNow(int buildIndex);
  Event<const ActiveScene&> sceneLoaded;

  // Wakes objects created while deferred (a scene build or a prefab) once the outer
  // build ends. Nestable.
  void BeginDeferredAwake() { ++deferDepth_; }
  void EndDeferredAwake();

  // Counts every change of any transform's local values or parent: a service that mirrors
  // transforms (the physics world) can skip its poll while the count stands still.
  uint64_t TransformChangeCount() const { return transformChanges_; }
  void NoteTransformChange() { ++transformChanges_; }

  // The front end that shows the frames (a window); none in headless runs. The application
  // owns it and calls it at the presentation point of each frame. Replacing it destroys
  // the previous one.
  void SetFrontEnd(std::unique_ptr<FrontEnd> frontEnd) { frontEnd_ = std::move(frontEnd); }
  FrontEnd* GetFrontEnd() const { return frontEnd_.get(); }

  // Engine side: called by GameObject/Behaviour.
  void OnComponentAttached(Component& c, unsigned hooks);
  void WakeComponent(Component& c);
  void ActivateBehaviour(Behaviour& b);
  void DeactivateBehaviour(Behaviour& b);
  bool IsDeferringAwake() const { return deferDepth_ > 0; }

 private:
  GameObject* BuildPrefab(std::string_view prefab, Transform* parent, const std::function<void(GameObject&)>& place);
  void RunStarts();
  // The hook is a template argument so each pass makes a plain virtual call per behaviour.
  template <void (Behaviour::*Hook)()>
  void RunPass(std::vector<Behaviour*>& list);
  void SweepDestroyed();
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void ApplySceneLoad();
  void ReplaceScene(const SceneEntry& entry);
  void CompactLists();
  void MarkPendingDestroy(GameObject* go);

  ApplicationOptions options_;
  std::filesystem::path contentDir_;
  Log log_;
  FrameTime time_;
  Clock clock_;
  Random random_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<WebClient> web_;
  RoutineScheduler routines_;
  PrefabRegistry prefabs_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  uint64_t creationCounter_ = 0;
  std::vector<Behaviour*> fixedList_, updateList_, lateList_, guiList_;
  std::vector<Behaviour*> startList_;
  std::vector<Component*> pendingAwake_;
  bool listsDirty_ = false;
  int deferDepth_ = 0;
  int passDepth_ = 0;
  std::vector<Object*> destroyQueue_;

  std::vector<SceneEntry> sceneTable_;
  ActiveScene activeScene_;
  struct SceneRequest {
    int buildIndex;
    std::shared_ptr<AsyncOperation> operation;
    uint64_t requestedFrame;
  };
  std::optional<SceneRequest> sceneRequest_;

  // In creation order (a service is stored once its constructor has returned).
  struct ServiceEntry {
    const std::type_info* type;
    std::unique_ptr<Service> service;
  };
  std::vector<ServiceEntry> services_;
  std::unique_ptr<FrontEnd> frontEnd_;
  bool quitRequested_ = false;
  int sleepTimeout_ = SYSTEM_SETTING;
  int screenWidth_, screenHeight_;
  std::filesystem::path tempDataDir_;
  bool destroying_ = false;
  uint64_t transformChanges_ = 0;
};

template <class T>
T& Application::GetService() {
  if (T* found = FindService<T>()) return *found;
  std::unique_ptr<T> created;
  if constexpr (std::is_constructible_v<T, Application&>) created = std::make_unique<T>(*this);
  else created = std::make_unique<T>();
  T& ref = *created;
  services_.push_back({&typeid(T), std::move(created)});
  return ref;
}

template <class T>
T* Application::FindService() const {
  // A type's identity is one object in a program linked as one, so the address decides at
  // once; comparing the types themselves (their names) covers copies made by shared
  // libraries.
  for (const ServiceEntry& e : services_)
    if (e.type == &typeid(T)) return static_cast<T*>(e.service.get());
  for (const ServiceEntry& e : services_)
    if (*e.type == typeid(T)) return static_cast<T*>(e.service.get());
  return nullptr;
}

template <class T>
T* Application::FindObjectOfType() const {
  for (auto& go : objects_) {
    if (!go->IsActiveInHierarchy() || go->IsPendingDestroy()) continue;
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Application::FindObjectsOfType() const {
  std::vector<T*> out;
  for (auto& go : objects_) {
    if (!go->IsActiveInHierarchy() || go->IsPendingDestroy()) continue;
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

template <class T>
std::shared_ptr<const T> Resources::Load(const std::string& path) {
  return Application::Current().GetService<ResourceCache>().Load<T>(path);
}

template <class T>
std::shared_ptr<const T> Settings<T>::Get(Application& app) {
  return app.GetService<ResourceCache>().Load<T>(T::RESOURCE_PATH);
}

template <class T>
std::shared_ptr<const T> Settings<T>::Get() {
  return Get(Application::Current());
}

// Static conveniences reading the current application, in the style game code expects.
template <class T>
T* FindObjectOfType() {
  return Application::Current().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  return Application::Current().FindObjectsOfType<T>();
}
inline void Destroy(Object* object, double delaySeconds = 0) { Application::Current().Destroy(object, delaySeconds); }
inline void DontDestroyOnLoad(GameObject* object) { Application::Current().DontDestroyOnLoad(object); }

struct Debug {
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
};

}  // namespace td
