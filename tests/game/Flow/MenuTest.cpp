// SPDX-License-Identifier: MIT
#include "engine/core/DateTime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Flow/GameType.h"
#include "game/Flow/MainMenuController.h"
#include "game/Flow/SceneTransaction.h"
#include "game/Flow/SelectLevelController.h"
#include "game/Flow/Tutorial.h"
#include "game/Profile/PlayerInfo.h"
#include "game/Profile/PlayerPrefs.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/game/Flow/FlowFixture.h"

namespace game::test {
namespace {

// ---------------------------------------------------------------- main menu

class MenuTest : public FlowTest {
 protected:
  // Builds the menu object inactive, so its references are already set when the last activation
  // wakes the controller. The visit is recorded during that activation, with no frame run. Each
  // call reloads scene 1 and so counts as a new visit; a pointer from an earlier call must not be
  // used after it.
  MainMenuController* OpenMenu() {
    app->LoadSceneNow(1);
    td::GameObject* go = app->CreateGameObject("Menu");
    go->SetActive(false);
    auto* menu = go->AddComponent<MainMenuController>();
    menu->menuPanel = app->CreateGameObject("MenuPanel");
    td::GameObject* loading = app->CreateGameObject("Loading");
    loading->SetActive(false);
    menu->loadingLbl = loading;
    td::GameObject* exitPanel = app->CreateGameObject("ExitPanel");
    exitPanel->SetActive(false);
    menu->exitPanel = exitPanel;
    go->SetActive(true);
    return menu;
  }
};

TEST_F(MenuTest, FirstLaunchIsRecordedOnTheFirstVisitOnly) {
  int64_t first = *td::ParseIso8601("2026-01-01T00:00:00Z");
  app->GetClock().SetTicks(first);
  // Zero is what reads back before any visit has been recorded.
  EXPECT_EQ(PlayerInfo::FirstLaunchDate(), 0);
  OpenMenu();
  EXPECT_EQ(PlayerInfo::FirstLaunchDate(), first);
  // One day passes between the visits. Without this step the clock would still read the first
  // value, and an overwritten date would look the same as a kept one.
  app->GetClock().AdvanceSeconds(86400);
  OpenMenu();
  EXPECT_EQ(PlayerInfo::FirstLaunchDate(), first);
}

TEST_F(MenuTest, PlayGarageAndFreeRideGoThroughThePreloader) {
  struct Case {
    void (MainMenuController::*button)();
    const char* target;
  };
  // Pointers to members let one loop press three different buttons. Each target is a scene name
  // from the fixture's table, not a build index.
  const Case cases[] = {{&MainMenuController::OnBtnPlay, "SelectLevel"},
                        {&MainMenuController::OnBtnGarage, "Garage"},
                        {&MainMenuController::OnBtnFreeRide, "Level1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    MainMenuController* menu = OpenMenu();
    (menu->*c.button)();
    // The button only files a request. The first frame brings up the preloader scene, and the next
    // three let it start, take the request and finish loading the target.
    Frames(1);
    EXPECT_EQ(Scene(), "Preview");
    Frames(3);
    EXPECT_EQ(Scene(), c.target);
  }
}

TEST_F(MenuTest, StoreAndSocialLinks) {
  MainMenuController* menu = OpenMenu();
  menu->OnBtnMore();
  menu->OnBtnRate();
  menu->OnBtnExitTryOurGames();
  // The test settings are for the Amazon store.
  EXPECT_EQ(urls->opened, (std::vector<std::string>{"https://amazon.example.com/dev", "https://amazon.example.com/app",
                                                    "https://amazon.example.com/app"}));
  // The recorder accumulates addresses over the whole test, so it is emptied here to let the later
  // comparisons cover the group links alone.
  urls->opened.clear();
  // vkLink has not been set yet, so the press opens nothing and leaves exactly one message in the
  // log.
  menu->OnBtnVk();
  EXPECT_TRUE(urls->opened.empty());
  EXPECT_EQ(LogOf().Count("Social Group Link not defined"), 1u);
  menu->fbLink = "https://social.example.com/group";
  menu->vkLink = "javascript:alert(1)";
  menu->OnBtnFb();
  menu->OnBtnVk();  // only web addresses are opened
  EXPECT_EQ(urls->opened, std::vector<std::string>{"https://social.example.com/group"});
  EXPECT_TRUE(LogOf().Contains("Browser: not opening 'javascript:alert(1)'"));
}

TEST_F(MenuTest, ExitPanelLoadingScreenAndQuit) {
  MainMenuController* menu = OpenMenu();
  menu->OnBtnExit();
  EXPECT_TRUE(menu->exitPanel->IsActiveSelf());
  menu->LoadingScreen();
  EXPECT_FALSE(menu->menuPanel->IsActiveSelf());
  EXPECT_TRUE(menu->loadingLbl->IsActiveSelf());
  // Opening the exit panel does not ask the application to quit; that takes the confirming button
  // pressed next.
  EXPECT_FALSE(app->IsQuitRequested());
  menu->OnBtnExitOk();
  EXPECT_TRUE(app->IsQuitRequested());
  // Missing scene references are skipped.
  menu->exitPanel.Reset();
  // With both references emptied, the two calls below just have to return. loadingLbl is still
  // set, so LoadingScreen meets a mixture of present and absent references.
  menu->menuPanel.Reset();
  menu->OnBtnExit();
  menu->LoadingScreen();
}

// ---------------------------------------------------------------- level selection

class SelectLevelTest : public FlowTest {
 protected:
  // Opens the level selection scene with a controller that is active at once. Its start-up work
  // waits for the first frame, so a test may still change fields such as the label between Open
  // and Frames(1). Every call replaces main, panel and singleOnly with objects of the newly loaded
  // scene, so pointers kept from an earlier call are stale.
  SelectLevelController* Open(std::vector<TarnScene> levels) {
    app->LoadSceneNow(4);
    main = app->CreateGameObject("Main");
    // The level buttons find their controller through this tag.
    main->SetTag("MAIN");
    auto* s = main->AddComponent<SelectLevelController>();
    s->levels = std::move(levels);
    panel = app->CreateGameObject("Panel");
    s->selectPanel = panel;
    singleOnly = app->CreateGameObject("SingleOnly", panel->transform());
    s->singplePlayerLevels = {td::Ref<td::GameObject>(singleOnly)};
    return s;
  }
  td::GameObject* main = nullptr;
  td::GameObject* panel = nullptr;
  td::GameObject* singleOnly = nullptr;
};

TEST_F(SelectLevelTest, OpensAsFreeRideWithCustomHandling) {
  SelectLevelController* s = Open({TarnScene::LEVEL_1});
  auto* label = app->CreateGameObject("Label", panel->transform())->AddComponent<td::Text>();
  s->label = label;
  // Switched off first, so that finding it active after the frame proves the controller turned it
  // on for free ride.
  singleOnly->SetActive(false);
  Frames(1);
  EXPECT_EQ(s->CurrentGameType(), GameType::FREE_RIDE);
  EXPECT_EQ(s->LabelText(), "Free ride");
  EXPECT_EQ(label->text, "Free ride");
  EXPECT_TRUE(singleOnly->IsActiveSelf());
  // The vehicle settings are reached through a shared instance, so the controller's choice of
  // preset applies beyond this scene's objects.
  EXPECT_EQ(td::vehicle::VehicleSettings::Instance().behaviourPreset, td::vehicle::BehaviourPreset::CUSTOM);
  // A game type chosen afterwards changes the stored choice, not the label.
  s->SetGameType("RACE");
  Frames(1);
  EXPECT_EQ(s->LabelText(), "Free ride");
}

TEST_F(SelectLevelTest, GameTypeAndStartPointGoToTheHandOffStore) {
  SelectLevelController* s = Open({TarnScene::LEVEL_1});
  Frames(1);
  s->SetGameType("MULTIPLAYER_FREE_RIDE");
  s->SetStartPoint(2);
  SceneTransaction& store = SceneTransaction::Instance();
  // The fallback passed to each read differs from the expected value, so a missing entry cannot
  // pass for a stored one.
  EXPECT_EQ(store.Get<GameType>("game_type", GameType::FREE_RIDE), GameType::MULTIPLAYER_FREE_RIDE);
  EXPECT_EQ(store.GetInt("spawn_pos", -1), 2);
  // Names must match exactly: wrong case, a trailing space, an empty string and a number written
  // as text are all refused, and the earlier choice stays in force.
  for (const char* bad : {"free_ride", "RACE ", "", "4"}) {
    s->SetGameType(bad);
    EXPECT_EQ(s->CurrentGameType(), GameType::MULTIPLAYER_FREE_RIDE) << bad;
  }
  EXPECT_EQ(store.Get<GameType>("game_type", GameType::FREE_RIDE), GameType::MULTIPLAYER_FREE_RIDE);
  EXPECT_TRUE(LogOf().Contains("SetGameType: 'free_ride' is not a game type"));
  s->SetGameMode("anything");  // accepted and ignored
  // The two entries are game_type and spawn_pos. The refused names and the game mode have added
  // nothing.
  EXPECT_EQ(store.Count(), 2u);
}

TEST_F(SelectLevelTest, LevelButtonIndexFallsBackToTheFirstLevel) {
  struct Case {
    int pressed;
    const char* loaded;
  };
  // Three levels are listed, so 0 to 2 select an entry directly. 3 and 9 lie past the end and -1
  // before the start; all three fall back to index 0, which is Level1.
  const Case cases[] = {{0, "Level1"}, {1, "Level2"}, {2, "Garage"}, {3, "Level1"}, {9, "Level1"}, {-1, "Level1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed);
    SelectLevelController* s = Open({TarnScene::LEVEL_1, TarnScene::LEVEL_2, TarnScene::GARAGE});
    Frames(1);
    s->OnBtnLevelPressed(c.pressed);
    // The panel is hidden within the button call itself, before any frame runs, while the scene
    // change needs the frames that follow.
    EXPECT_FALSE(panel->IsActiveSelf());
    Frames(4);
    EXPECT_EQ(Scene(), c.loaded);
  }
}

TEST_F(SelectLevelTest, NoLevelsLoadsNothingAndKeepsThePanel) {
  // An empty list has no first entry to fall back to, so even index 0 is out of range. No request
  // is made, and the panel stays up because no other screen is coming.
  SelectLevelController* s = Open({});
  Frames(1);
  s->OnBtnLevelPressed(0);
  Frames(4);
  EXPECT_EQ(Scene(), "SelectLevel");
  EXPECT_TRUE(panel->IsActiveSelf());
  EXPECT_TRUE(LogOf().Contains("has no levels to load"));
}

TEST_F(SelectLevelTest, LevelButtonMessageReachesTheControllerTaggedMain) {
  Open({TarnScene::LEVEL_1, TarnScene::LEVEL_2});
  auto* button = app->CreateGameObject("BtnSecond", panel->transform())->AddComponent<Level>();
  // The button carries a level name, not an index. Here the name matches the second listed level,
  // so the result differs from the fallback to the first entry.
  button->levelName = "Level2";
  Frames(1);
  button->OnBtnLevel();
  Frames(4);
  EXPECT_EQ(Scene(), "Level2");

  // By name, as scenarios and bindings do: an index, or a button's object name.
  Open({TarnScene::LEVEL_1, TarnScene::LEVEL_2});
  auto* other = app->CreateGameObject("BtnOther", panel->transform())->AddComponent<Level>();
  other->levelName = "NotListed";
  Frames(1);
  // The message carries an index as a td::Value, and the true result shows that a component on the
  // object received it. Index 1 selects Level2.
  EXPECT_TRUE(main->SendMessage("OnBtnLevelPressed", td::Value(1)));
  Frames(4);
  EXPECT_EQ(Scene(), "Level2");
  // The order is reversed so that the first entry is Level2. Reaching Level2 from a button with an
  // unlisted name can then come only from the fallback.
  Open({TarnScene::LEVEL_2, TarnScene::LEVEL_1});
  other = app->CreateGameObject("BtnOther", panel->transform())->AddComponent<Level>();
  other->levelName = "NotListed";
  Frames(1);
  other->OnBtnLevel();
  Frames(4);
  EXPECT_EQ(Scene(), "Level2");  // an unlisted level loads the first entry
  EXPECT_TRUE(LogOf().Contains("names the level 'NotListed', which is not listed"));
}

TEST_F(SelectLevelTest, LevelLockFollowsTheCompletionOfItsOpeningLevel) {
  struct Case {
    bool isLocked;
    int complete;  // stored under "Level1Complete"; 0: absent
    bool locked;
  };
  // An unlocked button ignores the stored value, as 0 and 5 show. A locked one opens for exactly
  // 1: with 0 (absent) or 2 it remains locked.
  const Case cases[] = {{false, 0, false}, {false, 5, false}, {true, 0, true}, {true, 1, false}, {true, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.isLocked << " " << c.complete);
    app->LoadSceneNow(4);
    // Preferences outlast a scene load, so the value left by the previous case is removed before
    // this case stores its own.
    PlayerPrefs::DeleteKey("Level1Complete");
    if (c.complete) PlayerPrefs::SetInt("Level1Complete", c.complete);
    td::GameObject* go = app->CreateGameObject("Btn");
    // Kept inactive while the fields and the lock children are put together, so that Level finds
    // them complete when it wakes.
    go->SetActive(false);
    auto* button = go->AddComponent<td::Button>();
    auto* level = go->AddComponent<Level>();
    level->isLocked = c.isLocked;
    level->openingLevelName = "Level1";
    td::GameObject* lock = app->CreateGameObject("Lock", go->transform());
    lock->SetActive(!c.locked);  // start in the wrong state
    // A second object of the same name sits one level deeper. In the unlocked cases a search
    // through all descendants would switch it off as well.
    td::GameObject* grandchildLock = app->CreateGameObject("Lock", lock->transform());
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(lock->IsActiveSelf(), c.locked);
    EXPECT_TRUE(grandchildLock->IsActiveSelf());  // only direct children
    EXPECT_EQ(level->IsInteractable(), !c.locked);
    EXPECT_EQ(button->interactable, !c.locked);
  }
}

// ---------------------------------------------------------------- first-run hints

TEST_F(FlowTest, TutorialIsOfferedUntilViewed) {
  int shown = 0, viewed = 0;
  // The listeners are attached while the object is inactive, because onShow fires during
  // activation. Adding them afterwards would miss it, and shown would stay at 0.
  auto make = [&](bool always) {
    td::GameObject* go = app->CreateGameObject("Tutorial");
    go->SetActive(false);
    auto* t = go->AddComponent<Tutorial>();
    t->showAlways = always;
    t->onShow.AddListener([&] { ++shown; });
    t->onViewed.AddListener([&] { ++viewed; });
    go->SetActive(true);
    return t;
  };
  Tutorial* t = make(false);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(t->Viewed());
  t->SetViewed(true);
  EXPECT_EQ(PlayerPrefs::GetInt("tutorial_0"), 1);
  // Switching the object off and on makes the tutorial decide again. The hint now counts as
  // viewed, so onViewed fires and shown stays at 1.
  t->gameObject()->SetActive(false);
  t->gameObject()->SetActive(true);
  EXPECT_EQ(viewed, 1);
  make(true);  // showAlways wins over viewed
  EXPECT_EQ(shown, 2);
  t->SetViewed(false);
  // Clearing the flag writes a 0 and does not delete the key; the fallback of 9 tells the two
  // apart.
  EXPECT_EQ(PlayerPrefs::GetInt("tutorial_0", 9), 0);
  EXPECT_FALSE(t->Viewed());
  // A new tutorial object reads the same stored flag, so resetting it through t makes this one
  // show again.
  make(false);
  EXPECT_EQ(shown, 3);
}

class HighlightTest : public FlowTest {
 protected:
  // A car with two markers, one of them on an inactive child.
  HighlightHandleController* MakeCar() {
    // The car stays inactive until both handles exist, so the controller can collect the complete
    // set when it starts.
    td::GameObject* car = app->CreateGameObject("Car");
    car->SetActive(false);
    auto* controller = car->AddComponent<HighlightHandleController>();
    for (int i = 0; i < 2; ++i) {
      td::GameObject* h = app->CreateGameObject("Handle" + std::to_string(i), car->transform());
      auto* r = h->AddComponent<td::MeshRenderer>();
      // Both renderers begin with the same material object, which lets the colour test tell a
      // change to a renderer's own copy from a change to the shared one.
      r->SetSharedMaterial(material);
      // handles and renderers grow in step, so index i means the same marker in both. MakeCar
      // appends and never clears.
      handles.push_back(h->AddComponent<HighlightHandle>());
      renderers.push_back(r);
    }
    car->SetActive(true);
    return controller;
  }
  // Not the opposite of NoneShown: with one marker on and the other off, or a handle and its
  // renderer disagreeing, both return false. With empty lists both return true, so call them after
  // MakeCar.
  bool AllShown() const {
    for (size_t i = 0; i < handles.size(); ++i)
      if (!handles[i]->IsEnabled() || !renderers[i]->IsEnabled()) return false;
    return true;
  }
  bool NoneShown() const {
    for (size_t i = 0; i < handles.size(); ++i)
      if (handles[i]->IsEnabled() || renderers[i]->IsEnabled()) return false;
    return true;
  }
  std::shared_ptr<td::Material> material = std::make_shared<td::Material>();
  std::vector<HighlightHandle*> handles;
  std::vector<td::Renderer*> renderers;
};

TEST_F(HighlightTest, FirstCarFlashesItsHandlesOnceAndMarksThemShown) {
  EXPECT_FALSE(HighlightHandleController::IsShown());
  HighlightHandleController* c = MakeCar();
  Frames(1);  // started: shown from the next frame
  EXPECT_TRUE(HighlightHandleController::IsShown());
  EXPECT_EQ(PlayerPrefs::GetInt("FirstRun"), 1);
  EXPECT_EQ(c->highlightHandles.size(), 2u);
  Frames(1);
  EXPECT_TRUE(AllShown());
  // The display lasts five seconds: the markers are still on after 4.9 s, and the further 0.2 s
  // takes the total to 5.1 s.
  Seconds(4.9);
  EXPECT_TRUE(AllShown());
  Seconds(0.2);
  EXPECT_TRUE(NoneShown());

  // The lists are emptied so that the next check looks at the second car's markers and not at
  // those of the first.
  handles.clear();
  renderers.clear();
  MakeCar();  // a later car: hidden at once
  Frames(3);
  EXPECT_TRUE(NoneShown());
}

TEST_F(HighlightTest, ShowOnRequestAndDisablingHides) {
  // The flag is kept under "FirstRun" as 1 for shown and -1 for not shown, so a stored "not shown"
  // differs from an absent key read as 0.
  HighlightHandleController::SetIsShown(false);
  EXPECT_EQ(PlayerPrefs::GetInt("FirstRun"), -1);
  // Marked as shown beforehand, so the car does not flash by itself and anything visible later
  // comes from the explicit Show call.
  HighlightHandleController::SetIsShown(true);
  HighlightHandleController* c = MakeCar();
  Frames(2);
  EXPECT_TRUE(NoneShown());
  c->Show(5);
  Frames(2);
  EXPECT_TRUE(AllShown());
  // Disabling hides the markers immediately, with no frame in between.
  c->SetEnabled(false);
  EXPECT_TRUE(NoneShown());
  // Six seconds is longer than the five requested, so a routine that had survived the disabling
  // would have had time to act on the markers.
  Seconds(6);
  EXPECT_TRUE(NoneShown());
  EXPECT_EQ(c->RunningRoutineCount(), 0u);
}

TEST_F(HighlightTest, HandleColourPulsesGreenOverTwoSeconds) {
  HighlightHandleController::SetIsShown(true);
  MakeCar();
  Frames(1);  // the controller hides the handles when it starts
  // Enabling the handle is enough; it switches on the renderer beside it, as the next check
  // requires.
  handles[0]->SetEnabled(true);
  ASSERT_TRUE(renderers[0]->IsEnabled());
  struct Sample {
    double at;
    float alpha;
  };
  double now = app->GetTime().time;
  // Alpha rises from 0 to 0.5 over one second and falls back over the next, so 2.5 s reads the
  // same 0.25 as 0.5 s.
  for (Sample s : {Sample{0.5, 0.25f}, Sample{1.0, 0.5f}, Sample{1.5, 0.25f}, Sample{2.0, 0.0f}, Sample{2.5, 0.25f}}) {
    // Samples are given as absolute times but Seconds takes a duration, so the difference is
    // passed. One frame has already run, making the first step about 0.483 s and the later ones
    // 0.5 s.
    Seconds(s.at - now);
    now = s.at;
    td::Color c = renderers[0]->GetSharedMaterial()->GetColor("_Color");
    // One frame changes alpha by about 0.5 / 60 = 0.008, so the tolerance absorbs roughly two
    // frames of rounding in the stepping.
    EXPECT_NEAR(c.a, s.alpha, 0.02f) << s.at;
    EXPECT_EQ(c.r, 0.f);
    EXPECT_EQ(c.g, 1.f);
  }
  EXPECT_NE(renderers[0]->GetSharedMaterial(), material);  // the renderer's own instance
  EXPECT_EQ(material->GetColor("_Color").a, 0.f);
}

}  // namespace
}  // namespace game::test
