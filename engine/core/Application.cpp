// SPDX-License-Identifier: MIT
#include "engine/core/Application.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include <unistd.h>

#include "engine/core/BuildPaths.h"
#include "engine/input/Input.h"
#include "engine/log/Assert.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/web/WebClient.h"

namespace td {

namespace {
// Owns the objects, services, scenes and routines of one application and drives them through a
// fixed order in Step. Behaviours enter the hook lists when attached, are woken by WakeComponent,
// started by RunStarts and called by RunPass while runnable. Destroy only marks and queues;
// SweepDestroyed later runs the callbacks and frees the memory, which keeps the raw pointers in
// the lists valid during a pass. Scene loads are requested in the same way and applied last in the
// frame. The current application is kept per thread, and the static Time and Debug functions act
// on it.
thread_local Application* current = nullptr;

// The target is held as a Ref across the wait, so an object that went in the meantime reads as
// null and is skipped.
Routine DestroyLater(Ref<Object> target, double seconds) {
  co_await Seconds(seconds);
  if (Object* o = target.Get()) Application::Current().Destroy(o);
}
}  // namespace

std::filesystem::path BuildContentDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  std::filesystem::path dir = exe.parent_path();
  // Tries the executable's folder and up to eight levels above it: from /a/b the order is /a/b,
  // /a, then /.
  for (int up = 0; up <= 8 && !dir.empty(); ++up, dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / BUILD_CONTENT_LINK, ec)) return dir / BUILD_CONTENT_LINK;
    // The root is its own parent, so without this check it would be tried again until the count
    // ran out.
    if (dir == dir.parent_path()) break;
  }
  return {};
}

std::filesystem::path Application::DefaultContentDir() {
  if (const char* env = std::getenv("TOWNDRIVE_CONTENT"); env && *env) return env;
  // An installed executable finds the content beside it; one in a build folder, the
  // source tree's through the build folder's link.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path installed;
  if (!ec) {
    // Normalised as text only, so this works even when the folder does not exist.
    installed = (exe.parent_path() / InstalledContentDir()).lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  if (std::filesystem::path build = BuildContentDir(); !build.empty()) return build;
  // Neither: the installed place, so a missing content is reported where it belongs.
  return installed.empty() ? std::filesystem::path("content") : installed;
}

// Makes previous_ current again. With none, the thread is left without an application and
// Current() fails its assertion.
Application::Scope::~Scope() {
  if (previous_) previous_->MakeCurrent();
  else current = nullptr;
}

Application& Application::Current() {
  TD_ASSERT(current != nullptr, "Application::Current() called with no application");
  return *current;
}

Application* Application::CurrentOrNull() { return current; }
void Application::MakeCurrent() { current = this; }

Application::Application(ApplicationOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      routines_(log_),
      screenWidth_(options_.screenWidth),
      screenHeight_(options_.screenHeight) {
  contentDir_ = options_.contentDir.empty() ? DefaultContentDir() : options_.contentDir;
  // Comes before the stores are opened, so that whatever they log already goes through the
  // prepared log.
  if (options_.prepareLog) options_.prepareLog(log_);
  input_ = std::make_unique<Input>();
  prefs_ = options_.profileDir.empty() ? PrefsStore::OpenMemory(log_) : PrefsStore::OpenProfile(options_.profileDir, log_);
  web_ = std::make_unique<WebClient>(log_);
  MakeCurrent();
}

Application::~Application() {
  // The callbacks run below may ask for the current application, so it has to be this one even if
  // another was in use.
  Scope scope(*this);
  destroying_ = true;
  // The front end first (nothing is presented any more), then every object with its
  // OnDisable/OnDestroy, then the services newest first, then the store.
  frontEnd_.reset();
  // Roots are enough, as their children go with them. Destroy only queues, so objects_ does not
  // change under the loop.
  for (auto& go : objects_)
    if (!go->transform()->GetParent()) Destroy(go.get());
  SweepDestroyed();
  objects_.clear();
  // One at a time, each taken out of the list before it goes, so a service that looks up
  // another while being destroyed finds only those older than itself.
  while (!services_.empty()) {
    std::unique_ptr<Service> last = std::move(services_.back().service);
    services_.pop_back();
    last.reset();
  }
  web_.reset();
  prefs_.reset();
  // Set only when PersistentDataPath made a temporary folder; a profile folder given in the
  // options is not deleted.
  if (!tempDataDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDataDir_, ec);
  }
  if (current == this) current = nullptr;
}

std::filesystem::path Application::PersistentDataPath() {
  if (!options_.profileDir.empty()) return options_.profileDir;
  if (tempDataDir_.empty()) {
    // The process id keeps processes apart and the counter keeps applications within one process
    // apart: the first two in process 4321 end in 4321-1 and 4321-2.
    static int counter = 0;
    tempDataDir_ = std::filesystem::temp_directory_path() /
                   ("towndrive-data-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::error_code ec;
    std::filesystem::create_directories(tempDataDir_, ec);
  }
  return tempDataDir_;
}

void Application::SetScreenSize(int width, int height) {
  // A size of zero or less is raised to one pixel, (0, -5) becoming 1 × 1, so that a ratio of the
  // two stays defined.
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

// ---------------------------------------------------------------- objects

GameObject* Application::CreateGameObject(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = go.get();
  raw->creationOrder_ = ++creationCounter_;
  objects_.push_back(std::move(go));
  if (parent) raw->transform()->SetParent(parent, false);
  raw->UpdateActiveInHierarchy();
  return raw;
}

GameObject* Application::Instantiate(std::string_view prefab, const Vector3& position, const Quaternion& rotation,
                                     Transform* parent) {
  return BuildPrefab(prefab, parent, [&](GameObject& root) { root.transform()->SetPositionAndRotation(position, rotation); });
}

GameObject* Application::Instantiate(std::string_view prefab, Transform* parent) {
  return BuildPrefab(prefab, parent, nullptr);
}

// Builds the tree with waking deferred, so Awake runs only once the root has its content, parent
// and place. The builder itself sees a root without a parent. Returns null for an unknown name, or
// when the root is gone by the end.
GameObject* Application::BuildPrefab(std::string_view prefab, Transform* parent,
                                     const std::function<void(GameObject&)>& place) {
  const PrefabRegistry::Builder* build = prefabs_.Find(prefab);
  if (!build) {
    log_.Error("Instantiate: there is no prefab named '" + std::string(prefab) + "'");
    return nullptr;
  }
  BeginDeferredAwake();
  GameObject* root = CreateGameObject(std::string(prefab));
  // The builder, or an Awake run by EndDeferredAwake, may get rid of the root; the handle shows
  // that where the raw pointer would dangle.
  Ref<GameObject> keep(root);
  (*build)(*root);
  if (keep) {
    if (parent) root->transform()->SetParent(parent, false);
    if (place) place(*root);
  }
  EndDeferredAwake();
  return keep.Get();
}

// Marks the whole subtree at once, so that its behaviours stop running in this frame although the
// callbacks and the freeing wait for the sweep. RefreshRunnable has to follow the flag, because
// RunPass looks at runnable_ alone.
void Application::MarkPendingDestroy(GameObject* go) {
  go->pendingDestroy_ = true;
  for (auto& c : go->components_) {
    c->pendingDestroy_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->RefreshRunnable();
  }
  for (Transform* child : go->transform()->Children()) MarkPendingDestroy(child->gameObject());
}

void Application::Destroy(Object* object, double delaySeconds) {
  if (!object) return;
  // A delayed request marks nothing yet, so the object keeps running until the routine ends. A
  // delay of zero or less takes effect in this call.
  if (delaySeconds > 0) {
    routines_.Start(DestroyLater(Ref<Object>(object), delaySeconds), nullptr);
    return;
  }
  // Keeps an object from being queued twice. A child of a destroyed object is already marked too,
  // and goes with its parent.
  if (object->IsPendingDestroy()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    MarkPendingDestroy(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      log_.Error("Destroying the transform is not allowed; destroy the game object '" + c->GetName() + "' instead");
      return;
    }
    c->pendingDestroy_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->RefreshRunnable();
  } else {
    return;
  }
  destroyQueue_.push_back(object);
}

void Application::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The flag goes on the root because ReplaceScene checks roots only; calling this on a child
  // therefore keeps its whole tree.
  object->transform()->GetRoot()->gameObject()->survivesLoads_ = true;
}

// Scans in creation order, so the oldest of several objects with the same name is returned.
GameObject* Application::FindObjectByName(std::string_view name, bool includeInactive) const {
  for (auto& go : objects_)
    if ((includeInactive || go->IsActiveInHierarchy()) && !go->IsPendingDestroy() && go->GetName() == name)
      return go.get();
  return nullptr;
}

Component* Application::FindComponentByTypeName(std::string_view typeName, std::string_view objectNameOrTag) const {
  for (auto& go : objects_) {
    if (!go->IsActiveInHierarchy() || go->IsPendingDestroy()) continue;
    if (!objectNameOrTag.empty() && go->GetName() != objectNameOrTag && go->GetTag() != objectNameOrTag) continue;
    if (Component* c = go->GetComponentByName(typeName)) return c;
  }
  return nullptr;
}

std::vector<Component*> Application::FindComponentsByTypeName(std::string_view typeName) const {
  std::vector<Component*> out;
  for (auto& go : objects_) {
    if (!go->IsActiveInHierarchy() || go->IsPendingDestroy()) continue;
    for (auto& c : go->Components())
      if (!c->IsPendingDestroy() && c->GetType().IsA(typeName)) out.push_back(c.get());
  }
  return out;
}

// ---------------------------------------------------------------- lifecycle

void Application::OnComponentAttached(Component& c, unsigned hooks) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  b->hooks_ = hooks;
  // A behaviour joins only the lists whose bits are set, so a pass does not visit those without
  // the hook. The lists hold raw pointers, which SweepDestroyed drops before the memory goes.
  if (hooks & HOOK_FIXED_UPDATE) fixedList_.push_back(b);
  if (hooks & HOOK_UPDATE) updateList_.push_back(b);
  if (hooks & HOOK_LATE_UPDATE) lateList_.push_back(b);
  if (hooks & HOOK_ON_GUI) guiList_.push_back(b);
}

// Brings a component into play: EnterScene, then Awake once, then OnEnable if it is enabled. While
// waking is deferred the behaviour is queued instead, and EndDeferredAwake calls this again for
// it. A behaviour on an inactive object stops short of Awake.
void Application::WakeComponent(Component& c) {
  if (c.gameObject()->IsActiveInHierarchy()) c.EnterScene();
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b || b->pendingDestroy_) return;
  if (deferDepth_ > 0) {
    pendingAwake_.push_back(b);
    return;
  }
  if (!b->gameObject()->IsActiveInHierarchy()) return;
  if (!b->awake_) {
    // Set before the call, so that an Awake which leads back here does not run a second time.
    b->awake_ = true;
    Ref<Behaviour> keep(b);
    b->Awake();
    if (!keep || !b->gameObject()->IsActiveInHierarchy()) return;
  }
  if (b->enabled_) ActivateBehaviour(*b);
}

void Application::ActivateBehaviour(Behaviour& b) {
  // enabledCalled_ pairs the callbacks: it is set here and cleared in DeactivateBehaviour, so a
  // repeated call does not give a second OnEnable.
  if (b.enabledCalled_ || b.pendingDestroy_ || !b.awake_) return;
  b.enabledCalled_ = true;
  // A behaviour enabled, disabled and enabled again before its Start is queued twice; the started_
  // check in RunStarts skips the second entry.
  if (!b.started_) startList_.push_back(&b);
  b.RefreshRunnable();
  b.OnEnable();
}

void Application::DeactivateBehaviour(Behaviour& b) {
  if (!b.enabledCalled_) return;
  // Cleared before OnDisable, so that a behaviour enabling itself inside the callback passes the
  // check in ActivateBehaviour and gets its OnEnable.
  b.enabledCalled_ = false;
  b.RefreshRunnable();
  b.OnDisable();
  // A behaviour that enables itself again inside OnDisable keeps its routines.
  if (!b.IsActiveAndEnabled() || !b.enabledCalled_) b.StopAllRoutines();
}

void Application::EndDeferredAwake() {
  if (deferDepth_ == 0) return;
  // Deferrals nest, and only the outermost end wakes anything. A prefab built inside a scene's
  // builder takes the depth from 1 to 2 and back to 1, so its components wait for the scene to be
  // finished.
  if (--deferDepth_ > 0) return;
  // The list is copied and cleared before waking, since an Awake may add to it; new entries get
  // another round. The copy holds Refs because one wake may remove a component that is due later.
  // The round limit ends a chain that keeps adding.
  for (int round = 0; round < 64 && !pendingAwake_.empty(); ++round) {
    std::vector<Ref<Component>> batch;
    batch.reserve(pendingAwake_.size());
    for (Component* c : pendingAwake_) batch.emplace_back(c);
    pendingAwake_.clear();
    for (auto& r : batch)
      if (Component* c = r.Get()) WakeComponent(*c);
  }
}

// Runs the Start calls queued by ActivateBehaviour, ahead of this frame's fixed steps and updates.
// A Start that enables further behaviours adds to startList_, and the next round takes them; after
// eight rounds the rest wait for the next frame.
void Application::RunStarts() {
  for (int round = 0; round < 8 && !startList_.empty(); ++round) {
    std::vector<Ref<Behaviour>> batch;
    batch.reserve(startList_.size());
    for (Behaviour* b : startList_) batch.emplace_back(b);
    startList_.clear();
    for (auto& r : batch) {
      Behaviour* b = r.Get();
      if (!b || b->started_ || b->pendingDestroy_) continue;
      if (!b->enabledCalled_) continue;  // queued again when it is next enabled
      b->started_ = true;
      b->RefreshRunnable();
      b->Start();
    }
  }
}

template <void (Behaviour::*Hook)()>
void Application::RunPass(std::vector<Behaviour*>& list) {
  // Entries added during the pass run from the next pass; entries are only removed by
  // the sweep at the end of the frame, so the pointers here are alive.
  ++passDepth_;
  // Behaviours lie wherever they were made: fetch a few ahead while one runs.
  constexpr size_t AHEAD = 8;
  // Read once, so that entries a hook appends lie beyond this pass. The loop goes by index because
  // such an append may move the vector's storage and invalidate iterators.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    // Only a hint to the processor; the bound keeps the index inside the list near its end.
    if (i + AHEAD < n) __builtin_prefetch(list[i + AHEAD]);
    Behaviour* b = list[i];
    // Tested just before the call, so a behaviour that an earlier one in this pass disabled or
    // destroyed is skipped.
    if (b->runnable_) (b->*Hook)();
  }
  --passDepth_;
}

void Application::Step(double unscaledDeltaSeconds) {
  MakeCurrent();
  // 1. Time, input, services.
  FrameTime& t = time_;
  t.unscaledDeltaTime = static_cast<float>(unscaledDeltaSeconds);
  // The cap comes before the scale: a 2 s stall with a maximum of 0.1 s and a time scale of 0.5
  // moves game time on by 0.05 s, while unscaled time takes the full 2 s.
  double dt = std::min<double>(unscaledDeltaSeconds, t.maximumDeltaTime) * t.timeScale;
  t.deltaTime = static_cast<float>(dt);
  // Adds the double, not the float in deltaTime, so that rounding does not build up over many
  // frames.
  t.time += dt;
  t.timeSinceLevelLoad += dt;
  t.unscaledTime += unscaledDeltaSeconds;
  t.realtimeSinceStartup += unscaledDeltaSeconds;
  ++t.frameCount;
  clock_.OnFrame(unscaledDeltaSeconds);
  input_->BeginFrame(t.realtimeSinceStartup);
  // Follows the additions above, so that routines measure their waits against this frame's time.
  routines_.SetClocks(t.time, t.realtimeSinceStartup, t.frameCount);
  web_->Poll();
  // Goes by index because a hook may cause another service to be created, and growing the list
  // would invalidate iterators.
  for (size_t i = 0; i < services_.size(); ++i) services_[i].service->OnFrameStart();

  // 2. Start.
  RunStarts();

  // 3. Fixed steps.
  t.fixedAccumulator += dt;
  int steps = 0;
  // With a fixed step of 0.02 s and 0.05 s accumulated, two steps run and 0.01 s is carried over.
  // A frame shorter than the step may run none.
  while (t.fixedAccumulator >= t.fixedDeltaTime && steps < MAX_FIXED_STEPS_PER_FRAME) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    ++steps;
    t.inFixedStep = true;
    float frameDelta = t.deltaTime;
    // Within a fixed step Time::DeltaTime() gives the fixed step; the frame's own value is put
    // back afterwards for Update and the later passes.
    t.deltaTime = t.fixedDeltaTime;
    RunPass<&Behaviour::FixedUpdate>(fixedList_);
    for (size_t i = 0; i < services_.size(); ++i) services_[i].service->OnFixedStep(t.fixedDeltaTime);
    routines_.RunFixedStep();
    t.deltaTime = frameDelta;
    t.inFixedStep = false;
  }
  // At the cap, the backlog is cut to one step at most, so that one slow frame does not load the
  // following frames with catching up.
  if (steps == MAX_FIXED_STEPS_PER_FRAME) t.fixedAccumulator = std::min<double>(t.fixedAccumulator, t.fixedDeltaTime);

  // 4. Update, routines, LateUpdate.
  RunPass<&Behaviour::Update>(updateList_);
  // Routines resume between Update and LateUpdate, so LateUpdate sees what they changed in this
  // frame.
  routines_.RunUpdate();
  RunPass<&Behaviour::LateUpdate>(lateList_);

  // 5. Interface passes.
  for (int pass = 0; pass < GUI_PASSES; ++pass) RunPass<&Behaviour::OnGUI>(guiList_);

  // 6. Presentation, end of frame.
  for (size_t i = 0; i < services_.size(); ++i) services_[i].service->OnPresent();
  // The front end is optional; without one the frame runs the same way and nothing is presented.
  if (frontEnd_) frontEnd_->PresentFrame(*this);
  // Captures of the finished frame come before the routines that wait for its end, so
  // a routine that asked for a screenshot finds the file when it resumes.
  for (size_t i = 0; i < services_.size(); ++i) services_[i].service->OnEndOfFrame();
  routines_.RunEndOfFrame();

  // 7. Destruction, scene replacement.
  SweepDestroyed();
  // Comes last because replacing the scene frees objects that the passes above reach through raw
  // pointers.
  ApplySceneLoad();
}

void Application::RunFor(double seconds, double frameSeconds) {
  if (frameSeconds <= 0) return;
  // Rounds to the nearest whole frame: 1 s at 0.3 s a frame gives 3 frames, which cover 0.9 s.
  long frames = static_cast<long>(seconds / frameSeconds + 0.5);
  for (long i = 0; i < frames; ++i) Step(frameSeconds);
}

// ---------------------------------------------------------------- destruction

void Application::SweepDestroyed() {
  // Callbacks may destroy further objects, and those form the batch of the next round. The limit
  // ends a chain that keeps destroying; whatever is left stays queued for the next sweep.
  for (int round = 0; round < 32 && !destroyQueue_.empty(); ++round) {
    std::vector<Ref<Object>> batch;
    for (Object* o : destroyQueue_) batch.emplace_back(o);
    destroyQueue_.clear();

    // Callbacks first (OnDisable, then OnDestroy), for everything in the batch.
    std::vector<GameObject*> goneObjects;
    std::vector<Component*> goneComponents;
    for (auto& r : batch) {
      Object* o = r.Get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        std::vector<GameObject*> tree;
        // Collects the object and all its descendants before any callback runs, so a callback that
        // changes the hierarchy does not disturb the walk. A parent is listed ahead of its
        // children.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
          GameObject* g = stack.back();
          stack.pop_back();
          tree.push_back(g);
          for (Transform* c : g->transform()->Children()) stack.push_back(c->gameObject());
        }
        // The whole tree is disabled before the first OnDestroy in it, so an OnDestroy does not
        // meet relatives that have yet to get their OnDisable.
        for (GameObject* g : tree)
          for (auto& c : g->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) DeactivateBehaviour(*b);
            c->ExitScene();
          }
        for (GameObject* g : tree)
          for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
              b->StopAllRoutines();
              // OnDestroy goes only to behaviours that had their Awake. Clearing the flag first
              // makes it run once even when a component and its object were both queued.
              if (b->awake_) {
                b->awake_ = false;
                b->OnDestroy();
              }
            }
        for (GameObject* g : tree) goneObjects.push_back(g);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
          DeactivateBehaviour(*b);
          b->StopAllRoutines();
          if (b->awake_) {
            b->awake_ = false;
            b->OnDestroy();
          }
        }
        c->ExitScene();
        goneComponents.push_back(c);
      }
    }
    // Then the lists drop them, and the objects go.
    std::unordered_set<const Object*> dying;
    // Holds the address of everything that goes, so one lookup per entry cleans each list. An
    // object queued on its own and again through its parent counts once.
    for (GameObject* g : goneObjects) {
      dying.insert(g);
      for (auto& c : g->components_) dying.insert(c.get());
    }
    for (Component* c : goneComponents) dying.insert(c);
    auto drop = [&](std::vector<Behaviour*>& l) {
      std::erase_if(l, [&](Behaviour* b) { return dying.count(b) > 0; });
    };
    drop(fixedList_);
    drop(updateList_);
    drop(lateList_);
    drop(guiList_);
    drop(startList_);
    std::erase_if(pendingAwake_, [&](Component* c) { return dying.count(c) > 0; });
    // Erasing the owning pointer frees the component, so this has to follow the removal from the
    // hook lists.
    for (Component* c : goneComponents) {
      if (dying.count(c->gameObject())) continue;  // goes with its object
      auto& list = c->gameObject()->components_;
      std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (GameObject* g : goneObjects) {
      // A parent that stays must forget the child before it is freed; a parent that is going too
      // needs no update.
      Transform* p = g->transform()->GetParent();
      if (p && !dying.count(p->gameObject())) std::erase(p->children_, g->transform());
    }
    // The objects are freed here, last, because the steps above still read their parents and
    // components.
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& g) { return dying.count(g.get()) > 0; });
  }
}

// ---------------------------------------------------------------- scenes

void Application::AddScene(int buildIndex, std::string name, std::function<void(Application&)> build) {
  // An index that is already in the table is replaced. The table stays sorted by index, so a
  // lookup by name finds the lowest index when two scenes share a name.
  std::erase_if(sceneTable_, [&](const SceneEntry& e) { return e.buildIndex == buildIndex; });
  sceneTable_.push_back({buildIndex, std::move(name), std::move(build)});
  std::sort(sceneTable_.begin(), sceneTable_.end(),
            [](const SceneEntry& a, const SceneEntry& b) { return a.buildIndex < b.buildIndex; });
}

const SceneEntry* Application::FindScene(int buildIndex) const {
  for (auto& e : sceneTable_)
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

const SceneEntry* Application::FindScene(std::string_view name) const {
  for (auto& e : sceneTable_)
    if (e.name == name) return &e;
  return nullptr;
}

bool Application::LoadScene(int buildIndex) {
  if (!FindScene(buildIndex)) {
    log_.Error("Scene with build index " + std::to_string(buildIndex) + " is not in the scene table");
    return false;
  }
  // Only records the request, which ApplySceneLoad carries out at the end of the frame. A later
  // request made before then takes its place.
  sceneRequest_ = SceneRequest{buildIndex, nullptr, 0};
  return true;
}

bool Application::LoadScene(std::string_view name) {
  const SceneEntry* e = FindScene(name);
  if (!e) {
    log_.Error("Scene '" + std::string(name) + "' is not in the scene table");
    return false;
  }
  return LoadScene(e->buildIndex);
}

std::shared_ptr<AsyncOperation> Application::LoadSceneAsync(int buildIndex) {
  if (!FindScene(buildIndex)) {
    log_.Error("Scene with build index " + std::to_string(buildIndex) + " is not in the scene table");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  // Code waiting for the replaced operation would otherwise wait for a load that no longer comes.
  if (sceneRequest_ && sceneRequest_->operation) sceneRequest_->operation->done_ = true;  // superseded
  // The frame number lets ApplySceneLoad hold the load back: one requested in frame 10 can take
  // effect at the end of frame 11 at the earliest.
  sceneRequest_ = SceneRequest{buildIndex, op, time_.frameCount};
  return op;
}

std::shared_ptr<AsyncOperation> Application::LoadSceneAsync(std::string_view name) {
  const SceneEntry* e = FindScene(name);
  if (!e) {
    log_.Error("Scene '" + std::string(name) + "' is not in the scene table");
    return nullptr;
  }
  return LoadSceneAsync(e->buildIndex);
}

void Application::ApplySceneLoad() {
  if (!sceneRequest_) return;
  auto& req = *sceneRequest_;
  if (req.operation) {
    // An asynchronous load takes effect at the end of a later frame than the request.
    if (req.requestedFrame >= time_.frameCount) {
      req.operation->progress_ = 0.5f;
      return;
    }
    // The game can hold the switch back this way; the request stays pending and is looked at again
    // at the end of each frame.
    if (!req.operation->allowSceneActivation) {
      req.operation->progress_ = 0.9f;
      return;
    }
  }
  // Copied and cleared before the scene is built, so that a load requested during the build is
  // kept for a later frame and not wiped out here.
  SceneRequest r = req;
  sceneRequest_.reset();
  const SceneEntry* e = FindScene(r.buildIndex);
  if (!e) return;
  ReplaceScene(*e);
  if (r.operation) r.operation->done_ = true;
}

// Replaces the scene inside the call instead of at the end of the frame. It must not be called
// from a behaviour's hook, because it frees objects that the running pass still points to.
void Application::LoadSceneNow(int buildIndex) {
  MakeCurrent();
  const SceneEntry* e = FindScene(buildIndex);
  if (!e) {
    log_.Error("Scene with build index " + std::to_string(buildIndex) + " is not in the scene table");
    return;
  }
  SweepDestroyed();
  ReplaceScene(*e);
}

// The old objects are gone, callbacks included, before the services hear of the unload and the new
// scene is built. Trees whose root has survivesLoads_ stay as they are.
void Application::ReplaceScene(const SceneEntry& entry) {
  SceneEntry copy = entry;  // the table may change while building
  for (auto& go : objects_)
    if (!go->transform()->GetParent() && !go->survivesLoads_) Destroy(go.get());
  SweepDestroyed();
  for (size_t i = 0; i < services_.size(); ++i) services_[i].service->OnSceneUnloaded();
  time_.timeSinceLevelLoad = 0;
  // Set before the build, so that the builder and the Awake calls already read the new scene as
  // the active one.
  activeScene_.buildIndex = copy.buildIndex;
  activeScene_.name = copy.name;
  ++activeScene_.loadCount;
  // Waking waits until the whole scene is built, so an Awake can find other objects whatever order
  // the builder made them in.
  BeginDeferredAwake();
  if (copy.build) copy.build(*this);
  EndDeferredAwake();
  // Listeners run after the scene's Awake and OnEnable calls; its Start calls wait for RunStarts
  // in the next frame.
  sceneLoaded.Invoke(activeScene_);
}

// ---------------------------------------------------------------- static access

float Time::DeltaTime() { return Application::Current().GetTime().deltaTime; }
float Time::UnscaledDeltaTime() { return Application::Current().GetTime().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Application::Current().GetTime().fixedDeltaTime; }
float Time::GetTimeScale() { return Application::Current().GetTime().timeScale; }
// A negative scale is held at 0, since it would run game time backwards.
void Time::SetTimeScale(float scale) { Application::Current().GetTime().timeScale = std::max(0.f, scale); }
// The total is kept as a double, and a float resolves it less finely as it grows; use
// GetTimeAsDouble for small differences in a long run.
float Time::GetTime() { return static_cast<float>(Application::Current().GetTime().time); }
double Time::GetTimeAsDouble() { return Application::Current().GetTime().time; }
float Time::TimeSinceLevelLoad() { return static_cast<float>(Application::Current().GetTime().timeSinceLevelLoad); }
float Time::RealtimeSinceStartup() { return static_cast<float>(Application::Current().GetTime().realtimeSinceStartup); }
uint64_t Time::FrameCount() { return Application::Current().GetTime().frameCount; }

// Like the Time functions, these need a current application on the calling thread.
void Debug::Log(std::string_view message) { Application::Current().GetLog().Info(message); }
void Debug::LogWarning(std::string_view message) { Application::Current().GetLog().Warning(message); }
void Debug::LogError(std::string_view message) { Application::Current().GetLog().Error(message); }

}  // namespace td
