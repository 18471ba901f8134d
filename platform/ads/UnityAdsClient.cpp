// SPDX-License-Identifier: MIT
#include "platform/ads/UnityAdsClient.h"

#include "engine/core/Application.h"

namespace td::ads {

// Answers readiness and shows directly, while a result asked for through a callback waits in the
// queue until OnFrameStart.
UnityAdsClient& UnityAdsClient::Instance() { return Application::Current().GetService<UnityAdsClient>(); }

// An empty id neither starts the client nor stops one already started.
void UnityAdsClient::Initialize(const std::string& gameId) { initialized_ = initialized_ || !gameId.empty(); }

bool UnityAdsClient::IsReady(const std::string& placement) const {
  return initialized_ && !placement.empty() && ready_.IsReady(placement);
}

bool UnityAdsClient::Show(const std::string& placement) {
  if (!IsReady(placement)) return false;
  ++shows_;
  return true;
}

bool UnityAdsClient::Show(const std::string& placement, ResultCallback done) {
  bool shown = Show(placement);
  // The return value tells whether the show began, not how it ended: with Failed as the next
  // result, a ready placement returns true and the callback gets Failed.
  ShowResult result = shown ? nextResult_ : ShowResult::Failed;
  if (done) events_.Queue([done = std::move(done), result] { done(result); });
  return shown;
}

}  // namespace td::ads
