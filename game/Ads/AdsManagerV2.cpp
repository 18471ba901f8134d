// SPDX-License-Identifier: MIT
#include "game/Ads/AdsManagerV2.h"

#include "engine/core/Application.h"
#include "engine/text/Format.h"
#include "platform/ads/AdColonyClient.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/ChartboostClient.h"
#include "platform/ads/UnityAdsClient.h"
#include "platform/share/Browser.h"

namespace game::Tarn {
namespace {

using td::ads::AdColonyClient;
using td::ads::ChartboostClient;
using td::ads::UnityAdsClient;
namespace CBLocation = td::ads::CBLocation;

// The per-application "statics" of the manager.
struct AdsManagerState final : td::Service {
  // Weak reference to the one live manager. Awake sets it and OnDestroy clears it; readers go
  // through td::Alive, so a destroyed manager reads as null.
  td::Ref<AdsManagerV2> instance;
  // Both events live here rather than in the manager, so listeners stay subscribed when a manager
  // is destroyed and another takes over.
  td::Event<> rewardWatched;
  td::Event<> rewardWatchFail;
};

AdsManagerState& State() { return td::Application::Current().GetService<AdsManagerState>(); }

// Subscribes `fn` to `event` and keeps the way back out.
template <class E, class F>
void Subscribe(std::vector<std::function<void()>>& out, E& event, F fn) {
  // The undo entry holds a reference to the event and a copy of the listener id, so the event must
  // outlive the entry in `out`.
  auto id = event.AddListener(std::move(fn));
  out.push_back([&event, id] { event.RemoveListener(id); });
}

// Clearing the list after the undos makes a second call do nothing, and lets OnEnable fill the
// same list again.
void Unsubscribe(std::vector<std::function<void()>>& all) {
  for (auto& undo : all) undo();
  all.clear();
}

}  // namespace

void AdsManagerV2::Register(td::TypeBuilder<AdsManagerV2>& t) {
  t.Method("ShowAd", &AdsManagerV2::ShowAd);
  t.Method("ShowRewardedVideo", &AdsManagerV2::ShowRewardedVideo);
  t.Method("ShowMoreGames", &AdsManagerV2::ShowMoreGames);
  t.Method("RewardUser", &AdsManagerV2::RewardUser);
  t.Method("OnRewardFail", &AdsManagerV2::OnRewardFail);
  t.Field("currentAdTypeIndex", &AdsManagerV2::currentAdTypeIndex);
  t.Field("itsTimeToShowAds", &AdsManagerV2::itsTimeToShowAds);
  t.Field("adsTimer", &AdsManagerV2::adsTimer);
  t.Field("IsAdInitialized", &AdsManagerV2::IsAdInitialized);
  // Exposed through a getter alone: the value is derived from currentAdTypeIndex and the settings,
  // and is given as the type's name.
  t.Property("CurrentAdType", [](const AdsManagerV2& m) { return std::string(AdShowingTypeName(m.CurrentAdType())); });
}

AdsManagerV2* AdsManagerV2::Instance() { return td::Alive(State().instance); }

std::shared_ptr<const AdsSettingsV2> AdsManagerV2::Settings() { return AdsSettingsV2::Instance(); }

AdsManagerV2* AdsManagerV2::CreateManager() {
  td::Application& app = td::Application::Current();
  td::GameObject* go = app.CreateGameObject(OBJECT_NAME);
  // Awake makes the same call, which covers a manager that was not created here.
  app.DontDestroyOnLoad(go);
  return go->AddComponent<AdsManagerV2>();
}

td::Event<>& AdsManagerV2::onRewardWatched() { return State().rewardWatched; }
td::Event<>& AdsManagerV2::onRewardWatchFail() { return State().rewardWatchFail; }

// ---- life cycle -----------------------------------------------------------------------------

void AdsManagerV2::Awake() {
  AdsManagerState& state = State();
  // The first live manager wins. A later one marks itself as a duplicate before asking for its own
  // destruction, because OnEnable and Start test that flag and must not subscribe a second set of
  // handlers, which would pay each reward twice.
  if (AdsManagerV2* other = td::Alive(state.instance); other && other != this) {
    duplicate_ = true;
    td::Destroy(gameObject());
    return;
  }
  state.instance = this;
  GetApplication().DontDestroyOnLoad(gameObject());
  GetApplication().GetService<UnityAdsClient>().Initialize(td::ads::AdNetworkSettings::Instance()->unityGameId);
}

void AdsManagerV2::OnEnable() {
  if (duplicate_) return;
  if (!GetComponent<td::ads::ChartboostBehaviour>()) gameObject()->AddComponent<td::ads::ChartboostBehaviour>();
  ChartboostClient& cb = GetApplication().GetService<ChartboostClient>();
  // The client belongs to the application and may already be running when a manager is enabled
  // again, so it is started just once.
  if (auto ids = td::ads::AdNetworkSettings::Instance(); !cb.IsStarted())
    cb.StartWithAppId(ids->chartboostAppId, ids->chartboostAppSignature);
  // The handlers hold a weak reference, not `this`, and do nothing once the manager is gone.
  td::Ref<AdsManagerV2> self(this);
  auto& out = chartboostUnsubscribe_;
  Subscribe(out, cb.didDisplayInterstitial, [self](const std::string& location) {
    AdsManagerV2* me = td::Alive(self);
    // An interstitial at the main menu location does not restart the delay between ads. Any other
    // location closes the gate here, but leaves the show order where it is.
    if (!me || location == CBLocation::MainMenu) return;
    auto s = Settings();
    me->itsTimeToShowAds = false;
    me->adsTimer = s ? s->delayBetweenAds : 0;
  });
  Subscribe(out, cb.didCloseInterstitial, [](const std::string&) {});
  Subscribe(out, cb.didClickInterstitial, [](const std::string&) {});
  Subscribe(out, cb.didFailToLoadInterstitial, [](const std::string&, td::ads::CBImpressionError) {});
  // A completed video pays out. The two handlers below end the wait instead: they drop a kept
  // reward callback and raise the failure event.
  Subscribe(out, cb.didCompleteRewardedVideo, [self](const std::string&, int32_t) {
    if (AdsManagerV2* me = td::Alive(self)) me->RewardUser();
  });
  Subscribe(out, cb.didCloseRewardedVideo, [self](const std::string&) {
    if (AdsManagerV2* me = td::Alive(self)) me->OnRewardFail();
  });
  Subscribe(out, cb.didFailToLoadRewardedVideo, [self](const std::string&, td::ads::CBImpressionError) {
    if (AdsManagerV2* me = td::Alive(self)) me->OnRewardFail();
  });
}

void AdsManagerV2::Start() {
  // The AdColony handlers are subscribed once and stay until OnDestroy, so they keep working while
  // the component is disabled. The Chartboost ones come and go with OnEnable and OnDisable.
  if (duplicate_ || adColonySubscribed_) return;
  auto s = Settings();
  // Must come before the switch, which dereferences the settings.
  if (Unconfigured("start the ad networks")) return;
  td::Application& app = GetApplication();
  // The chosen configuration is kept in the manager because later requests, slot matching and
  // ZoneRole all compare against its zone ids.
  switch (s->market) {
    case Market::AppStore: adcolonyConfig = s->appStoreConfig; break;
    case Market::Amazon: adcolonyConfig = s->amazonConfig; break;
    case Market::GooglePlay: adcolonyConfig = s->googlePlayConfig; break;
  }
  AdColonyClient& ac = app.GetService<AdColonyClient>();
  td::ads::AdColonyAppOptions options;
  options.orientation = td::ads::AdColonyAppOptions::Orientation::Landscape;
  options.rewardedZones = {adcolonyConfig.zoneV4VC};
  td::Ref<AdsManagerV2> self(this);
  auto& out = adColonyUnsubscribe_;
  // All handlers are in place before Configure is called below, so a result raised during that
  // call is not missed.
  Subscribe(out, ac.onConfigurationCompleted, [self](const std::vector<std::string>& zones) {
    if (AdsManagerV2* me = td::Alive(self)) me->OnAdColonyConfigured(zones.size());
  });
  Subscribe(out, ac.onRequestInterstitial, [self](const AdColonyAdPtr& ad) {
    if (AdsManagerV2* me = td::Alive(self)) me->OnAdColonyLoaded(ad);
  });
  Subscribe(out, ac.onRequestInterstitialFailed, [self](const std::string& zone) {
    if (AdsManagerV2* me = td::Alive(self)) me->OnAdColonyRequestFailed(zone);
  });
  Subscribe(out, ac.onClosed, [self](const AdColonyAdPtr& ad) {
    if (AdsManagerV2* me = td::Alive(self)) me->OnAdColonyGone(ad, "closed");
  });
  Subscribe(out, ac.onExpiring, [self](const AdColonyAdPtr& ad) {
    if (AdsManagerV2* me = td::Alive(self)) me->OnAdColonyGone(ad, "expiring");
  });
  Subscribe(out, ac.onRewardGranted, [self](const td::ads::AdColonyReward& r) {
    if (AdsManagerV2* me = td::Alive(self)) me->OnAdColonyReward(r);
  });
  adColonySubscribed_ = true;
  ac.Configure(adcolonyConfig.appId, options, {adcolonyConfig.zone, adcolonyConfig.zoneV4VC});
  RefillRewarded(*s);
}

void AdsManagerV2::Update() {
  // While the gate is open the timer stands still. It runs again after ResetAdsTimer or a
  // displayed Chartboost interstitial closes the gate.
  if (itsTimeToShowAds) return;
  adsTimer -= GetApplication().GetTime().deltaTime;
  // Strictly below zero: with 0.01 s left and a frame of 0.016 s the timer becomes -0.006 and the
  // gate opens, while a timer of exactly 0 waits one more frame.
  if (adsTimer < 0) itsTimeToShowAds = true;
}

void AdsManagerV2::OnDisable() { Unsubscribe(chartboostUnsubscribe_); }

void AdsManagerV2::OnDestroy() {
  Unsubscribe(adColonyUnsubscribe_);
  AdsManagerState& state = State();
  // A duplicate also passes through here and must not clear the reference to the real manager or
  // drop the callback that one is waiting on.
  if (state.instance.Get() == this) {
    DropRewardCallback();
    state.instance.Reset();
  }
}

// ---- logging --------------------------------------------------------------------------------

bool AdsManagerV2::Unconfigured(const char* operation) const {
  // Returns true when settings are missing, so callers leave early. The warning is written
  // directly, not through Log, since the logging switch is itself part of the missing settings.
  if (Settings()) return false;
  GetApplication().GetLog().Warning(std::string("AdsManagerV2: no ads settings, cannot ") + operation);
  return true;
}

void AdsManagerV2::Log(const std::string& line) const {
  // With no settings or with logging switched off the line is dropped, so a refused ad leaves no
  // trace in the log.
  if (auto s = Settings(); s && s->loggingEnabled) GetApplication().GetLog().Info(line);
}

void AdsManagerV2::LogShown(AdShowingType ad) const {
  Log(td::Format("Showing ad {0} {1}", AdShowingTypeName(ad), "(default)"));
}

void AdsManagerV2::LogFailure(AdShowingType ad, const std::string& reason, bool rewarded) const {
  Log(td::Format("Cannot show ad {0}. Reason: {1} {2}", AdShowingTypeName(ad), reason,
                 rewarded ? "(rewarded)" : "(default)"));
}

std::string AdsManagerV2::ZoneRole(const std::string& zoneId) const {
  // Gives the log a role instead of the zone id. The empty check keeps an empty id from matching a
  // zone that is not configured, for instance before Start has chosen a configuration.
  if (!zoneId.empty() && zoneId == adcolonyConfig.zone) return "zone";
  if (!zoneId.empty() && zoneId == adcolonyConfig.zoneV4VC) return "zoneV4VC";
  return "(unknown zone)";
}

// ---- order and gate -------------------------------------------------------------------------

AdShowingType AdsManagerV2::CurrentAdType() const {
  auto s = Settings();
  if (!s || s->AdsShowOrder.empty()) return AdShowingType::UnityAds;
  const auto& order = s->AdsShowOrder;
  // The sign is tested before the cast, as a negative index would turn into a huge size_t. Without
  // settings, with an empty order or with an index outside it, the answer is UnityAds.
  if (currentAdTypeIndex < 0 || static_cast<size_t>(currentAdTypeIndex) >= order.size()) return AdShowingType::UnityAds;
  return order[static_cast<size_t>(currentAdTypeIndex)];
}

void AdsManagerV2::NextAdType() {
  auto s = Settings();
  size_t count = s ? s->AdsShowOrder.size() : 0;
  // Also guards the modulo below against a count of zero.
  if (count == 0 || currentAdTypeIndex < 0) {
    currentAdTypeIndex = 0;
    return;
  }
  // Wraps at the end: with three entries, index 2 gives (2 + 1) % 3 = 0. An index left over from a
  // longer list is brought back into range too: 7 gives 8 % 3 = 2.
  currentAdTypeIndex = static_cast<int32_t>((static_cast<size_t>(currentAdTypeIndex) + 1) % count);
}

// Steps the order and closes the gate for delayBetweenAds seconds; Update opens it again.
void AdsManagerV2::ResetAdsTimer() {
  NextAdType();
  itsTimeToShowAds = false;
  auto s = Settings();
  adsTimer = s ? s->delayBetweenAds : 0;
}

// `show` is ShowAd or ShowRewardedVideo, called back with a concrete network, so the recursion
// goes one level deep. The current network is tried first and the other two follow until one
// returns true. With AdColony current, the sequence is AdColony, UnityAds, Chartboost.
bool AdsManagerV2::ShowOrdered(const AdsSettingsV2& s, bool (AdsManagerV2::*show)(AdShowingType)) {
  if (s.AdsShowOrder.empty()) {
    GetApplication().GetLog().Warning("AdsManagerV2: the ads show order is empty, no network is tried");
    return false;
  }
  using A = AdShowingType;
  switch (CurrentAdType()) {
    case A::UnityAds: return (this->*show)(A::UnityAds) || (this->*show)(A::AdColony) || (this->*show)(A::Chartboost);
    case A::AdColony: return (this->*show)(A::AdColony) || (this->*show)(A::UnityAds) || (this->*show)(A::Chartboost);
    case A::Chartboost: return (this->*show)(A::Chartboost) || (this->*show)(A::UnityAds) || (this->*show)(A::AdColony);
    default: return true;
  }
}

// ---- interstitials --------------------------------------------------------------------------

bool AdsManagerV2::ShowAd(AdShowingType ad) {
  if (Unconfigured("show an ad")) return false;
  auto s = Settings();
  bool shown = false;
  // The gate holds for a named network as well as for USE_ORDER. A failed attempt leaves it open,
  // which is what lets the next network in the order have its turn.
  if (!itsTimeToShowAds) {
    LogFailure(ad, td::Format("Time to show ad is {0}", adsTimer), false);
  } else if (ad == AdShowingType::USE_ORDER) {
    shown = ShowOrdered(*s, &AdsManagerV2::ShowAd);
    if (shown) ResetAdsTimer();
  } else {
    shown = ShowAdNetwork(ad, *s);
  }
  // Runs after refusals too, so an ad can be loading while the gate is still closed.
  RefillInterstitials(*s);
  return shown;
}

bool AdsManagerV2::ShowAdNetwork(AdShowingType ad, const AdsSettingsV2& s) {
  td::Application& app = GetApplication();
  switch (ad) {
    case AdShowingType::UnityAds: {
      UnityAdsClient& unity = app.GetService<UnityAdsClient>();
      // Unity Ads is not used on the Amazon market, whatever its readiness.
      if (s.market == Market::Amazon || !unity.IsReady(s.unityAdsZone)) {
        LogFailure(ad, "Video not available", false);
        return false;
      }
      unity.Show(s.unityAdsZone);
      LogShown(ad);
      return true;
    }
    case AdShowingType::AdColony:
      // The order of the tests matters: the pointer is checked before it is read, and an expired
      // ad is never handed to the client.
      if (!AdColonyAd || AdColonyAd->expired || !app.GetService<AdColonyClient>().ShowAd(AdColonyAd)) {
        LogFailure(ad, "Video not available", false);
        return false;
      }
      LogShown(ad);
      ResetAdsTimer();
      return true;
    case AdShowingType::Chartboost:
      app.GetService<ChartboostClient>().ShowInterstitial(CBLocation::Default);
      LogShown(ad);
      return true;
    case AdShowingType::USE_ORDER: break;
  }
  return true;
}

void AdsManagerV2::RefillInterstitials(const AdsSettingsV2&) {
  td::Application& app = GetApplication();
  ChartboostClient& cb = app.GetService<ChartboostClient>();
  if (!cb.HasInterstitial(CBLocation::Default)) cb.CacheInterstitial(CBLocation::Default);
  // A slot that still holds an ad, even an expired one, triggers no request; OnAdColonyGone
  // empties it and asks for the replacement.
  if (!AdColonyAd) app.GetService<AdColonyClient>().RequestInterstitialAd(adcolonyConfig.zone);
}

// ---- rewarded videos ------------------------------------------------------------------------

bool AdsManagerV2::ShowRewardedVideo(AdShowingType ad) {
  if (Unconfigured("show a rewarded video")) return false;
  auto s = Settings();
  bool shown = false;
  // Unlike ShowAd, this path does not look at itsTimeToShowAds, so a rewarded video can be asked
  // for while interstitials are still held back.
  if (ad == AdShowingType::USE_ORDER) {
    shown = ShowOrdered(*s, &AdsManagerV2::ShowRewardedVideo);
    if (shown) NextAdType();
  } else {
    shown = ShowRewardedNetwork(ad, *s);
  }
  RefillRewarded(*s);
  return shown;
}

bool AdsManagerV2::ShowRewardedNetwork(AdShowingType ad, const AdsSettingsV2& s) {
  td::Application& app = GetApplication();
  switch (ad) {
    case AdShowingType::UnityAds: {
      UnityAdsClient& unity = app.GetService<UnityAdsClient>();
      if (s.market == Market::Amazon || !unity.IsReady(s.unityAdsZone)) {
        LogFailure(ad, "Video not available", true);
        return false;
      }
      td::Ref<AdsManagerV2> self(this);
      // Unity reports the outcome through this per-show callback, whereas AdColony and Chartboost
      // report through the events subscribed in Start and OnEnable.
      unity.Show(s.unityAdsZone, [self](td::ads::ShowResult result) {
        if (AdsManagerV2* me = td::Alive(self)) me->OnUnityAdsResult(result);
      });
      LogShown(ad);
      return true;
    }
    case AdShowingType::AdColony:
      if (!AdColonyRewardAd || AdColonyRewardAd->expired ||
          !app.GetService<AdColonyClient>().ShowAd(AdColonyRewardAd)) {
        LogFailure(ad, "Video not available", false);
        return false;
      }
      LogShown(ad);
      ResetAdsTimer();
      return true;
    case AdShowingType::Chartboost: {
      ChartboostClient& cb = app.GetService<ChartboostClient>();
      if (!cb.HasRewardedVideo(CBLocation::Default)) {
        LogFailure(ad, "Video not available", true);
        return false;
      }
      cb.ShowRewardedVideo(CBLocation::Default);
      LogShown(ad);
      return true;
    }
    case AdShowingType::USE_ORDER: break;
  }
  return true;
}

void AdsManagerV2::RefillRewarded(const AdsSettingsV2&) {
  td::Application& app = GetApplication();
  ChartboostClient& cb = app.GetService<ChartboostClient>();
  if (!cb.HasRewardedVideo(CBLocation::Default)) cb.CacheRewardedVideo(CBLocation::Default);
  if (!AdColonyRewardAd) app.GetService<AdColonyClient>().RequestInterstitialAd(adcolonyConfig.zoneV4VC);
}

bool AdsManagerV2::ShowRewardedVideoWithCallback(AdShowingType ad, VoidDelegate success) {
  // Without an owner the callback runs whenever the reward comes, so whatever it captures must
  // live that long.
  return ShowRewardedVideoWithCallback(ad, nullptr, std::move(success));
}

bool AdsManagerV2::ShowRewardedVideoWithCallback(AdShowingType ad, td::Object* owner, VoidDelegate success) {
  // A callback kept from an earlier call whose video never paid out must not run now.
  DropRewardCallback();
  td::Ref<td::Object> weakOwner(owner);
  // Remembered separately because a null weakOwner could mean either that no owner was given or
  // that the owner has died, and only the second must silence the callback.
  bool owned = owner != nullptr;
  auto once = [weakOwner, owned, success = std::move(success)] {
    if (owned && !td::Alive(weakOwner)) return;
    if (success) success();
  };
  // Registered before the show starts, so a reward raised during the call still reaches it. If no
  // network shows a video, it is removed again below.
  tempRewardWatchedDelegate_ = onRewardWatched().AddListener(std::move(once));
  if (ShowRewardedVideo(ad)) return true;
  DropRewardCallback();
  return false;
}

void AdsManagerV2::DropRewardCallback() {
  // Does nothing when no callback is kept, so callers need not check first.
  if (!tempRewardWatchedDelegate_) return;
  onRewardWatched().RemoveListener(*tempRewardWatchedDelegate_);
  tempRewardWatchedDelegate_.reset();
}

void AdsManagerV2::RewardUser() {
  // Taken before raising, so a callback kept by a listener during the raise stays for
  // the next reward.
  std::optional<td::Event<>::Id> kept = tempRewardWatchedDelegate_;
  onRewardWatched().Invoke();
  // Drops the callback only if it is still the one kept before the raise. If a listener starts
  // another rewarded video, the stored id has changed and that newer callback survives.
  if (kept && tempRewardWatchedDelegate_ == kept) DropRewardCallback();
}

void AdsManagerV2::OnRewardFail() {
  // The video the kept callback waited for has failed: it must not run on a later reward.
  DropRewardCallback();
  onRewardWatchFail().Invoke();
}

bool AdsManagerV2::ShowMoreGames() {
  // The check must come first, as Settings() is dereferenced in the next statement.
  if (Unconfigured("open the developer page")) return false;
  return td::share::Browser::OpenURL(Settings()->DeveloperURL());
}

// ---- network results ------------------------------------------------------------------------

void AdsManagerV2::OnUnityAdsResult(td::ads::ShowResult result) {
  // Only a video watched to the end pays; every other result counts as a failure.
  if (result == td::ads::ShowResult::Finished) RewardUser();
  else OnRewardFail();
}

void AdsManagerV2::OnAdColonyConfigured(size_t zones) {
  Log(td::Format("[AdColony] Initialized {0}", static_cast<int64_t>(zones)));
  IsAdInitialized = true;
  AdColonyClient& ac = GetApplication().GetService<AdColonyClient>();
  // Requests one ad for each slot; OnAdColonyLoaded sorts the answers by zone id.
  ac.RequestInterstitialAd(adcolonyConfig.zone);
  ac.RequestInterstitialAd(adcolonyConfig.zoneV4VC);
}

void AdsManagerV2::OnAdColonyLoaded(const AdColonyAdPtr& ad) {
  if (!ad) return;
  Log(td::Format("[AdColony] On request {0}", ZoneRole(ad->zoneId)));
  if (ad->zoneId == adcolonyConfig.zone) AdColonyAd = ad;
  if (ad->zoneId == adcolonyConfig.zoneV4VC) AdColonyRewardAd = ad;
}

void AdsManagerV2::OnAdColonyRequestFailed(const std::string& zone) {
  Log(td::Format("[AdColony] On request failed {0}", ZoneRole(zone)));
  // An emptied slot makes the next refill request that zone again.
  if (zone == adcolonyConfig.zone) AdColonyAd.reset();
  if (zone == adcolonyConfig.zoneV4VC) AdColonyRewardAd.reset();
}

void AdsManagerV2::OnAdColonyGone(const AdColonyAdPtr& ad, const char* what) {
  if (!ad) return;
  Log(td::Format("[AdColony] On {0} {1}", what, ZoneRole(ad->zoneId)));
  bool held = false;
  for (AdColonyAdPtr* slot : {&AdColonyAd, &AdColonyRewardAd}) {
    // Matches by pointer, so a late event about an ad that has already been replaced leaves the
    // newer one in its slot and sends no request.
    if (*slot != ad) continue;
    slot->reset();
    held = true;
  }
  // Closed and expiring both follow a shown ad: one new request is enough.
  if (held) GetApplication().GetService<AdColonyClient>().RequestInterstitialAd(ad->zoneId);
}

void AdsManagerV2::OnAdColonyReward(const td::ads::AdColonyReward& reward) {
  Log(td::Format("[AdColony] On reward granted {0} zone {1}", reward.success ? "True" : "False",
                 ZoneRole(reward.zoneId)));
  // An unsuccessful grant pays nothing and does not raise the failure event, so a kept callback
  // stays in place.
  if (!reward.success) return;
  RewardUser();
  GetApplication().GetService<AdColonyClient>().RequestInterstitialAd(reward.zoneId);
}

}  // namespace game::Tarn
