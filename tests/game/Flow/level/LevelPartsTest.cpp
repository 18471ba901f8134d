// Parts the level drives that have their own rules: the ads manager's rewarded videos and
// the player properties published from the nickname entry.

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "game/Ads/AdsManagerV2.h"
#include "game/Multiplayer/PhotonMatchmaker.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "platform/network/Network.h"
#include "tests/game/Flow/level/LevelFixture.h"

namespace game::test {
namespace {

using Tarn::AdShowingType;

// ---------------------------------------------------------------- ads manager

class AdsManager : public ::testing::Test {
 protected:
  // The application must be current before CreateManager, because the manager is created in the
  // current one. The hook notes every network it is asked about, then answers from ready, so a
  // test sees both the order of the questions and the result.
  void SetUp() override {
    app.MakeCurrent();
    ads = AdsManagerV2::CreateManager();
    ads->rewardedVideos = [this](AdShowingType t) {
      asked.push_back(t);
      return ready.count(t) > 0;
    };
  }
  td::Application app{LevelOptions()};
  AdsManagerV2* ads = nullptr;
  std::vector<AdShowingType> asked;
  std::set<AdShowingType> ready;
};

TEST_F(AdsManager, OrderedRewardedVideoTriesTheNetworksFromTheCurrentOneAndAdvances) {
  using A = AdShowingType;
  struct Case {
    int index;
    std::set<A> ready;
    std::vector<A> asked;
    bool shown;
    int indexAfter;
  };
  // The order is UnityAds, AdColony, Chartboost, starting at the index, wrapping round and
  // stopping at the first network that is ready. After a success the index moves one past where
  // the search started, not past the network that showed: from 0 with Chartboost ready, all three
  // are asked and the index becomes 1. From 2 it wraps to 0. If none is ready it stays put.
  const Case cases[] = {
      {0, {A::UnityAds}, {A::UnityAds}, true, 1},
      {0, {A::Chartboost}, {A::UnityAds, A::AdColony, A::Chartboost}, true, 1},
      {1, {A::UnityAds}, {A::AdColony, A::UnityAds}, true, 2},
      {2, {A::AdColony}, {A::Chartboost, A::UnityAds, A::AdColony}, true, 0},
      {2, {}, {A::Chartboost, A::UnityAds, A::AdColony}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ads->currentAdTypeIndex = c.index;
    ready = c.ready;
    asked.clear();
    EXPECT_EQ(ads->ShowRewardedVideo(A::USE_ORDER), c.shown);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(ads->currentAdTypeIndex, c.indexAfter);
  }
  // A network asked for by name; a value outside the enumeration shows nothing and counts.
  ready = {A::AdColony};
  EXPECT_TRUE(ads->ShowRewardedVideo(A::AdColony));
  EXPECT_FALSE(ads->ShowRewardedVideo(A::Chartboost));
  EXPECT_TRUE(ads->ShowRewardedVideo(static_cast<A>(9)));
  // Without networks nothing can be shown.
  ads->rewardedVideos = nullptr;
  // With no hook installed the manager reports failure and does not call an empty function.
  EXPECT_FALSE(ads->ShowRewardedVideo(A::USE_ORDER));
}

TEST_F(AdsManager, CallbackRunsOnceOnTheNextRewardAndIsDroppedWhenNoVideoStarts) {
  int watched = 0, callback = 0;
  AdsManagerV2::onRewardWatched().AddListener([&] { ++watched; });
  // No network is ready yet, so the call fails and its callback is discarded. The reward that
  // follows therefore leaves callback at 0.
  EXPECT_FALSE(ads->ShowRewardedVideoWithCallback(AdShowingType::UnityAds, [&] { ++callback; }));
  ads->RewardUser();
  EXPECT_EQ(callback, 0);
  ready = {AdShowingType::UnityAds};
  EXPECT_TRUE(ads->ShowRewardedVideoWithCallback(AdShowingType::UnityAds, [&] { ++callback; }));
  ads->RewardUser();
  ads->RewardUser();
  EXPECT_EQ(callback, 1);
  // The event fires for each of the three rewards, while the one-time callback ran for just the
  // second of them.
  EXPECT_EQ(watched, 3);
  int failed = 0;
  AdsManagerV2::onRewardWatchFail().AddListener([&] { ++failed; });
  ads->OnRewardFail();
  EXPECT_EQ(failed, 1);
}

TEST_F(AdsManager, OneManagerPerApplicationSurvivingSceneLoads) {
  EXPECT_EQ(AdsManagerV2::Instance(), ads);
  EXPECT_TRUE(ads->gameObject()->SurvivesLoads());
  AdsManagerV2* second = AdsManagerV2::CreateManager();
  // A frame is run before counting, so that any surplus object from the second call has been
  // cleared away. The first manager must be the one that remains.
  app.Step(FRAME);
  EXPECT_EQ(AdsManagerV2::Instance(), ads);
  EXPECT_EQ(app.FindObjectsOfType<AdsManagerV2>().size(), 1u);
  (void)second;
  td::Destroy(ads->gameObject());
  // The destruction completes with this frame, after which Instance() returns null and not a stale
  // pointer.
  app.Step(FRAME);
  EXPECT_EQ(AdsManagerV2::Instance(), nullptr);
}

TEST_F(AdsManager, AmazonMarketNeverAsksTheFirstNetwork) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // settings.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("td-ads-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the settings are fully written
  // before the application below is built on that directory.
  std::ofstream(dir / "AdsSettings.json") << R"({"type": "AdsSettingsV2", "market": "Amazon", "loggingEnabled": true})";
  td::Application amazon(LevelOptions(dir.string()));
  amazon.MakeCurrent();
  AdsManagerV2* m = AdsManagerV2::CreateManager();
  std::vector<AdShowingType> seen;
  // This hook would accept any network, so the refusal of UnityAds comes from the market setting
  // and not from a lack of videos.
  m->rewardedVideos = [&](AdShowingType t) {
    seen.push_back(t);
    return true;
  };
  EXPECT_FALSE(m->ShowRewardedVideo(AdShowingType::UnityAds));
  EXPECT_TRUE(m->ShowRewardedVideo(AdShowingType::USE_ORDER));
  // UnityAds never reached the hook, neither when named nor in the ordered search, which went
  // straight on to AdColony.
  EXPECT_EQ(seen, std::vector<AdShowingType>{AdShowingType::AdColony});
  EXPECT_TRUE(amazon.GetLog().Contains("Cannot show ad UnityAds. Reason: Video not available (rewarded)"));
  EXPECT_TRUE(amazon.GetLog().Contains("Showing ad AdColony (default)"));
  std::filesystem::remove_all(dir);
  // The second application is current up to here; the fixture's own is put back before the local
  // one goes out of scope.
  app.MakeCurrent();
}

// ---------------------------------------------------------------- player properties

class PlayerProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    app.MakeCurrent();
    // Each test gets its own in-process room server, so no properties carry over from another
    // test.
    app.GetService<td::net::NetworkService>().UseServer(std::make_shared<td::net::LocalRoomServer>());
  }
  // Returns a fresh holder built from the player's published properties. Reading through a new one
  // after Save shows what was really published, not values still pending in the holder that was
  // edited.
  PhotonPlayerHolder Local() { return PhotonPlayerHolder::With(PhotonMatchmaker::Player()); }
  std::vector<std::string> ChunkKeys() {
    std::vector<std::string> keys;
    // rfind with position 0 can match only at the start, so this keeps the keys that begin with
    // the prefix.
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
  // Lengths on both sides of the limit: 255 fits in one chunk, 256 spills a single character, and
  // 510 splits evenly with no empty chunk at the end. An empty state gives no chunks at all.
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
  for (int i = 0; i < 300; ++i) wide += "\xC3\xA9";  // é
  auto chunks = PhotonPlayerHolder::SplitTuningState(wide);
  ASSERT_EQ(chunks.size(), 2u);
  // Each of these characters takes two bytes in UTF-8, so 255 characters are 510 bytes, and the
  // remaining 45 are 90. A cut at 255 bytes would fall inside a character.
  EXPECT_EQ(chunks[0].size(), 510u);
  EXPECT_EQ(chunks[1].size(), 90u);
}

TEST_F(PlayerProperties, SaveRoundTripsAndAShorterStateLeavesNoStaleChunks) {
  PhotonPlayerHolder h = Local();
  // Nothing has been saved yet, so these are the defaults a new player shows to others.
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
  // The earlier state filled three chunks and this one needs one. Save must remove part1 and
  // part2, or reading back would append old text to "short".
  again.SetTuningState("short");
  again.Save();
  EXPECT_EQ(Local().TuningState(), "short");
  EXPECT_EQ(ChunkKeys(), std::vector<std::string>{"tuning_state_part0"});
  again.SetTuningState("");
  again.Save();
  EXPECT_EQ(Local().TuningState(), "");
  EXPECT_TRUE(ChunkKeys().empty());
}

TEST_F(PlayerProperties, MissingChunkEndsTheReassemblyAndRemotePlayersCannotBePublished) {
  td::net::Player p;
  p.properties["tuning_state_part0"] = td::net::NetValue("abc");
  // part1 is left out on purpose. Reassembly counts up from part0 and stops at the first gap, so
  // "xyz" is not joined on.
  p.properties["tuning_state_part2"] = td::net::NetValue("xyz");
  p.properties["car_color"] = td::net::NetValue(std::string("red"));  // wrong type: default
  PhotonPlayerHolder remote = PhotonPlayerHolder::With(p);
  EXPECT_EQ(remote.TuningState(), "abc");
  EXPECT_EQ(remote.CarColor(), -1);
  remote.SetNickname("Mallory");
  // This holder wraps a player other than the local one, so Save logs a message and publishes
  // nothing; the local nickname keeps its default.
  remote.Save();
  EXPECT_TRUE(app.GetLog().Contains("local player only"));
  EXPECT_EQ(Local().Nickname(), "Blaster!");
}

}  // namespace
}  // namespace game::test
