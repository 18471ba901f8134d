// SPDX-License-Identifier: MIT
#pragma once
// The ads manager: one per application, kept across scene loads. It chooses the ad
// network, keeps the least time between two interstitials and raises the class-wide
// reward events the level, the garage and the dialogs listen to.
//
// Interstitials (ShowAd) pass a gate: open at first, closed by a shown interstitial for
// the settings' delayBetweenAds seconds of game time (it stands still while the game is
// paused). Rewarded videos (ShowRewardedVideo) pass no gate. USE_ORDER tries the networks
// starting from CurrentAdType:
//   UnityAds → UnityAds, AdColony, Chartboost; AdColony → AdColony, UnityAds, Chartboost;
//   Chartboost → Chartboost, UnityAds, AdColony; any other value counts as shown.
// A shown interstitial through the order resets the gate and advances the order; the
// second network's own show does both as well, so a success through it advances twice.
// A rewarded video through the order only advances it. UnityAds is never asked on the
// Amazon market.
//
// A started video's result arrives later: RewardUser (watched to the end) raises
// onRewardWatched, OnRewardFail (failed, skipped or closed) raises onRewardWatchFail.
// The callback of ShowRewardedVideoWithCallback runs at most once, on the next granted
// reward; a failure drops it, and so does the next such call, so a failed video never
// unlocks anything later. Given an owner, it runs only while the owner is alive.
//
// Without the settings asset nothing can be shown: every operation logs a Warning and
// returns false. An empty AdsShowOrder shows nothing through the order (logged, false).
//
// Log lines, only when the settings enable logging: "Showing ad {0} (default)", "Cannot
// show ad {0}. Reason: {1} (rewarded|default)" and the second network's "[AdColony] ..."
// lines. A zone is written as its role in the settings ("zone", "zoneV4VC"), never as
// its identifier.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/Ads/AdsSettings.h"

namespace td::ads {
struct AdColonyAd;
struct AdColonyReward;
enum class CBImpressionError;
enum class ShowResult;
}  // namespace td::ads

namespace game::Tarn {

class AdsManagerV2 : public td::Behaviour {
  TD_TYPE(AdsManagerV2, td::Behaviour)

 public:
  using VoidDelegate = std::function<void()>;
  using AdColonyAdPtr = std::shared_ptr<td::ads::AdColonyAd>;

  static constexpr const char* OBJECT_NAME = "AdsManagerV2";

  static void Register(td::TypeBuilder<AdsManagerV2>& t);

  // The current application's manager, or null.
  static AdsManagerV2* Instance();
  // The ads settings ("AdsSettings"), or null when the asset is unusable.
  static std::shared_ptr<const AdsSettingsV2> Settings();
  // A new object named "AdsManagerV2" that survives scene loads, with the manager on it.
  static AdsManagerV2* CreateManager();
  // Class-wide events of the current application.
  static td::Event<>& onRewardWatched();
  static td::Event<>& onRewardWatchFail();

  int32_t currentAdTypeIndex = 0;  // position in AdsShowOrder of the network tried first
  bool itsTimeToShowAds = true;    // the interstitial gate is open
  float adsTimer = 0;              // seconds of game time until it opens again
  AdsSettingsV2::AdColonyConfig adcolonyConfig;  // the current store's, chosen at start
  bool IsAdInitialized = false;    // the second network finished its configuration
  AdColonyAdPtr AdColonyAd;        // a loaded interstitial of adcolonyConfig.zone
  AdColonyAdPtr AdColonyRewardAd;  // a loaded rewarded ad of adcolonyConfig.zoneV4VC

  // AdsShowOrder[currentAdTypeIndex]; UnityAds for an index outside a non-empty order.
  AdShowingType CurrentAdType() const;
  bool ShowAd(AdShowingType ad);
  bool ShowRewardedVideo(AdShowingType ad);
  bool ShowRewardedVideoWithCallback(AdShowingType ad, VoidDelegate success);
  // As above; `success` is skipped when `owner` is gone by the time the reward comes.
  bool ShowRewardedVideoWithCallback(AdShowingType ad, td::Object* owner, VoidDelegate success);
  bool HasRewardCallback() const { return tempRewardWatchedDelegate_.has_value(); }
  // Opens the developer page of the configured store.
  bool ShowMoreGames();
  void RewardUser();
  void OnRewardFail();

  // The first manager becomes Instance and survives scene loads; a later one destroys
  // its own object.
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool ShowAdNetwork(AdShowingType ad, const AdsSettingsV2& s);
  bool ShowRewardedNetwork(AdShowingType ad, const AdsSettingsV2& s);
  // Tries the networks from CurrentAdType with `show`; true when one showed.
  bool ShowOrdered(const AdsSettingsV2& s, bool (AdsManagerV2::*show)(AdShowingType));
  void RefillInterstitials(const AdsSettingsV2& s);
  void RefillRewarded(const AdsSettingsV2& s);
  void ResetAdsTimer();
  void NextAdType();
  void DropRewardCallback();
  bool Unconfigured(const char* operation) const;
  void Log(const std::string& line) const;
  void LogShown(AdShowingType ad) const;
  void LogFailure(AdShowingType ad, const std::string& reason, bool rewarded) const;
  std::string ZoneRole(const std::string& zoneId) const;

  void OnUnityAdsResult(td::ads::ShowResult result);
  void OnAdColonyConfigured(size_t zones);
  void OnAdColonyLoaded(const AdColonyAdPtr& ad);
  void OnAdColonyRequestFailed(const std::string& zone);
  void OnAdColonyGone(const AdColonyAdPtr& ad, const char* what);
  void OnAdColonyReward(const td::ads::AdColonyReward& reward);

  bool duplicate_ = false;
  bool adColonySubscribed_ = false;
  std::optional<td::Event<>::Id> tempRewardWatchedDelegate_;
  // Removes this manager's listeners from a network's events.
  std::vector<std::function<void()>> chartboostUnsubscribe_;
  std::vector<std::function<void()>> adColonyUnsubscribe_;
};

}  // namespace game::Tarn

namespace game {
using Tarn::AdsManagerV2;
}
