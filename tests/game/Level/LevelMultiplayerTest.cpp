// SPDX-License-Identifier: MIT
// A multiplayer free ride: connection screens, nickname, joining, spawning, room switches
// and leaving, with two games on one in-process room service.

#include "engine/audio/AudioListener.h"
#include "engine/physics/Collider.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/Car/Gasoline.h"
#include "game/Environment/EnvironmentController.h"
#include "game/Level/SpawnPointController.h"
#include "game/Multiplayer/PhotonMatchmaker.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "game/Profile/HashedKey.h"
#include "game/Profile/PlayerInfo.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/scenes/CarRecipes.h"
#include "platform/network/Network.h"
#include "tests/game/Level/LevelFixture.h"
#include "tests/support/AppsInTurn.h"

namespace game::test {
namespace {

bool Shown(Game& g, const char* name) { return g.Find(name)->IsActiveInHierarchy(); }

// Steps every game in turn until `done` holds (or a limit of frames).
bool StepUntil(const std::vector<Game*>& games, const std::function<bool()>& done, int frames = 600) {
  std::vector<td::Application*> apps;
  for (Game* g : games) apps.push_back(&g->app);
  return td::test::StepInTurnUntil(apps, FRAME, done, frames);
}

std::string StringProperty(const td::net::Player& p, const std::string& key) {
  const td::net::NetValue* v = td::net::FindProperty(p.properties, key);
  const std::string* s = v ? v->Get<std::string>() : nullptr;
  return s ? *s : "<absent>";
}

class LevelMultiplayer : public ::testing::Test {
 protected:
  void Open(Game& g) {
    g.OpenLevel(TarnScene::LEVEL_1, GameType::MULTIPLAYER_FREE_RIDE);
    g.Frames(1);  // the level starts: connection screens up, nickname entry hidden
    ASSERT_TRUE(StepUntil({&g}, [&] { return Shown(g, "NicknameUI"); }));
  }
  void Join(Game& g, const std::string& nickname, std::vector<Game*> all = {}) {
    if (all.empty()) all = {&g};
    {
      td::Application::Scope scope(g.app);
      g.Controller().nicknameField->EnterText(nickname);
    }
    g.Tap(game::LevelHud::NICKNAME_OK);
    bool joined = StepUntil(all, [&] { return g.Controller().GetPlayerCar() != nullptr; });
    if (!joined)
      for (const td::LogEntry& e : g.app.GetLog().Entries()) std::printf("  log: %s\n", e.message.c_str());
    ASSERT_TRUE(joined);
  }
  td::Transform* SpawnPoint(Game& g, td::Vector3 at) {
    for (td::Transform* p : g.Controller().multiplayerSpawnPoints->Children())
      if (td::Vector3::Distance(p->GetPosition(), at) < 0.1f) return p;
    return nullptr;
  }

  std::shared_ptr<td::net::LocalRoomServer> server = std::make_shared<td::net::LocalRoomServer>();
};

TEST_F(LevelMultiplayer, ConnectingShowsTheNicknameEntryWithTheStoredNickname) {
  Game g(server);
  {
    td::Application::Scope scope(g.app);
    PlayerInfo::SetNickname("Stored");
  }
  g.OpenLevel(TarnScene::LEVEL_1, GameType::MULTIPLAYER_FREE_RIDE);
  g.Frames(1);
  EXPECT_TRUE(Shown(g, "Preloader"));
  EXPECT_FALSE(Shown(g, "NicknameUI"));
  EXPECT_FALSE(Shown(g, "CommonCanvas"));
  ASSERT_TRUE(StepUntil({&g}, [&] { return Shown(g, "NicknameUI"); }));
  EXPECT_FALSE(Shown(g, "Preloader"));
  EXPECT_EQ(g.Controller().nicknameField->GetText(), "Stored");
  EXPECT_EQ(g.Controller().GetPlayerCar(), nullptr);
  // No car yet, and the back key still opens the pause panel.
  g.Key(td::KeyCode::Escape);
  EXPECT_TRUE(g.Find("PausePanel")->IsActiveSelf());
}

TEST_F(LevelMultiplayer, NicknameIsStoredPublishedWithTheCarAndJoinsAFreeRideOfThisMap) {
  Game g(server);
  std::string tuning(300, 'x');
  {
    td::Application::Scope scope(g.app);
    PlayerInfo::SetCurrentCar("car_02");
    PlayerPrefs::SetString(HashedKey("car_02_tuningstate"), tuning);
  }
  Open(g);
  Join(g, "Ann");
  td::Application::Scope scope(g.app);
  EXPECT_EQ(PlayerInfo::Nickname(), "Ann");
  td::net::Player me = td::net::Network::LocalPlayer();
  EXPECT_EQ(StringProperty(me, "nickname"), "Ann");
  EXPECT_EQ(StringProperty(me, "player_car"), "car_02");
  EXPECT_EQ(PhotonPlayerHolder::With(me).TuningState(), tuning);
  auto room = td::net::Network::CurrentRoom();
  ASSERT_TRUE(room);
  EXPECT_EQ(PhotonMatchmaker::Room()->Type(), RoomType::FREE_RIDE);
  EXPECT_EQ(PhotonMatchmaker::Room()->Map(), "Level1");
  EXPECT_EQ(room->maxPlayers, 5);

  // In the room: the car spawned at a multiplayer point with the player in it.
  GameController3& gc = g.Controller();
  EXPECT_EQ(gc.GetPlayerCar()->GetName(), "Car02_Network");
  EXPECT_NE(SpawnPoint(g, gc.GetPlayerCar()->GetPosition()), nullptr);
  EXPECT_TRUE(gc.CarEnter->isPlayerIn);
  EXPECT_FALSE(Shown(g, "MultiplayerCanvas"));
  EXPECT_TRUE(Shown(g, "CommonCanvas"));
  g.Frames(1);
  EXPECT_EQ(g.Gui().carController.Get(), gc.carController.Get()) << "the HUD follows the car spawned after it started";
  EXPECT_EQ(g.Gui().playersCountText->text, "players around : 0");
  // The light buttons follow the late car too.
  gc.OnBtnLeftLight();
  g.Frames(1);
  EXPECT_EQ(g.Gui().leftLightBtn->color, g.Gui().turnLightBtnColor);
}

// A fresh profile has no current car: the player drives the catalogue's first car, and the
// room must hear of that car and its stored look (it used to publish no car and no look, so
// the others saw their own look on this player's car).
TEST_F(LevelMultiplayer, AFreshProfilePublishesTheCarItDrivesAndItsLook) {
  Game g(server);
  const std::string look = "1|FIRST|0|0.5|[False-]";
  {
    td::Application::Scope scope(g.app);
    ASSERT_EQ(PlayerInfo::CurrentCar(), "");
    PlayerPrefs::SetString(HashedKey("car_01_tuningstate"), look);
  }
  Open(g);
  Join(g, "Ann");
  td::Application::Scope scope(g.app);
  td::net::Player me = td::net::Network::LocalPlayer();
  EXPECT_EQ(StringProperty(me, "player_car"), "car_01");
  EXPECT_EQ(PhotonPlayerHolder::With(me).TuningState(), look);
  EXPECT_EQ(g.Controller().GetPlayerCar()->GetName(), "Car01_Network");
}

// The play button waits for a name, but the confirm operation itself takes an empty one.
TEST_F(LevelMultiplayer, EmptyNicknameIsAllowed) {
  Game g(server);
  Open(g);
  {
    td::Application::Scope scope(g.app);
    g.Controller().nicknameField->EnterText("");
  }
  g.Tap(game::LevelHud::NICKNAME_OK);
  g.Frames(5);
  EXPECT_TRUE(Shown(g, "NicknameUI")) << "the play button is not interactable without a name";
  {
    td::Application::Scope scope(g.app);
    g.Controller().OnNicknameEntered();
  }
  ASSERT_TRUE(StepUntil({&g}, [&] { return g.Controller().GetPlayerCar() != nullptr; }));
  td::Application::Scope scope(g.app);
  EXPECT_EQ(PlayerInfo::Nickname(), "");
  EXPECT_EQ(StringProperty(td::net::Network::LocalPlayer(), "nickname"), "");
}

TEST_F(LevelMultiplayer, TwoPlayersMeetInOneRoomAtDifferentSpawnPoints) {
  Game a(server), b(server);
  Open(a);
  Join(a, "Ann");
  b.OpenLevel(TarnScene::LEVEL_1, GameType::MULTIPLAYER_FREE_RIDE);
  b.Frames(1);
  ASSERT_TRUE(StepUntil({&a, &b}, [&] { return Shown(b, "NicknameUI"); }));
  Join(b, "Bob", {&a, &b});
  ASSERT_TRUE(StepUntil({&a, &b}, [&] {
    return a.Gui().playersCountText->text == "players around : 1" &&
           b.Gui().playersCountText->text == "players around : 1";
  }));
  td::Vector3 carA = a.Controller().GetPlayerCar()->GetPosition();
  td::Vector3 carB = b.Controller().GetPlayerCar()->GetPosition();
  EXPECT_GT(td::Vector3::Distance(carA, carB), 5.0f) << "b's copy of a's car occupies a's point";
  // Each sees the other's car, with its name card on.
  ASSERT_TRUE(StepUntil({&a, &b}, [&] { return a.app.FindObjectsOfType<ProfileHolder>().size() == 2; }));
  int cards = 0;
  for (ProfileHolder* h : a.app.FindObjectsOfType<ProfileHolder>()) {
    if (!h->IsEnabled()) continue;
    ++cards;
    EXPECT_EQ(td::Alive(h->nicknameText)->text, "Bob");
  }
  EXPECT_EQ(cards, 1) << "only the opponent's car shows a card";
  // The typed nickname is the player's name in the room too, though it came after connecting.
  EXPECT_EQ(a.app.GetLog().Count("Player connected Bob"), 1u);
  // The first to come is the room's master and turns the sun for both.
  EXPECT_TRUE(a.app.FindObjectOfType<EnvironmentController>()->IsEnabled());
  EXPECT_FALSE(b.app.FindObjectOfType<EnvironmentController>()->IsEnabled());
  auto sun = [](Game& g) { return g.Find("Sun")->transform()->GetRotation(); };
  const td::Quaternion a0 = sun(a), b0 = sun(b);
  for (int i = 0; i < 120; ++i) {
    a.Frames(1);
    b.Frames(1);
  }
  const float turned = td::Quaternion::Angle(a0, sun(a));
  EXPECT_GT(turned, 3.0f);
  EXPECT_NEAR(td::Quaternion::Angle(b0, sun(b)), turned, 1.0f) << "b's sun follows a's";
  EXPECT_LT(td::Quaternion::Angle(sun(a), sun(b)), 1.0f);
  // The opponent's copy keeps its fuel component off: it must not touch a's stored fuel.
  int burning = 0;
  for (Gasoline* gas : a.app.FindObjectsOfType<Gasoline>()) burning += gas->IsEnabled() ? 1 : 0;
  EXPECT_EQ(burning, 1);
  float stored;
  {
    td::Application::Scope scope(a.app);
    stored = PlayerPrefs::GetFloat("gasoline", -1);
  }
  {
    td::Application::Scope scope(b.app);
    b.Controller().OnBtnMenu();  // b leaves: its car goes from a's room
  }
  ASSERT_TRUE(StepUntil({&a, &b}, [&] { return a.app.FindObjectsOfType<ProfileHolder>().size() == 1; }));
  td::Application::Scope scope(a.app);
  EXPECT_NEAR(PlayerPrefs::GetFloat("gasoline", -1), stored, 0.01f);
}

TEST_F(LevelMultiplayer, PauseShowsThePanelWhileTheGameRunsOn) {
  Game g(server);
  Open(g);
  Join(g, "Ann");
  td::Application::Scope scope(g.app);
  g.Key(td::KeyCode::Escape);
  EXPECT_TRUE(g.Controller().isPause);
  EXPECT_TRUE(Shown(g, "PausePanel"));
  EXPECT_FLOAT_EQ(td::Time::GetTimeScale(), 1.0f);
  EXPECT_FALSE(td::AudioListener::IsPaused());
  g.Key(td::KeyCode::Escape);
  g.Seconds(0.3);  // the panel fades out (at 60 frames a second, in 14 frames)
  EXPECT_FALSE(Shown(g, "PausePanel"));
}

TEST_F(LevelMultiplayer, MatchmakerEventsSwitchTheScreens) {
  struct Case {
    MatchmakerEventType event;
    bool preloader, nickname, connection, hud;
  };
  const Case cases[] = {
      {MatchmakerEventType::CONNECTED, false, true, true, false},
      {MatchmakerEventType::FAIL_TO_JOIN_ROOM, false, true, true, false},
      {MatchmakerEventType::FAIL_TO_CREATE_ROOM, false, true, true, false},
      {MatchmakerEventType::SWITCH_ROOM_STARTED, true, false, true, false},
      {MatchmakerEventType::PLAYER_CONNECTED, true, false, true, false},  // changes nothing
  };
  Game g(server);
  g.OpenLevel(TarnScene::LEVEL_1, GameType::MULTIPLAYER_FREE_RIDE);
  g.Frames(1);
  td::Application::Scope scope(g.app);
  for (const Case& c : cases) {
    SCOPED_TRACE(MatchmakerEventTypeName(c.event));
    g.Controller().OnMatchmakerEvent(c.event);
    EXPECT_EQ(g.Controller().preloader->IsActiveSelf(), c.preloader);
    EXPECT_EQ(g.Controller().nicknameUI->IsActiveSelf(), c.nickname);
    EXPECT_EQ(Shown(g, "MultiplayerCanvas"), c.connection);
    EXPECT_EQ(Shown(g, "CommonCanvas"), c.hud);
  }
}

TEST_F(LevelMultiplayer, RoomSwitchKeepsTheWalkingPlayerForTheNextCar) {
  Game g(server);
  Open(g);
  Join(g, "Ann");
  td::Application::Scope scope(g.app);
  td::Transform* first = g.Controller().GetPlayerCar();
  g.Controller().JoinRace(RoomType::FREE_RIDE, "Level1", 5);
  EXPECT_TRUE(Shown(g, "MultiplayerCanvas"));
  EXPECT_TRUE(Shown(g, "Preloader"));
  ASSERT_TRUE(StepUntil({&g}, [&] {
    td::Transform* now = g.Controller().GetPlayerCar();
    return now && now != first && g.Controller().CarEnter && g.Controller().CarEnter->isPlayerIn;
  }));
  td::GameObject* player = g.Find("Player");
  ASSERT_NE(player, nullptr) << "the walking player went down with the old room's car";
  EXPECT_TRUE(player->transform()->IsChildOf(g.Controller().GetPlayerCar()));
  EXPECT_FALSE(Shown(g, "MultiplayerCanvas"));
  EXPECT_TRUE(Shown(g, "CommonCanvas"));
}

TEST_F(LevelMultiplayer, DisconnectionGoesToTheGarageButNotWhenLeavingByMenu) {
  {
    Game g(server);
    Open(g);
    td::Application::Scope scope(g.app);
    g.Controller().Disconnect();
    ASSERT_TRUE(StepUntil({&g}, [&] { return g.app.GetActiveScene().name == "Garage"; }));
  }
  {
    Game g(server);
    Open(g);
    Join(g, "Ann");
    td::Application::Scope scope(g.app);
    g.Controller().OnBtnMenu();  // disconnects; the report comes while the preloader opens
    ASSERT_TRUE(StepUntil({&g}, [&] { return g.app.GetActiveScene().name == "Menu"; }, 300));
    g.Frames(30);
    EXPECT_EQ(g.app.GetActiveScene().name, "Menu");
    EXPECT_EQ(PlayerPrefs::GetInt("FirstRun", -1), 1);
  }
}

TEST_F(LevelMultiplayer, SpawnDrawTakesFreePointsAndEndsWhenAllAreOccupied) {
  Game g(server);
  Open(g);
  Join(g, "Ann");
  td::Application::Scope scope(g.app);
  GameController3& gc = g.Controller();
  std::vector<td::Transform*> points = gc.multiplayerSpawnPoints->Children();
  td::Transform* firstPoint = SpawnPoint(g, gc.GetPlayerCar()->GetPosition());
  ASSERT_NE(firstPoint, nullptr);

  // A car-layer collider standing in every point but one.
  td::GameObject* blocker = g.app.CreateGameObject("Blocker");
  blocker->SetLayer(CarRecipes::CAR_LAYER);
  auto* box = blocker->AddComponent<td::BoxCollider>();
  auto occupy = [&](td::Transform* p) { p->gameObject()->GetComponent<SpawnPointController>()->OnTriggerStay(box); };
  auto release = [&](td::Transform* p) { p->gameObject()->GetComponent<SpawnPointController>()->OnTriggerExit(box); };
  td::Transform* lone = firstPoint == points[3] ? points[1] : points[3];
  for (td::Transform* p : points) occupy(p);
  release(lone);
  for (int i = 0; i < 4; ++i) {
    gc.InitializePhotonPlayer();
    EXPECT_EQ(SpawnPoint(g, gc.GetPlayerCar()->GetPosition()), lone) << "the only free point";
    occupy(lone);
    release(lone);
  }
  occupy(lone);
  // Every point is taken: the points never used come first (in order), then the oldest.
  std::vector<td::Transform*> expected;
  for (td::Transform* p : points)
    if (p != firstPoint && p != lone) expected.push_back(p);
  expected.push_back(firstPoint);
  expected.push_back(lone);
  for (td::Transform* want : expected) {
    gc.InitializePhotonPlayer();
    EXPECT_EQ(SpawnPoint(g, gc.GetPlayerCar()->GetPosition()), want);
  }
}

}  // namespace
}  // namespace game::test
