// SPDX-License-Identifier: MIT
// A networked car as it appears on a client: another player's copy gets that player's look
// and name card and loses what only a local driver uses; the player's own copy keeps
// everything and shows no card. The other player is scripted in the room service.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/Car/CarChildren.h"
#include "game/Environment/Billboards.h"
#include "game/Garage/CarTuningController.h"
#include "game/Multiplayer/MultiplayerRegistration.h"
#include "game/Garage/TextureSerializer.h"
#include "game/Multiplayer/MultiplayerSettings.h"
#include "game/Multiplayer/MultiplayerSpawnController.h"
#include "game/Multiplayer/OpponentLooks.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "game/scenes/CarPrefabs.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/Network.h"
#include "platform/network/NetworkService.h"
#include "platform/network/NetworkView.h"
#include "platform/vehicle/CarCamera.h"

namespace game {
namespace {

// Runs the game's application against a local room server and checks what a networked car looks
// like on this client. The fixture connects, enters a room and keeps the server at hand;
// OpponentCar then lets a scripted peer join that room, publish its properties and instantiate a
// car, and steps the application until the local copy exists. The tests read that copy's
// components, children and layers, or create the player's own car through the network and compare.
// Peers act on the service directly, while the client sees the outcome after app.Step.
constexpr const char* PEER_STATE = "2|PEER1|0|0.5|[False-]";

class OpponentCars : public ::testing::Test {
 protected:
  OpponentCars() {
    RegisterMultiplayer(app);
    app.GetService<td::net::NetworkService>().UseServer(server);
    CarPrefabs::Register(app);
    EXPECT_EQ(td::net::Network::Connect("1.0"), td::net::OpResult::OK);
    Until([] { return td::net::Network::IsConnectedAndReady(); });
    EXPECT_EQ(td::net::Network::CreateRoom("", td::net::RoomOptions{}), td::net::OpResult::OK);
    Until([] { return td::net::Network::InRoom(); });
  }
  template <class F>
  void Until(F done) {
    for (int i = 0; i < 20 && !done(); ++i) app.Step(0.02);
    ASSERT_TRUE(done());
  }
  // A scripted player in the game's room with a nickname and a tuning state, and its car.
  td::GameObject* OpponentCar(const std::string& nickname) {
    td::net::ScriptedPeer& peer = server->Service().AddScriptedPeer("towndrive-local", "1.0", nickname);
    EXPECT_TRUE(peer.JoinRoom(td::net::Network::CurrentRoom()->name));
    peer.SetProperties({{"player_car", td::net::NetValue("car_02")},
                        {"nickname", td::net::NetValue(nickname)},
                        {"tuning_state_part0", td::net::NetValue(PEER_STATE)}});
    const int32_t view = peer.Instantiate(Model(), td::Vector3(10, 0, 0));
    EXPECT_NE(view, 0);
    td::GameObject* car = nullptr;
    Until([&] { return (car = app.GetService<td::net::NetworkService>().FindObject(view)) != nullptr; });
    app.Step(0.02);
    return car;
  }
  static std::string Model() { return CarPrefabs::Models()[1].PrefabName(CarModelKind::NETWORK); }
  static bool Active(td::GameObject& car, const char* child) {
    return car.transform()->Find(child)->gameObject()->IsActiveSelf();
  }
  int LinesContaining(const std::string& text) {
    int n = 0;
    for (const auto& e : app.GetLog().Entries()) n += e.message.find(text) != std::string::npos;
    return n;
  }

  // Members are built in this order and destroyed in reverse, so the scope, which refers to the
  // application, ends before the application does.
  td::Application app;
  td::Application::Scope scope{app};
  std::shared_ptr<td::net::LocalRoomServer> server = std::make_shared<td::net::LocalRoomServer>();
};

TEST_F(OpponentCars, AnOpponentsCopyShowsItsOwnersLookAndCard) {
  // Created before the opponent's car, because the card is expected to find this camera and turn
  // towards it.
  td::GameObject* camera = app.CreateGameObject("CarCamera");
  camera->AddComponent<td::vehicle::CarCamera>();
  td::GameObject* car = OpponentCar("Bob");
  ASSERT_NE(car, nullptr);

  auto* tuning = car->GetComponent<CarTuningController>();
  // Traced from PEER_STATE: the leading 2 is the color index and the second field, PEER1, is the
  // number.
  EXPECT_EQ(tuning->ColorIndex(), 2);
  EXPECT_EQ(tuning->Number(), "PEER1");
  EXPECT_FALSE(tuning->saveInPrefs);
  EXPECT_NE(tuning->TuningState(), PEER_STATE);  // nothing of the opponent was stored
  // Exactly one entry: the look is applied once, not again on later steps.
  EXPECT_EQ(LinesContaining("Apply from MultiplayerSpawnController"), 1);

  auto* profile = car->GetComponent<ProfileHolder>();
  EXPECT_TRUE(profile->IsEnabled());
  EXPECT_EQ(profile->nicknameText->text, "Bob");
  td::GameObject* card = car->transform()->Find(CarChildren::NAME_CARD)->gameObject();
  EXPECT_TRUE(card->IsActiveInHierarchy());
  EXPECT_EQ(card->GetLayer(), CarRecipes::OPPONENT_CARD_LAYER);
  EXPECT_EQ(card->GetComponent<BillboardObject>()->lookTransform.Get(), camera->transform());

  for (const char* gone : {CarChildren::ENTER_EXIT, CarChildren::HANDS, CarChildren::PLAYER_FPS_PLACE})
    EXPECT_FALSE(Active(*car, gone)) << gone;
  // The layer change is confined to the card; the body stays on the layer of ordinary cars.
  EXPECT_EQ(car->transform()->Find(CarChildren::BODY)->gameObject()->GetLayer(), CarRecipes::CAR_LAYER);
  EXPECT_EQ(car->transform()->Find(CarChildren::DASH_LAMP)->gameObject()->GetComponent<td::Renderer>()->GetSharedMaterial()->name,
            "OpponentDashLamp");
}

TEST_F(OpponentCars, WithoutACarCameraTheCopyStillGetsItsLookAndNickname) {
  td::GameObject* car = OpponentCar("Eve");
  ASSERT_NE(car, nullptr);
  // The absent camera is logged but does not stop the setup: number and nickname still arrive, and
  // only the card's look target stays null.
  EXPECT_TRUE(app.GetLog().Contains(car->GetName() + " : Cannot find VehicleCameraController!"));
  EXPECT_EQ(car->GetComponent<CarTuningController>()->Number(), "PEER1");
  EXPECT_EQ(car->GetComponent<ProfileHolder>()->nicknameText->text, "Eve");
  EXPECT_EQ(car->transform()->Find(CarChildren::NAME_CARD)->gameObject()->GetComponent<BillboardObject>()->lookTransform.Get(),
            nullptr);
}

TEST_F(OpponentCars, ThePlayersOwnCopyKeepsEverythingAndShowsNoCard) {
  // The room holds a tuning state for the local player too. The own car must take the nickname
  // from these properties but not the tuning, hence the check that its number is not PEER1.
  td::net::Network::SetPlayerCustomProperties({{"nickname", td::net::NetValue("Ann")},
                                               {"tuning_state_part0", td::net::NetValue(PEER_STATE)}});
  td::GameObject* car = td::net::Network::Instantiate(Model(), td::Vector3(0, 0, 0), td::Quaternion::Identity());
  ASSERT_NE(car, nullptr);
  app.Step(0.02);
  EXPECT_TRUE(app.GetLog().Contains("Instantiate " + car->GetName()));
  EXPECT_EQ(LinesContaining("Apply from MultiplayerSpawnController"), 0);
  EXPECT_NE(car->GetComponent<CarTuningController>()->Number(), "PEER1");
  EXPECT_TRUE(car->GetComponent<CarTuningController>()->saveInPrefs);
  auto* profile = car->GetComponent<ProfileHolder>();
  EXPECT_FALSE(profile->IsEnabled());
  EXPECT_EQ(profile->nicknameText->text, "Ann");
  td::GameObject* card = car->transform()->Find(CarChildren::NAME_CARD)->gameObject();
  EXPECT_FALSE(card->IsActiveInHierarchy());
  EXPECT_EQ(card->GetLayer(), CarRecipes::CAR_LAYER);
  for (const char* kept : {CarChildren::ENTER_EXIT, CarChildren::PLAYER_FPS_PLACE}) EXPECT_TRUE(Active(*car, kept)) << kept;
  EXPECT_NE(car->transform()->Find(CarChildren::DASH_LAMP)->gameObject()->GetComponent<td::Renderer>()->GetSharedMaterial()->name,
            "OpponentDashLamp");
}

// A car may appear before its owner's properties (or the owner may change them later): it
// shows the default look, never this player's own stored look of the same model, and takes
// the owner's plate and nickname when they arrive and again when they change. The player's
// own car shows the player's stored look.
TEST_F(OpponentCars, AnOpponentsCarFollowsItsOwnersPropertiesAndNeverThisPlayersProfile) {
  ASSERT_TRUE(PlayerPrefs::SetString(CarTuningController::TuningPrefsTagOf("car_02"), "1|MINE|0|0.5|[False-]"));
  td::net::ScriptedPeer& peer = server->Service().AddScriptedPeer("towndrive-local", "1.0", "Bob");
  ASSERT_TRUE(peer.JoinRoom(td::net::Network::CurrentRoom()->name));
  const int32_t view = peer.Instantiate(Model(), td::Vector3(10, 0, 0));
  td::GameObject* car = nullptr;
  Until([&] { return (car = app.GetService<td::net::NetworkService>().FindObject(view)) != nullptr; });
  app.Step(0.02);
  auto* tuning = car->GetComponent<CarTuningController>();
  auto* card = car->GetComponent<ProfileHolder>();
  EXPECT_EQ(tuning->Number(), "PLAYER");
  EXPECT_EQ(card->nicknameText->text, "Blaster!");

  const struct {
    const char* nickname;
    const char* state;
    const char* plate;
    int colour;
  } published[] = {{"Bob", PEER_STATE, "PEER1", 2}, {"Bobby", "1|LATER|0|0.5|[False-]", "LATER", 1}};
  for (const auto& p : published) {
    peer.SetProperties({{"nickname", td::net::NetValue(p.nickname)}, {"tuning_state_part0", td::net::NetValue(p.state)}});
    app.Step(0.02);
    EXPECT_EQ(tuning->Number(), p.plate);
    EXPECT_EQ(tuning->ColorIndex(), p.colour);
    EXPECT_EQ(card->nicknameText->text, p.nickname);
  }
  // Another property alone does not apply the same state again.
  const int applied = LinesContaining("Apply from MultiplayerSpawnController");
  peer.SetProperties({{"player_car", td::net::NetValue("car_01")}});
  app.Step(0.02);
  EXPECT_EQ(LinesContaining("Apply from MultiplayerSpawnController"), applied);
  EXPECT_EQ(PlayerPrefs::GetString(tuning->PrefsTag()), "1|MINE|0|0.5|[False-]");

  td::GameObject* mine = td::net::Network::Instantiate(Model(), td::Vector3(0, 0, 0), td::Quaternion::Identity());
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->GetComponent<CarTuningController>()->Number(), "MINE");
}

// A player's decal is decoded once for all of that player's cars, which share its textures,
// and no larger than the multiplayer settings' maxRemoteDecalSide. A hundred cars of one
// player with a 2048 x 2048 decal used to hold a hundred 16 MB copies of it.
TEST_F(OpponentCars, OnePlayersCarsShareOneDecodingOfItsDecalsUntilItPublishesAnother) {
  auto decal = [](int side) {
    td::Texture2D t(side, side, td::TextureFormat::RGBA32, false);
    t.SetPixel32(1, 1, {200, 10, 10, 255});
    return "0|DECAL|0|0.5|[True-" + TextureSerializer::Texture2DToBase64(t) + "]";
  };
  td::net::ScriptedPeer& peer = server->Service().AddScriptedPeer("towndrive-local", "1.0", "Bob");
  ASSERT_TRUE(peer.JoinRoom(td::net::Network::CurrentRoom()->name));
  peer.SetProperties({{"tuning_state_part0", td::net::NetValue(decal(64))}});
  std::vector<td::GameObject*> cars;
  for (int i = 0; i < 5; ++i) {
    const int32_t view = peer.Instantiate(Model(), td::Vector3(4.0f * i, 0, 0));
    td::GameObject* car = nullptr;
    Until([&] { return (car = app.GetService<td::net::NetworkService>().FindObject(view)) != nullptr; });
    cars.push_back(car);
  }
  app.Step(0.02);
  auto shown = [](td::GameObject* car) {
    return car->transform()->Find(CarChildren::BODY)->gameObject()->GetComponent<td::MeshRenderer>()->GetSharedMaterial()->GetTexture(
        "_DecalTex");
  };
  OpponentLooks& looks = OpponentLooks::Of(app);
  EXPECT_EQ(looks.DecodeCount(), 1u);
  ASSERT_NE(shown(cars[0]), nullptr);
  EXPECT_EQ(shown(cars[0])->Width(), 64);
  for (td::GameObject* car : cars) {
    EXPECT_EQ(shown(car), shown(cars[0]));
    EXPECT_EQ(car->GetComponent<CarTuningController>()->Number(), "DECAL");
    EXPECT_EQ(car->GetComponent<CarTuningController>()->maxDecalSide, MultiplayerSettings::DEFAULT_MAX_REMOTE_DECAL_SIDE);
  }

  // A new state lets the old decals go and is decoded once again; one over the remote limit
  // is refused (the cars fall back to their last applied look), a player's own car would read it.
  const auto before = shown(cars[0]);
  peer.SetProperties({{"tuning_state_part0", td::net::NetValue(decal(32))}});
  app.Step(0.02);
  EXPECT_EQ(looks.DecodeCount(), 2u);
  EXPECT_EQ(looks.CachedPlayers(), 1u);
  EXPECT_EQ(shown(cars[4])->Width(), 32);
  EXPECT_EQ(shown(cars[4]), shown(cars[0]));
  EXPECT_EQ(before.use_count(), 1) << "the old decal is held by nobody else";
  peer.SetProperties({{"tuning_state_part0", td::net::NetValue(decal(1024))}});
  app.Step(0.02);
  EXPECT_EQ(looks.DecodeCount(), 3u);
  EXPECT_TRUE(app.GetLog().Contains("is larger than 512 on a side"));

  peer.Disconnect();
  app.Step(0.02);
  EXPECT_EQ(looks.CachedPlayers(), 0u);
}

// A peer that tries what only an owner may, sends broken records and names no template.
TEST_F(OpponentCars, AMaliciousPeerMovesNothingItDoesNotOwn) {
  td::GameObject* car = OpponentCar("Bob");
  ASSERT_NE(car, nullptr);
  const int32_t view = car->GetComponent<td::net::NetworkView>()->ViewId();
  const td::Vector3 before = car->transform()->GetPosition();

  td::net::ScriptedPeer& mallory = server->Service().AddScriptedPeer("towndrive-local", "1.0", "Mallory");
  ASSERT_TRUE(mallory.JoinRoom(td::net::Network::CurrentRoom()->name));
  const uint64_t dropped = server->Service().Stats().streamRecordsDropped;
  // The vector at index 4 would take Bob's car from x = 10 to (500, 0, 500), about 700 units away,
  // so the 0.5 tolerance at the end tells clearly whether it was applied.
  std::vector<td::net::NetValue> teleport(12, td::net::NetValue(0.0f));
  teleport[4] = td::net::NetValue(td::Vector3(500, 0, 500));
  teleport[5] = td::net::NetValue(td::Quaternion::Identity());
  mallory.Stream(view, teleport);  // Bob's car, not Mallory's
  // Compared with the count taken just before, since the total covers the whole service. No step
  // is needed, as the service judges the record when the peer sends it.
  EXPECT_EQ(server->Service().Stats().streamRecordsDropped, dropped + 1);
  EXPECT_EQ(mallory.Instantiate("NoSuchCar"), 0);
  // Unchecked names and long texts in Mallory's own properties reach nobody's store.
  mallory.SetProperties({{"nickname", td::net::NetValue(int32_t{5})},
                         {"tuning_state_part0", td::net::NetValue(std::string(300, '|'))},
                         {"tuning_state_part1", td::net::NetValue(td::Vector3(1, 2, 3))}});
  const int32_t own = mallory.Instantiate(Model(), td::Vector3(-10, 0, 0));
  ASSERT_NE(own, 0);
  td::GameObject* hers = nullptr;
  Until([&] { return (hers = app.GetService<td::net::NetworkService>().FindObject(own)) != nullptr; });
  app.Step(0.02);
  // The nickname was published as an integer, so the card shows the fallback text instead.
  EXPECT_EQ(hers->GetComponent<ProfileHolder>()->nicknameText->text, "Blaster!");
  EXPECT_EQ(hers->GetComponent<CarTuningController>()->Number(), "PLAYER");  // the bad state fell back

  // Her own car, but a broken record: the copy stays put.
  std::vector<td::net::NetValue> broken = teleport;
  broken[4] = td::net::NetValue(td::Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0));
  const td::Vector3 herPlace = hers->transform()->GetPosition();
  mallory.Stream(own, broken);
  for (int i = 0; i < 5; ++i) app.Step(0.02);
  // A comparison with NaN is false, so this check also fails if the broken position itself reached
  // the transform.
  EXPECT_LT(td::Vector3::Distance(hers->transform()->GetPosition(), herPlace), 0.5f);
  EXPECT_LT(td::Vector3::Distance(car->transform()->GetPosition(), before), 0.5f);
}

}  // namespace
}  // namespace game
