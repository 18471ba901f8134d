// SPDX-License-Identifier: MIT
#include <cmath>

#include "engine/input/Input.h"
#include "game/Flow/Build.h"
#include "game/Flow/GameType.h"
#include "game/Flow/LevelLoader.h"
#include "game/Flow/SceneTransaction.h"
#include "game/Flow/ScreenFader.h"
#include "game/Profile/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "tests/game/Flow/FlowFixture.h"

namespace game::test {
namespace {

using Storage = Tarn::SceneLoader::Storage;

// ---------------------------------------------------------------- hand-off store

TEST_F(FlowTest, HandOffReadsOnlyValuesOfExactlyTheRequestedType) {
  SceneTransaction& store = SceneTransaction::Instance();
  store.Put("int", 3);
  store.Put("float", 2.5f);
  store.Put("text", "abc");
  store.Put("type", GameType::RACE);
  // A stored null makes the key present, yet typed reads of it still give their fallback.
  // ContainsKey is what tells it from an absent key.
  store.Put("null", nullptr);
  // Seven would fit in an int, but the stored type is 64-bit, so GetInt does not convert it and
  // returns the fallback.
  store.Put("long", int64_t{7});

  EXPECT_EQ(store.GetInt("int", -1), 3);
  EXPECT_FLOAT_EQ(store.GetFloat("int", -1.f), -1.f);  // an int is not a float
  EXPECT_EQ(store.GetString("int", "def"), "def");
  EXPECT_FLOAT_EQ(store.GetFloat("float", 0), 2.5f);
  EXPECT_EQ(store.GetInt("float", -1), -1);
  EXPECT_EQ(store.GetString("text", ""), "abc");
  EXPECT_EQ(store.Get<GameType>("type", GameType::FREE_RIDE), GameType::RACE);
  EXPECT_EQ(store.GetInt("type", -1), -1);  // an enumeration value is not an int
  EXPECT_EQ(store.GetString("null", "def"), "def");
  EXPECT_EQ(store.GetInt("null", -1), -1);
  EXPECT_TRUE(store.ContainsKey("null"));
  EXPECT_EQ(store.GetInt("long", -1), -1);
  EXPECT_EQ(store.Get<int64_t>("long", 0), 7);
  EXPECT_EQ(store.GetInt("absent", -1), -1);
}

TEST_F(FlowTest, HandOffObjectsMatchTheirTypeOrABaseAndGoWithTheObject) {
  SceneTransaction& store = SceneTransaction::Instance();
  td::GameObject* go = app->CreateGameObject("Carried");
  auto* loader = go->AddComponent<Tarn::SceneLoader>();
  store.Put("component", loader);
  store.Put("object", go);
  EXPECT_EQ(store.Get<Tarn::SceneLoader*>("component", nullptr), loader);
  EXPECT_EQ(store.Get<td::Behaviour*>("component", nullptr), loader);  // a base type matches
  // A pointer to an unrelated component type does not match, although it belongs to the same
  // object hierarchy; the read falls back to null.
  EXPECT_EQ(store.Get<td::Transform*>("component", nullptr), nullptr);
  EXPECT_EQ(store.Get<td::GameObject*>("object", nullptr), go);
  EXPECT_EQ(store.GetInt("object", -1), -1);
  // The store does not keep the object alive. The object's own entry reads as null straight after
  // this call, and the component's entry is checked once a frame has let the destruction finish.
  td::Destroy(go);
  EXPECT_EQ(store.Get<td::GameObject*>("object", nullptr), nullptr);  // gone as soon as destroyed
  Frames(1);
  EXPECT_EQ(store.Get<Tarn::SceneLoader*>("component", nullptr), nullptr);
}

TEST_F(FlowTest, HandOffPutReplacesPopRemovesAndTheStoreOutlivesScenes) {
  SceneTransaction& store = SceneTransaction::Instance();
  store.Put("spawn_pos", 3);
  store.Put("spawn_pos", 1);
  EXPECT_EQ(store.GetInt("spawn_pos", 0), 1);
  // The second Put replaced the value under the same key, so there is still one entry.
  EXPECT_EQ(store.Count(), 1u);
  store.Put("spawn_pos", "text");  // a later Put may change the type
  EXPECT_EQ(store.GetInt("spawn_pos", 0), 0);

  store.Put("x", 5);
  EXPECT_FLOAT_EQ(store.Pop<float>("x", 9.f), 9.f);  // wrong type: default, and still removed
  EXPECT_FALSE(store.ContainsKey("x"));
  store.Put("y", 6);
  EXPECT_EQ(store.Pop<int32_t>("y", 0), 6);
  // Pop has already taken the key out, so Remove finds nothing and reports false.
  EXPECT_FALSE(store.Remove("y"));

  store.Put("game_type", GameType::MULTIPLAYER_FREE_RIDE);
  app->LoadScene(3);
  // LoadScene queues the change and this frame carries it out. The store belongs to the
  // application, not to a scene, so game_type is still there afterwards.
  Frames(1);
  ASSERT_EQ(Scene(), "Level1");
  EXPECT_EQ(SceneTransaction::Instance().Get<GameType>("game_type", GameType::FREE_RIDE), GameType::MULTIPLAYER_FREE_RIDE);

  // Constructing an application makes it the current one, and Instance() follows the current
  // application. The reference store still points at the first application's store.
  td::Application other;  // another application has a store of its own
  EXPECT_FALSE(SceneTransaction::Instance().ContainsKey("game_type"));
  // Makes the fixture's application current again, so Instance() resolves to the store that holds
  // game_type.
  app->MakeCurrent();
  EXPECT_TRUE(SceneTransaction::Instance().ContainsKey("game_type"));
  store.Clear();
  EXPECT_EQ(store.Count(), 0u);
}

// ---------------------------------------------------------------- preloader

TEST_F(FlowTest, PreloaderTakesThePendingRequestClearsItAndLoadsTheTarget) {
  Tarn::SceneLoader::LoadScene(TarnScene::GARAGE, true, true);
  // Holding the shared pointer keeps this object alive and comparable after the preloader has put
  // a fresh one in its place.
  std::shared_ptr<Storage> request = Storage::Instance();
  EXPECT_EQ(request->sceneIndex, 2);
  EXPECT_TRUE(request->loadScene);

  // The preloader scene is loaded during this frame, but its components start in the next one,
  // which is why storage is still null below.
  Frames(1);
  ASSERT_EQ(Scene(), "Preview");
  auto* loader = app->FindObjectOfType<Tarn::SceneLoader>();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->storage, nullptr);  // not started yet

  Frames(1);  // the preloader starts: the static request is replaced by a fresh one
  EXPECT_EQ(loader->storage, request);
  EXPECT_EQ(Storage::Instance()->sceneIndex, 0);
  EXPECT_FALSE(Storage::Instance()->loadScene);
  EXPECT_TRUE(request->loadScene);  // the object it took keeps the request
  EXPECT_EQ(request->sceneIndex, 2);

  // The preloader's own load is asynchronous and needs two more frames. From the request to Garage
  // that makes four frames in total.
  Frames(2);
  EXPECT_EQ(Scene(), "Garage");
  EXPECT_FALSE(Storage::Instance()->loadScene);
  EXPECT_TRUE(LogOf().Contains("SceneLoader: loading scene 2 (Garage) through the preloader"));
}

TEST_F(FlowTest, LoadSceneModes) {
  // Through the preloader `async` is not read: still asynchronous, still the preloader.
  Tarn::SceneLoader::LoadScene(3, true, false);
  Frames(4);
  EXPECT_EQ(Scene(), "Level1");

  // Direct: the pending request is left alone.
  Storage::Instance()->sceneIndex = 6;
  Storage::Instance()->loadScene = true;
  // Neither the preloader nor an asynchronous load is involved, so a single frame reaches the
  // scene. The values 6 and true set above must come through untouched.
  Tarn::SceneLoader::LoadScene(TarnScene::SELECT_LEVEL, false, false);
  Frames(1);
  EXPECT_EQ(Scene(), "SelectLevel");
  EXPECT_EQ(Storage::Instance()->sceneIndex, 6);
  EXPECT_TRUE(Storage::Instance()->loadScene);

  // Asynchronous direct load from inside a frame takes one frame longer than a load at
  // the end of the frame.
  td::GameObject* caller = app->CreateGameObject("Caller");
  // The test body runs between frames, so a component is needed to issue the load from within an
  // Update.
  struct Loads : td::Behaviour {
    TD_TYPE(Loads, td::Behaviour)
   public:
    static void Register(td::TypeBuilder<Loads>&) {}
    bool async = true;
    int target = 0;
    void Update() override {
      if (target >= 0) Tarn::SceneLoader::LoadScene(target, false, async);
      // A negative target means there is nothing left to do. Without this reset every later Update
      // would request the load again.
      target = -1;
    }
  };
  auto* l = caller->AddComponent<Loads>();
  l->target = 1;
  // The request is made during this frame's Update, and the old scene is still active when the
  // frame ends.
  Frames(1);
  EXPECT_EQ(Scene(), "SelectLevel");
  Frames(1);
  EXPECT_EQ(Scene(), "Menu");
}

TEST_F(FlowTest, LaterRequestOverwritesAnUnconsumedOneAndUnknownScenesAreRefused) {
  Tarn::SceneLoader::LoadScene(TarnScene::GARAGE, true, true);
  // No frame has run since the first request, and there is a single pending slot, so Garage is
  // replaced by Level2 before the preloader can read it.
  Tarn::SceneLoader::LoadScene(TarnScene::LEVEL_2, true, true);
  Tarn::SceneLoader::LoadScene(42, true, true);  // not in the table: refused, nothing changes
  EXPECT_TRUE(LogOf().Contains("SceneLoader: scene 42 is not in the scene table"));
  // Index 6 is Level2. The refused 42 has neither cleared nor changed the pending request.
  EXPECT_EQ(Storage::Instance()->sceneIndex, 6);
  Frames(4);
  EXPECT_EQ(Scene(), "Level2");
}

TEST_F(FlowTest, PreloaderWithoutARequestStaysOnTheLoadingScreen) {
  // Entering the preloader scene directly leaves loadScene false. The loader still takes the
  // storage object but has nothing to load, even after 120 frames, or two seconds.
  app->LoadScene(5);
  Frames(120);
  EXPECT_EQ(Scene(), "Preview");
  EXPECT_FALSE(app->FindObjectOfType<Tarn::SceneLoader>()->storage->loadScene);
}

// ---------------------------------------------------------------- start-up components

TEST_F(FlowTest, PatchesKeepsThePreviousVersionCodeAndStoresTheNewOne) {
  auto* first = app->CreateGameObject("Startup")->AddComponent<Patches>();
  // The object is already active, but the code is read when the component starts in the next
  // frame, so setting the field here is in time.
  first->newVersionCode = 12;
  Frames(1);
  EXPECT_EQ(first->oldVersionCode, 0);  // first launch
  EXPECT_EQ(PlayerPrefs::GetInt("VersionCode"), 12);

  // Preferences persist between the two components, so the second one stands in for the next
  // launch: it finds 12 stored, keeps it as the old code and writes 13.
  auto* second = app->CreateGameObject("Startup2")->AddComponent<Patches>();
  second->newVersionCode = 13;
  Frames(1);
  EXPECT_EQ(second->oldVersionCode, 12);
  EXPECT_EQ(PlayerPrefs::GetInt("VersionCode"), 13);
}

TEST_F(FlowTest, BuildBehaviourPublishesTheBuildAndLogsTheVersion) {
  EXPECT_EQ(Build::Code(), 0);
  auto* b = app->CreateGameObject("Startup")->AddComponent<BuildBehaviour>();  // wakes at once
  EXPECT_EQ(Build::BundleName(), b->bundleName);
  EXPECT_EQ(Build::Version(), "1.0");
  EXPECT_EQ(Build::Code(), 1);
  // Exactly one log entry holds the version, so publishing the build does not report it twice.
  EXPECT_EQ(LogOf().Count("1.0"), 1u);
}

TEST_F(FlowTest, SleepPolicyAndBackKey) {
  auto* lock = app->CreateGameObject("A")->AddComponent<LockScreenController>();
  (void)lock;
  // The first controller wakes as soon as it is added, with its default of following the system
  // setting.
  EXPECT_EQ(app->GetSleepTimeout(), td::Application::SYSTEM_SETTING);
  td::GameObject* b = app->CreateGameObject("B");
  // The field has to change before the component wakes, so the object is held inactive until it is
  // set.
  b->SetActive(false);
  b->AddComponent<LockScreenController>()->useSystemSettings = false;
  b->SetActive(true);
  EXPECT_EQ(app->GetSleepTimeout(), td::Application::NEVER_SLEEP);

  app->CreateGameObject("Quit")->AddComponent<QuitOnEscapeOrBack>();
  // A key other than Escape comes first, to show that the component does not quit on just any key.
  app->GetInput().PressKey(td::KeyCode::Space);
  Frames(2);
  EXPECT_FALSE(app->IsQuitRequested());
  app->GetInput().PressKey(td::KeyCode::Escape);
  Frames(1);
  EXPECT_TRUE(app->IsQuitRequested());
}

// ---------------------------------------------------------------- timed loader

TEST_F(FlowTest, LevelLoaderLoadsAfterItsDelay) {
  auto* loader = app->CreateGameObject("Loader")->AddComponent<LevelLoader>();
  loader->levelName = "Menu";
  loader->delay = 1.0f;
  // The two waits bracket the one-second delay: 0.95 s is too early and 1.05 s is past it.
  Seconds(0.95);
  EXPECT_EQ(Scene(), "Init");
  Seconds(0.1);
  EXPECT_EQ(Scene(), "Menu");
}

TEST_F(FlowTest, LevelLoaderHeldByAnAdStillLoadsAtTheEmergencyTime) {
  auto* loader = app->CreateGameObject("Loader")->AddComponent<LevelLoader>();
  loader->levelName = "Menu";
  loader->delay = 1.0f;
  loader->emergencyTime = 3.0f;
  // Lets the loader start before the ad takes hold of it.
  Frames(1);
  loader->WaitAds(true);
  // The one-second delay has long passed, but the ad holds the load back. About 2.92 s have gone
  // by here; the next 0.2 s crosses the emergency time of 3 s.
  Seconds(2.9);
  EXPECT_EQ(Scene(), "Init");
  Seconds(0.2);
  EXPECT_EQ(Scene(), "Menu");

  auto* second = app->CreateGameObject("Loader2")->AddComponent<LevelLoader>();
  second->levelName = "Garage";
  // A delay this long cannot run out during the test, so the load below must come from
  // WaitAds(false).
  second->delay = 100;
  Frames(1);
  second->WaitAds(false);  // the ad is over: load now
  Frames(1);
  EXPECT_EQ(Scene(), "Garage");
}

TEST_F(FlowTest, LevelLoaderReadsTheLevelPreferenceOnlyWhenItNamesAScene) {
  struct Case {
    const char* note;
    const char* stored;  // null: absent
    const char* expectedScene;
  };
  const Case cases[] = {
      {"absent", nullptr, "Menu"},
      {"empty", "", "Menu"},
      {"set", "Level2", "Level2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    app->LoadSceneNow(0);
    // The preference outlives the scene load, so it is deleted before each case. An absent key and
    // an empty string must both leave levelName in charge.
    PlayerPrefs::DeleteKey("Level");
    if (c.stored) PlayerPrefs::SetString("Level", c.stored);
    auto* loader = app->CreateGameObject("Loader")->AddComponent<LevelLoader>();
    // Both fields are set after the component is added but before the first frame, in which the
    // loader starts and reads them.
    loader->readLevelFromPrefs = true;
    loader->levelName = "Menu";
    Frames(3);
    EXPECT_EQ(Scene(), c.expectedScene);
  }
}

TEST_F(FlowTest, LevelLoaderWithAnUnknownSceneLogsOnceAndStays) {
  auto* loader = app->CreateGameObject("Loader")->AddComponent<LevelLoader>();
  loader->levelName = "Nowhere";
  loader->emergencyTime = 0.1f;
  // One second is about 60 frames and also passes the emergency time of 0.1 s. A single message
  // shows that the refused load is not tried again each frame or when that time runs out.
  Seconds(1);
  EXPECT_EQ(Scene(), "Init");
  EXPECT_EQ(LogOf().Count("Scene 'Nowhere' is not in the scene table"), 1u);
}

// ---------------------------------------------------------------- logo fade

TEST_F(FlowTest, LogoFadesInWithinTwoThirdsOfASecondThenOutAndHandsOver) {
  td::GameObject* logo = app->CreateGameObject("Logo");
  auto* image = logo->AddComponent<td::Image>();
  auto* fader = logo->AddComponent<ScreenFader>();
  fader->nextLevelName = "Menu";
  EXPECT_EQ(fader->ImageColor(), td::Color32(255, 255, 255, 0));  // transparent white when it wakes
  EXPECT_EQ(image->color.a, 0.f);
  // At this point t = 1.5 x 0.3 = 0.45, so alpha must lie strictly between its two ends.
  Seconds(0.3);
  uint8_t partial = fader->ImageColor().a;
  EXPECT_GT(partial, 0);
  EXPECT_LT(partial, 255);
  // The fader reports bytes from 0 to 255 while the image holds floats from 0 to 1, hence the
  // division.
  EXPECT_NEAR(image->color.a, partial / 255.f, 1e-6);
  Seconds(0.4);  // t = 1.5 x 0.7 > 1
  EXPECT_EQ(fader->ImageColor(), td::Color32(255, 255, 255, 255));
  image->color = td::Color(1, 0, 0, 1);  // the fader moves on from what the image shows
  Frames(1);
  EXPECT_EQ(fader->ImageColor(), td::Color32(255, 255, 255, 255));
  Seconds(4.25);  // 4.95 s: the logo is still up
  EXPECT_EQ(Scene(), "Init");
  EXPECT_TRUE(fader->up);
  // This crosses five seconds. So late after the start the fade-out has no ramp left, so the
  // hand-over to Menu follows within the same 0.1 s.
  Seconds(0.1);
  EXPECT_EQ(Scene(), "Menu");
}

TEST_F(FlowTest, LateFaderJumpsToEachTargetAndWithoutANextSceneStays) {
  // The fade is timed from the application's start and not from the fader's creation. By now its
  // progress has passed 1, so each colour change lands on its target in one frame.
  Seconds(2);  // more than 1 / fadeSpeed after start
  td::GameObject* go = app->CreateGameObject("Fader1");
  go->SetActive(false);
  auto* fader = go->AddComponent<ScreenFader1>();
  fader->showLogoDelay = 1;
  go->SetActive(true);
  EXPECT_EQ(fader->ImageColor(), td::Color32(0, 0, 0, 255));  // starts opaque black
  Frames(1);
  EXPECT_EQ(fader->ImageColor(), td::Color32(255, 255, 255, 255));
  // Just over the showLogoDelay of one second: up turns false, and alpha drops to 0 while the
  // colour stays white.
  Seconds(1.05);
  EXPECT_FALSE(fader->up);
  EXPECT_EQ(fader->ImageColor(), td::Color32(255, 255, 255, 0));
  Seconds(1);
  EXPECT_EQ(Scene(), "Init");  // empty nextLevelName: faded out and stays
}

}  // namespace
}  // namespace game::test
