// SPDX-License-Identifier: MIT
#pragma once
// The second ad network's client (one per application): configured with an application
// id and its zones, it loads one ad per request and reports through events — configured,
// ad loaded, request failed, closed, expiring and reward granted. Every event is raised
// at the start of a later frame (see AdNetworkTypes.h).
//
// A request fills when the client is configured, the zone is one it was configured with
// and the zone is ready. A shown ad ends with the next result: Finished grants the reward
// of a rewarded zone (success), Skipped reports it unsuccessful, both then close the ad;
// Failed only lets it expire. A shown ad expires in every case and cannot be shown again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Service.h"
#include "platform/ads/AdNetworkTypes.h"

namespace td {
class Application;
}

namespace td::ads {

struct AdColonyAd {
  std::string zoneId;
  bool expired = false;
};

struct AdColonyAppOptions {
  enum class Orientation { Portrait, Landscape };
  Orientation orientation = Orientation::Landscape;
  // Zones whose shown ads grant a reward (the network's dashboard knows them).
  std::vector<std::string> rewardedZones;
};

struct AdColonyReward {
  std::string zoneId;
  bool success = false;
  std::string name;
  int32_t amount = 0;
};

class AdColonyClient final : public Service {
 public:
  using AdPtr = std::shared_ptr<AdColonyAd>;

  static AdColonyClient& Instance();

  // False (nothing happens) for an empty application id or no zones.
  bool Configure(const std::string& appId, const AdColonyAppOptions& options, const std::vector<std::string>& zones);
  bool IsConfigured() const { return configured_; }
  void RequestInterstitialAd(const std::string& zoneId);
  // False for an empty or expired ad.
  bool ShowAd(const AdPtr& ad);

  Event<std::vector<std::string>> onConfigurationCompleted;
  Event<AdPtr> onRequestInterstitial;
  Event<std::string> onRequestInterstitialFailed;
  Event<AdPtr> onClosed;
  Event<AdPtr> onExpiring;
  Event<AdColonyReward> onRewardGranted;

  Availability& Ready() { return ready_; }
  void SetNextResult(ShowResult result) { nextResult_ = result; }
  ShowResult NextResult() const { return nextResult_; }
  size_t ShowCount() const { return shows_; }
  size_t RequestCount() const { return requests_; }
  size_t PendingEvents() const { return events_.Pending(); }

  void OnFrameStart() override { events_.Deliver(); }

 private:
  bool Knows(const std::string& zone) const;
  bool IsRewarded(const std::string& zone) const;

  bool configured_ = false;
  std::vector<std::string> zones_;
  AdColonyAppOptions options_;
  Availability ready_;
  ShowResult nextResult_ = ShowResult::Finished;
  size_t shows_ = 0, requests_ = 0;
  DeferredEvents events_;
};

}  // namespace td::ads
