// SPDX-License-Identifier: MIT
#include "platform/ads/AdColonyClient.h"

#include <algorithm>

#include "engine/core/Application.h"

namespace td::ads {

// Accepts calls at once but reports their outcome through queued events, which OnFrameStart
// delivers in call order. Configuring, requesting and showing all share that one queue, so a
// request made right after Configure is judged when the configuration has already taken effect.
AdColonyClient& AdColonyClient::Instance() { return Application::Current().GetService<AdColonyClient>(); }

bool AdColonyClient::Configure(const std::string& appId, const AdColonyAppOptions& options,
                               const std::vector<std::string>& zones) {
  if (appId.empty() || zones.empty()) return false;
  options_ = options;
  zones_ = zones;
  events_.Queue([this, zones] {
    configured_ = true;
    onConfigurationCompleted.Invoke(zones);
  });
  return true;
}

bool AdColonyClient::Knows(const std::string& zone) const {
  return std::find(zones_.begin(), zones_.end(), zone) != zones_.end();
}

bool AdColonyClient::IsRewarded(const std::string& zone) const {
  const auto& r = options_.rewardedZones;
  return std::find(r.begin(), r.end(), zone) != r.end();
}

void AdColonyClient::RequestInterstitialAd(const std::string& zoneId) {
  ++requests_;
  // Configuration, zone and readiness are checked on delivery, not at the call, so a zone made
  // ready in between still fills.
  events_.Queue([this, zoneId] {
    if (configured_ && Knows(zoneId) && ready_.IsReady(zoneId))
      onRequestInterstitial.Invoke(std::make_shared<AdColonyAd>(AdColonyAd{zoneId, false}));
    else
      onRequestInterstitialFailed.Invoke(zoneId);
  });
}

bool AdColonyClient::ShowAd(const AdPtr& ad) {
  if (!ad || ad->expired) return false;
  // Marked before the event is queued, so a second show of the same ad within the frame is
  // refused.
  ad->expired = true;
  ++shows_;
  // Result and reward are fixed at the call; a later SetNextResult affects the next show, not this
  // one.
  ShowResult result = nextResult_;
  bool rewarded = IsRewarded(ad->zoneId);
  events_.Queue([this, ad, result, rewarded] {
    if (result != ShowResult::Failed) {
      if (rewarded) onRewardGranted.Invoke(AdColonyReward{ad->zoneId, result == ShowResult::Finished, "Reward", 1});
      onClosed.Invoke(ad);
    }
    onExpiring.Invoke(ad);
  });
  return true;
}

}  // namespace td::ads
