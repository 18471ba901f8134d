// SPDX-License-Identifier: MIT
// Parts the level drives that have their own rules: the player properties published from
// the nickname entry. (The ads manager's own tests are in tests/game/Ads.)

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "game/Multiplayer/PhotonMatchmaker.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "platform/network/Network.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

// ---------------------------------------------------------------- player properties

class PlayerProperties : public ::testing::Test {
 protected:
  // The app is made current first because the static network calls take no app argument. Each test
  // gets a room server of its own, so no properties carry over from another test.
  void SetUp() override {
    app.MakeCurrent();
    app.GetService<td::net::NetworkService>().UseServer(std::make_shared<td::net::LocalRoomServer>());
  }
  // Builds a new holder from the player's current properties, so checks made through it see what
  // was published and not what another holder still has in memory.
  PhotonPlayerHolder Local() { return PhotonPlayerHolder::With(PhotonMatchmaker::Player()); }
  std::vector<std::string> ChunkKeys() {
    std::vector<std::string> keys;
    for (auto& [k, v] : td::net::Network::LocalPlayer().properties)
      if (k.rfind("tuning_state", 0) == 0) keys.push_back(k);
    return keys;
  }
  td::Application app{LevelOptions()};
};

TEST_F(PlayerProperties, TuningStateIsCutInto255CharacterChunks) {
  struct Case {
    size_t length;
    std::vector<size_t> chunks;
  };
  // An exact multiple leaves no empty chunk at the end: 510 gives 255 and 255, while 600 gives
  // 255, 255 and 90. An empty state gives no chunks at all.
  for (Case c : {Case{0, {}}, Case{1, {1}}, Case{255, {255}}, Case{256, {255, 1}}, Case{510, {255, 255}},
                 Case{600, {255, 255, 90}}}) {
    SCOPED_TRACE(c.length);
    std::vector<size_t> got;
    for (const std::string& chunk : PhotonPlayerHolder::SplitTuningState(std::string(c.length, 'a')))
      got.push_back(chunk.size());
    EXPECT_EQ(got, c.chunks);
  }
  // Characters, not bytes: a chunk never splits one.
  std::string wide;
  // Each é takes two bytes in UTF-8, so 300 of them are 600 bytes. The first chunk holds 255
  // characters (510 bytes) and the second the other 45 (90 bytes); counting bytes would cut a
  // character in half at 255.
  for (int i = 0; i < 300; ++i) wide += "\xC3\xA9";  // é
  auto chunks = PhotonPlayerHolder::SplitTuningState(wide);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].size(), 510u);
  EXPECT_EQ(chunks[1].size(), 90u);
}

TEST_F(PlayerProperties, SaveRoundTripsAndAShorterStateLeavesNoStaleChunks) {
  PhotonPlayerHolder h = Local();
  // A player who has published nothing reads as these defaults.
  EXPECT_EQ(h.Nickname(), "Blaster!");
  EXPECT_EQ(h.Car(), "");
  EXPECT_EQ(h.CarColor(), -1);
  EXPECT_EQ(h.carColorIndex, -1);
  EXPECT_EQ(h.CarNumber(), "PLAYER");
  EXPECT_EQ(h.TuningState(), "");

  std::string longState(600, 'L');
  h.SetNickname("Ann");
  h.SetCar("car_04");
  h.SetTuningState(longState);
  h.Save();
  EXPECT_EQ(Local().Nickname(), "Ann");
  EXPECT_EQ(Local().Car(), "car_04");
  EXPECT_EQ(Local().TuningState(), longState);
  EXPECT_EQ(ChunkKeys().size(), 3u);

  PhotonPlayerHolder again = Local();
  // The old state took three chunks and this one takes one. Save must remove the other two, or a
  // reader would append the old text to "short".
  again.SetTuningState("short");
  again.Save();
  EXPECT_EQ(Local().TuningState(), "short");
  EXPECT_EQ(ChunkKeys(), std::vector<std::string>{"tuning_state_part0"});
  // An empty state has no chunks, so the first one must go too.
  again.SetTuningState("");
  again.Save();
  EXPECT_EQ(Local().TuningState(), "");
  EXPECT_TRUE(ChunkKeys().empty());
}

TEST_F(PlayerProperties, MissingChunkEndsTheReassemblyAndRemotePlayersCannotBePublished) {
  td::net::Player p;
  p.properties["tuning_state_part0"] = td::net::NetValue("abc");
  p.properties["tuning_state_part2"] = td::net::NetValue("xyz");
  p.properties["car_color"] = td::net::NetValue(std::string("red"));  // wrong type: default
  PhotonPlayerHolder remote = PhotonPlayerHolder::With(p);
  // Reading goes up from part 0 and stops at the first gap, so part 2 is ignored.
  EXPECT_EQ(remote.TuningState(), "abc");
  EXPECT_EQ(remote.CarColor(), -1);
  remote.SetNickname("Mallory");
  // Saving for a player who isn't the local one only logs a message; the local player's nickname
  // stays at its default.
  remote.Save();
  EXPECT_TRUE(app.GetLog().Contains("local player only"));
  EXPECT_EQ(Local().Nickname(), "Blaster!");
}

}  // namespace
}  // namespace game::test
