#pragma once
// The ads manager: one per application, kept across scene loads. This is the part of it
// the level and the dialogs use: rewarded videos in the configured order of networks and
// the class-wide reward events. Interstitials and the three network clients come with the
// manager's own work; until then `rewardedVideos` stands for the networks.
//
// Rewarded videos (no time gate):
//   ShowRewardedVideo(UnityAds | AdColony | Chartboost) asks that network; true when a
//   video started. UnityAds is never asked on the Amazon market.
//   ShowRewardedVideo(USE_ORDER) tries the networks in the order given by CurrentAdType:
//     UnityAds → UnityAds, AdColony, Chartboost; AdColony → AdColony, UnityAds, Chartboost;
//     Chartboost → Chartboost, UnityAds, AdColony; any other value counts as shown.
//   On success the order advances by one; false when no network could start a video.
//   Any other value shows nothing and returns true.
// The result of a started video arrives later: RewardUser (watched to the end) raises
// onRewardWatched, OnRewardFail (failed, skipped or closed) raises onRewardWatchFail.
//
// Log lines, only when the settings enable logging: "Showing ad {0} (default)" and
// "Cannot show ad {0}. Reason: Video not available (rewarded)".

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/Ads/AdsSettings.h"

namespace game::Tarn {

class AdsManagerV2 : public td::Behaviour {
  TD_TYPE(AdsManagerV2, td::Behaviour)

 public:
  using VoidDelegate = std::function<void()>;
  // Stands for the ad network clients: starts a rewarded video of that network and
  // returns whether one started (the network then reports through RewardUser or
  // OnRewardFail).
  using RewardedVideoNetwork = std::function<bool(AdShowingType network)>;

  static constexpr const char* OBJECT_NAME = "AdsManagerV2";

  static void Register(td::TypeBuilder<AdsManagerV2>& t);

  // The current application's manager, or null.
  static AdsManagerV2* Instance();
  // The ads settings ("AdsSettings"; the defaults when the asset is unusable).
  static std::shared_ptr<const AdsSettingsV2> Settings();
  // A new object named "AdsManagerV2" that survives scene loads, with the manager on it.
  static AdsManagerV2* CreateManager();
  // Class-wide events of the current application.
  static td::Event<>& onRewardWatched();
  static td::Event<>& onRewardWatchFail();

  int32_t currentAdTypeIndex = 0;  // position in AdsShowOrder of the network tried first
  RewardedVideoNetwork rewardedVideos;  // empty: no network can show a video

  // AdsShowOrder[currentAdTypeIndex]; UnityAds for an empty order or an index outside it.
  AdShowingType CurrentAdType() const;
  bool ShowRewardedVideo(AdShowingType ad);
  // Keeps `success` subscribed to onRewardWatched until the next granted reward, when it
  // runs once with the other listeners; when no video starts it is dropped at once and
  // false is returned.
  bool ShowRewardedVideoWithCallback(AdShowingType ad, VoidDelegate success);
  void RewardUser();
  void OnRewardFail();

  // The first manager becomes Instance and survives scene loads; a later one destroys
  // its own object.
  void Awake() override;
  void OnDestroy() override;

 private:
  bool ShowNetwork(AdShowingType ad);
  void NextAdType();
  void LogLine(const std::string& line) const;

  std::optional<td::Event<>::Id> tempRewardWatchedDelegate_;
};

}  // namespace game::Tarn

namespace game {
using Tarn::AdsManagerV2;
}
