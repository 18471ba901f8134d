// SPDX-License-Identifier: MIT
// The ads manager over the three network stand-ins: the interstitial gate, the order of
// networks and its fallbacks, rewarded videos with each result, the kept callback, and
// the manager's faults (empty order, missing settings).

#include <set>

#include "engine/core/Event.h"
#include "tests/game/Ads/AdsFixture.h"

namespace game::Tarn::test {
namespace {

using A = AdShowingType;
using td::ads::ShowResult;

// Which network a log line says was shown last.
std::string LastShown(td::Log& log) {
  std::string last;
  for (const auto& e : log.Entries())
    if (e.message.rfind("Showing ad ", 0) == 0) last = e.message;
  return last;
}

// The failure lines, in order.
std::vector<std::string> Failures(td::Log& log) {
  std::vector<std::string> out;
  for (const auto& e : log.Entries())
    if (e.message.rfind("Cannot show ad ", 0) == 0) out.push_back(e.message);
  return out;
}

TEST(AdsGate, OneInterstitialPerDelayOnScaledTime) {
  AdsWorld w;
  w.AllReady(true);
  AdsManagerV2* m = w.SettledManager();
  EXPECT_TRUE(m->itsTimeToShowAds);
  EXPECT_TRUE(m->ShowAd(A::USE_ORDER));
  EXPECT_FALSE(m->itsTimeToShowAds);
  EXPECT_FLOAT_EQ(m->adsTimer, 10);
  w.GetLog().Clear();
  EXPECT_FALSE(m->ShowAd(A::USE_ORDER));
  EXPECT_EQ(Failures(w.GetLog()), std::vector<std::string>{"Cannot show ad USE_ORDER. Reason: Time to show ad is 10 (default)"})
      << "one failure for USE_ORDER, no network tried";
  // Paused: the wait stands still.
  w.app_.GetTime().timeScale = 0;
  w.Frames(1200);
  EXPECT_FALSE(m->itsTimeToShowAds);
  EXPECT_FLOAT_EQ(m->adsTimer, 10);
  w.app_.GetTime().timeScale = 1;
  w.Frames(9 * 60);
  EXPECT_FALSE(m->itsTimeToShowAds);
  w.Frames(61);
  EXPECT_TRUE(m->itsTimeToShowAds);
  // A third-network interstitial displayed anywhere but the main menu closes the gate too,
  // without advancing the order.
  int index = m->currentAdTypeIndex;
  w.Chartboost().didDisplayInterstitial.Invoke(td::ads::CBLocation::Default);
  EXPECT_FALSE(m->itsTimeToShowAds);
  EXPECT_EQ(m->currentAdTypeIndex, index);
  m->itsTimeToShowAds = true;
  w.Chartboost().didDisplayInterstitial.Invoke(td::ads::CBLocation::MainMenu);
  EXPECT_TRUE(m->itsTimeToShowAds);
}

struct OrderCase {
  int index;
  std::set<A> ready;  // networks with something to show
  const char* shown;  // the success line, empty: none
  int indexAfter;
};

void Prepare(AdsWorld& w, const std::set<A>& ready) {
  w.Unity().Ready().SetReady(ready.count(A::UnityAds) > 0);
  w.Colony().Ready().SetReady(ready.count(A::AdColony) > 0);
  w.Chartboost().Ready().SetReady(ready.count(A::Chartboost) > 0);
}

TEST(AdsOrder, InterstitialFallbacksFromEachCurrentNetwork) {
  // The third network's interstitial is shown without asking for a cached one, so it
  // always ends the row. A success through the second network advances the order twice.
  const OrderCase cases[] = {
      {0, {A::UnityAds, A::AdColony}, "Showing ad UnityAds (default)", 1},
      {0, {A::AdColony}, "Showing ad AdColony (default)", 2},
      {0, {}, "Showing ad Chartboost (default)", 1},
      {1, {A::UnityAds, A::AdColony}, "Showing ad AdColony (default)", 0},
      {1, {A::UnityAds}, "Showing ad UnityAds (default)", 2},
      {1, {}, "Showing ad Chartboost (default)", 2},
      {2, {A::UnityAds, A::AdColony}, "Showing ad Chartboost (default)", 0},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.index);
    SCOPED_TRACE(c.shown);
    AdsWorld w;
    Prepare(w, c.ready);
    AdsManagerV2* m = w.SettledManager();
    m->currentAdTypeIndex = c.index;
    EXPECT_TRUE(m->ShowAd(A::USE_ORDER));
    EXPECT_EQ(LastShown(w.GetLog()), c.shown);
    EXPECT_EQ(m->currentAdTypeIndex, c.indexAfter);
  }
}

TEST(AdsOrder, RewardedFallbacksTryTheNetworksInTheTableOrder) {
  struct Case {
    int index;
    std::set<A> ready;
    std::vector<std::string> failures;  // the networks asked before the one shown, in order
    const char* shown;
    int indexAfter;
  };
  const std::string U = "Cannot show ad UnityAds. Reason: Video not available (rewarded)";
  const std::string C = "Cannot show ad AdColony. Reason: Video not available (default)";
  const std::string B = "Cannot show ad Chartboost. Reason: Video not available (rewarded)";
  const Case cases[] = {
      {0, {A::UnityAds}, {}, "Showing ad UnityAds (default)", 1},
      {0, {A::Chartboost}, {U, C}, "Showing ad Chartboost (default)", 1},
      {1, {A::UnityAds}, {C}, "Showing ad UnityAds (default)", 2},
      {1, {A::Chartboost}, {C, U}, "Showing ad Chartboost (default)", 2},
      {2, {A::AdColony}, {B, U}, "Showing ad AdColony (default)", 1},  // advanced twice
      {2, {}, {B, U, C}, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    AdsWorld w;
    Prepare(w, c.ready);
    AdsManagerV2* m = w.SettledManager();
    m->currentAdTypeIndex = c.index;
    w.GetLog().Clear();
    EXPECT_EQ(m->ShowRewardedVideo(A::USE_ORDER), *c.shown != 0);
    EXPECT_EQ(Failures(w.GetLog()), c.failures);
    EXPECT_EQ(LastShown(w.GetLog()), c.shown);
    EXPECT_EQ(m->currentAdTypeIndex, c.indexAfter);
  }
}

TEST(AdsOrder, OtherValuesCountAsShownAndAmazonNeverUsesTheFirstNetwork) {
  AdsWorld w;
  w.AllReady(true);
  AdsManagerV2* m = w.SettledManager();
  EXPECT_TRUE(m->ShowRewardedVideo(static_cast<A>(9)));
  EXPECT_TRUE(m->ShowAd(static_cast<A>(9)));
  EXPECT_EQ(w.Unity().ShowCount() + w.Colony().ShowCount() + w.Chartboost().ShowCount(), 0u);

  AdsWorld amazon(R"({"type": "AdsSettingsV2", "market": "Amazon", "loggingEnabled": true,
                      "amazonConfig": {"appId": "a", "zone": "zi", "zoneV4VC": "zr"}})");
  amazon.AllReady(true);
  AdsManagerV2* am = amazon.SettledManager();
  EXPECT_FALSE(am->ShowRewardedVideo(A::UnityAds));
  EXPECT_FALSE(am->ShowAd(A::UnityAds));
  EXPECT_TRUE(am->ShowRewardedVideo(A::USE_ORDER));
  EXPECT_EQ(LastShown(amazon.GetLog()), "Showing ad AdColony (default)");
  EXPECT_EQ(amazon.Unity().ShowCount(), 0u);
  w.app_.MakeCurrent();
}

TEST(AdsRewarded, EachNetworkWithEachResult) {
  struct Case {
    A network;
    ShowResult result;
    int watched, failed;
  };
  // The second network reports only granted rewards (a skipped video is granted without
  // success and raises nothing); the third network's closed event follows every shown
  // video, so a completed one both rewards and fails.
  const Case cases[] = {
      {A::UnityAds, ShowResult::Finished, 1, 0},   {A::UnityAds, ShowResult::Skipped, 0, 1},
      {A::UnityAds, ShowResult::Failed, 0, 1},     {A::AdColony, ShowResult::Finished, 1, 0},
      {A::AdColony, ShowResult::Skipped, 0, 0},    {A::AdColony, ShowResult::Failed, 0, 0},
      {A::Chartboost, ShowResult::Finished, 1, 1}, {A::Chartboost, ShowResult::Skipped, 0, 1},
      {A::Chartboost, ShowResult::Failed, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AdShowingTypeName(c.network)) + " " + td::ads::ShowResultName(c.result));
    AdsWorld w;
    w.AllReady(true);
    w.Unity().SetNextResult(c.result);
    w.Colony().SetNextResult(c.result);
    w.Chartboost().SetNextResult(c.result);
    AdsManagerV2* m = w.SettledManager();
    int watched = 0, failed = 0, callback = 0;
    AdsManagerV2::onRewardWatched().AddListener([&] { ++watched; });
    AdsManagerV2::onRewardWatchFail().AddListener([&] { ++failed; });
    ASSERT_TRUE(m->ShowRewardedVideoWithCallback(c.network, [&] { ++callback; }));
    EXPECT_EQ(watched + failed, 0) << "results arrive later";
    w.Settle();
    EXPECT_EQ(watched, c.watched);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(callback, c.watched);
    EXPECT_FALSE(m->HasRewardCallback() && c.failed > 0) << "a failure drops the kept callback";
  }
}

TEST(AdsRewarded, SecondNetworkLifeCycleKeepsOneAdPerZoneAndNeverLogsZoneIds) {
  AdsWorld w;
  w.Colony().Ready().SetReady(true);
  w.Colony().Ready().SetReady("zone-i", false);
  AdsManagerV2* m = w.SettledManager();
  EXPECT_TRUE(m->IsAdInitialized);
  EXPECT_TRUE(w.GetLog().Contains("[AdColony] Initialized 2"));
  ASSERT_TRUE(m->AdColonyRewardAd);
  EXPECT_FALSE(m->AdColonyAd) << "the failed request of the interstitial zone leaves it empty";
  EXPECT_TRUE(w.GetLog().Contains("[AdColony] On request failed zone"));
  EXPECT_TRUE(w.GetLog().Contains("[AdColony] On request zoneV4VC"));
  auto first = m->AdColonyRewardAd;
  ASSERT_TRUE(m->ShowRewardedVideo(A::AdColony));
  w.Settle();
  EXPECT_TRUE(w.GetLog().Contains("[AdColony] On reward granted True zone zoneV4VC"));
  EXPECT_TRUE(w.GetLog().Contains("[AdColony] On closed zoneV4VC"));
  ASSERT_TRUE(m->AdColonyRewardAd) << "a new ad was requested for the zone";
  EXPECT_NE(m->AdColonyRewardAd, first);
  for (const auto& e : w.GetLog().Entries()) {
    EXPECT_EQ(e.message.find("zone-r"), std::string::npos) << e.message;
    EXPECT_EQ(e.message.find("ac-app"), std::string::npos) << e.message;
  }
}

TEST(AdsRewarded, ListenersRunInSubscriptionOrderAndARemovedOneIsSkipped) {
  AdsWorld w;
  AdsManagerV2* m = w.StartManager();
  std::vector<int> calls;
  td::Event<>& watched = AdsManagerV2::onRewardWatched();
  td::Event<>::Id third = 0;
  watched.AddListener([&] { calls.push_back(1); });
  watched.AddListener([&] {
    calls.push_back(2);
    watched.RemoveListener(third);
  });
  third = watched.AddListener([&] { calls.push_back(3); });
  m->RewardUser();
  m->RewardUser();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2}));
}

TEST(AdsRewarded, KeptCallbackRunsOnceAndNeverAfterAFailureOrItsOwner) {
  AdsWorld w;
  w.AllReady(true);
  AdsManagerV2* m = w.SettledManager();
  int a = 0, b = 0, owned = 0;
  // No video: false, and the callback never runs.
  w.Unity().Ready().SetReady(false);
  EXPECT_FALSE(m->ShowRewardedVideoWithCallback(A::UnityAds, [&] { ++a; }));
  m->RewardUser();
  EXPECT_EQ(a, 0);
  // Runs once, on the first granted reward.
  w.Unity().Ready().SetReady(true);
  EXPECT_TRUE(m->ShowRewardedVideoWithCallback(A::UnityAds, [&] { ++a; }));
  w.Settle();
  m->RewardUser();
  EXPECT_EQ(a, 1);
  // A failed video drops it: a later reward of another caller does not unlock it.
  w.Unity().SetNextResult(ShowResult::Skipped);
  EXPECT_TRUE(m->ShowRewardedVideoWithCallback(A::UnityAds, [&] { ++b; }));
  w.Settle();
  m->RewardUser();
  EXPECT_EQ(b, 0);
  // A new call drops the previous callback.
  EXPECT_TRUE(m->ShowRewardedVideoWithCallback(A::UnityAds, [&] { ++a; }));
  EXPECT_TRUE(m->ShowRewardedVideoWithCallback(A::UnityAds, [&] { ++b; }));
  m->RewardUser();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  // A callback whose owner is gone is not called.
  td::GameObject* owner = w.app_.CreateGameObject("Owner");
  EXPECT_TRUE(m->ShowRewardedVideoWithCallback(A::UnityAds, owner, [&] { ++owned; }));
  td::Destroy(owner);
  w.Frames(1);
  m->RewardUser();
  EXPECT_EQ(owned, 0);
  EXPECT_FALSE(m->HasRewardCallback());
}

TEST(AdsFaults, EmptyOrderTriesNothing) {
  AdsWorld w(R"({"type": "AdsSettingsV2", "AdsShowOrder": [], "loggingEnabled": true})");
  w.AllReady(true);
  AdsManagerV2* m = w.SettledManager();
  EXPECT_FALSE(m->ShowAd(A::USE_ORDER));
  EXPECT_FALSE(m->ShowRewardedVideo(A::USE_ORDER));
  EXPECT_EQ(m->currentAdTypeIndex, 0);
  EXPECT_TRUE(m->itsTimeToShowAds);
  EXPECT_EQ(w.GetLog().Count("AdsManagerV2: the ads show order is empty, no network is tried"), 2u);
  EXPECT_EQ(w.Unity().ShowCount() + w.Colony().ShowCount() + w.Chartboost().ShowCount(), 0u);
  EXPECT_TRUE(m->ShowAd(A::UnityAds)) << "a network asked for by name still shows";
}

TEST(AdsFaults, MissingSettingsShowNothingAndNeverCrash) {
  AdsWorld w(nullptr);
  w.AllReady(true);
  EXPECT_EQ(AdsManagerV2::Settings(), nullptr);
  AdsManagerV2* m = w.SettledManager();
  int called = 0;
  for (A a : {A::UnityAds, A::AdColony, A::Chartboost, A::USE_ORDER}) {
    EXPECT_FALSE(m->ShowAd(a));
    EXPECT_FALSE(m->ShowRewardedVideo(a));
    EXPECT_FALSE(m->ShowRewardedVideoWithCallback(a, [&] { ++called; }));
  }
  EXPECT_FALSE(m->ShowMoreGames());
  m->RewardUser();
  w.Frames(2);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(m->CurrentAdType(), A::UnityAds);
  EXPECT_TRUE(w.GetLog().Contains("AdsManagerV2: no ads settings, cannot show a rewarded video"));
}

TEST(AdsManagerLife, OneManagerPerApplicationSurvivingSceneLoads) {
  AdsWorld w;
  AdsManagerV2* ads = w.StartManager();
  EXPECT_EQ(AdsManagerV2::Instance(), ads);
  EXPECT_TRUE(ads->gameObject()->SurvivesLoads());
  AdsManagerV2::CreateManager();
  w.Frames(1);
  EXPECT_EQ(AdsManagerV2::Instance(), ads);
  EXPECT_EQ(w.app_.FindObjectsOfType<AdsManagerV2>().size(), 1u);
  EXPECT_TRUE(ads->GetComponent<td::ads::ChartboostBehaviour>()) << "the third network's component is added";
  td::Destroy(ads->gameObject());
  w.Frames(1);
  EXPECT_EQ(AdsManagerV2::Instance(), nullptr);
  EXPECT_EQ(w.Chartboost().didCompleteRewardedVideo.ListenerCount(), 0u);
  EXPECT_EQ(w.Colony().onRewardGranted.ListenerCount(), 0u);
}

}  // namespace
}  // namespace game::Tarn::test
