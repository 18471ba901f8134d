// SPDX-License-Identifier: MIT
#pragma once
// The first ad network's client (one per application): placements that are ready or not,
// a show without a result (interstitials) and a show whose result arrives later through
// a callback (rewarded videos). See AdNetworkTypes.h for what the stand-in does.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Service.h"
#include "platform/ads/AdNetworkTypes.h"

namespace td {
class Application;
}

namespace td::ads {

class UnityAdsClient final : public Service {
 public:
  using ResultCallback = std::function<void(ShowResult)>;

  static UnityAdsClient& Instance();

  // Starts the client; placements are ready only once it is initialized with an id.
  void Initialize(const std::string& gameId);
  bool IsInitialized() const { return initialized_; }

  bool IsReady(const std::string& placement) const;
  // Shows a ready placement; false (nothing shown) otherwise.
  bool Show(const std::string& placement);
  // As Show; the result (the configured next result) reaches `done` at the start of the
  // next frame. A placement that is not ready reports Failed the same way.
  bool Show(const std::string& placement, ResultCallback done);

  // What the stand-in does.
  Availability& Ready() { return ready_; }
  void SetNextResult(ShowResult result) { nextResult_ = result; }
  ShowResult NextResult() const { return nextResult_; }
  size_t ShowCount() const { return shows_; }
  size_t PendingEvents() const { return events_.Pending(); }

  void OnFrameStart() override { events_.Deliver(); }

 private:
  bool initialized_ = false;
  Availability ready_;
  ShowResult nextResult_ = ShowResult::Finished;
  size_t shows_ = 0;
  DeferredEvents events_;
};

}  // namespace td::ads
