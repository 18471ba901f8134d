// SPDX-License-Identifier: MIT
#pragma once
// The third ad network's client (one per application): interstitials and rewarded videos
// cached in the background per location, shown from the cache, and seven events —
// interstitial displayed, closed, clicked and failed to load; rewarded video completed
// (with the reward amount), closed and failed to load. Every event is raised at the start
// of a later frame (see AdNetworkTypes.h).
//
// A cache request fills when the client has started and the location is ready, else the
// failed-to-load event follows. A show takes the cached item; without one it fails to
// load. A shown interstitial is displayed, then closed (Failed: fails to load instead).
// A shown rewarded video ends with the next result: Finished completes, then closes (the
// completed event always comes first); Skipped closes; Failed fails to load.
//
// The network also wants its client component on the object that uses it
// (ChartboostBehaviour); it carries no state of its own.

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Service.h"
#include "engine/core/TypeInfo.h"
#include "platform/ads/AdNetworkTypes.h"

namespace td {
class Application;
}

namespace td::ads {

namespace CBLocation {
inline const std::string Default = "Default";
inline const std::string MainMenu = "Main Menu";
}  // namespace CBLocation

enum class CBImpressionError { NoAdFound, SessionNotStarted, Internal };

class ChartboostClient final : public Service {
 public:
  static ChartboostClient& Instance();

  // Starts the session; false for an empty id or signature.
  bool StartWithAppId(const std::string& appId, const std::string& appSignature);
  bool IsStarted() const { return started_; }

  bool HasInterstitial(const std::string& location) const { return interstitials_.count(location) > 0; }
  void CacheInterstitial(const std::string& location);
  void ShowInterstitial(const std::string& location);
  bool HasRewardedVideo(const std::string& location) const { return videos_.count(location) > 0; }
  void CacheRewardedVideo(const std::string& location);
  void ShowRewardedVideo(const std::string& location);

  Event<std::string> didDisplayInterstitial;
  Event<std::string> didCloseInterstitial;
  Event<std::string> didClickInterstitial;
  Event<std::string, CBImpressionError> didFailToLoadInterstitial;
  Event<std::string, int32_t> didCompleteRewardedVideo;
  Event<std::string> didCloseRewardedVideo;
  Event<std::string, CBImpressionError> didFailToLoadRewardedVideo;

  Availability& Ready() { return ready_; }
  void SetNextResult(ShowResult result) { nextResult_ = result; }
  ShowResult NextResult() const { return nextResult_; }
  // Sets the reward amount of completed videos (1 unless set).
  void SetRewardAmount(int32_t amount) { rewardAmount_ = amount; }
  size_t ShowCount() const { return shows_; }
  size_t PendingEvents() const { return events_.Pending(); }

  void OnFrameStart() override { events_.Deliver(); }

 private:
  void Cache(std::set<std::string, std::less<>>& cache, const std::string& location, bool video);

  bool started_ = false;
  std::set<std::string, std::less<>> interstitials_, videos_, caching_;
  Availability ready_;
  ShowResult nextResult_ = ShowResult::Finished;
  int32_t rewardAmount_ = 1;
  size_t shows_ = 0;
  DeferredEvents events_;
};

// The network's client component; the ads manager adds it to its object.
class ChartboostBehaviour final : public td::Behaviour {
  TD_TYPE(ChartboostBehaviour, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ChartboostBehaviour>&) {}
};

// Registers the ad packages' component types. Idempotent.
void RegisterAdNetworkTypes();

}  // namespace td::ads
