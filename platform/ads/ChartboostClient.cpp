// SPDX-License-Identifier: MIT
#include "platform/ads/ChartboostClient.h"

#include "engine/core/Application.h"
#include "engine/core/TypeInfo.h"

namespace td::ads {

// Keeps one set of cached locations for interstitials and one for rewarded videos, and a third for
// requests still waiting. Caching fills a set when its queued event runs; showing takes the
// location out immediately and reports the outcome in a later event. OnFrameStart drives both by
// delivering the queue.
ChartboostClient& ChartboostClient::Instance() { return Application::Current().GetService<ChartboostClient>(); }

bool ChartboostClient::StartWithAppId(const std::string& appId, const std::string& appSignature) {
  if (appId.empty() || appSignature.empty()) return false;
  started_ = true;
  return true;
}

void ChartboostClient::Cache(std::set<std::string, std::less<>>& cache, const std::string& location, bool video) {
  // The prefix keeps the two kinds apart in the shared pending set, so "i:Default" and "v:Default"
  // can wait together.
  std::string key = (video ? "v:" : "i:") + location;
  // A request for something cached or already pending is dropped without an event.
  if (cache.count(location) || caching_.count(key)) return;
  caching_.insert(key);
  events_.Queue([this, &cache, location, key, video] {
    // Cleared before the events are raised, so a failure handler can request the same location
    // again instead of being taken for a duplicate.
    caching_.erase(key);
    if (started_ && ready_.IsReady(location)) {
      cache.insert(location);
      return;
    }
    CBImpressionError why = started_ ? CBImpressionError::NoAdFound : CBImpressionError::SessionNotStarted;
    if (video) didFailToLoadRewardedVideo.Invoke(location, why);
    else didFailToLoadInterstitial.Invoke(location, why);
  });
}

void ChartboostClient::CacheInterstitial(const std::string& location) { Cache(interstitials_, location, false); }
void ChartboostClient::CacheRewardedVideo(const std::string& location) { Cache(videos_, location, true); }

void ChartboostClient::ShowInterstitial(const std::string& location) {
  // Taking the item here makes a second show in the same frame find nothing and report NoAdFound.
  bool had = interstitials_.erase(location) > 0;
  if (had) ++shows_;
  ShowResult result = nextResult_;
  events_.Queue([this, location, had, result] {
    if (!had || result == ShowResult::Failed) {
      didFailToLoadInterstitial.Invoke(location, had ? CBImpressionError::Internal : CBImpressionError::NoAdFound);
      return;
    }
    didDisplayInterstitial.Invoke(location);
    didCloseInterstitial.Invoke(location);
  });
}

void ChartboostClient::ShowRewardedVideo(const std::string& location) {
  bool had = videos_.erase(location) > 0;
  if (had) ++shows_;
  // Result and amount are copied now, so changing either setting before delivery does not alter
  // this show.
  ShowResult result = nextResult_;
  int32_t amount = rewardAmount_;
  events_.Queue([this, location, had, result, amount] {
    if (!had || result == ShowResult::Failed) {
      didFailToLoadRewardedVideo.Invoke(location, had ? CBImpressionError::Internal : CBImpressionError::NoAdFound);
      return;
    }
    if (result == ShowResult::Finished) didCompleteRewardedVideo.Invoke(location, amount);
    didCloseRewardedVideo.Invoke(location);
  });
}

void RegisterAdNetworkTypes() { td::RegisterType<ChartboostBehaviour>(); }

}  // namespace td::ads
