#include "game/Ads/AdsManagerV2.h"

#include "engine/core/Application.h"
#include "engine/text/Format.h"

namespace game::Tarn {
namespace {

// The per-application "statics" of the manager.
struct AdsManagerState final : td::Service {
  td::Ref<AdsManagerV2> instance;
  td::Event<> rewardWatched;
  td::Event<> rewardWatchFail;
};

AdsManagerState& State() { return td::Application::Current().GetService<AdsManagerState>(); }

}  // namespace

void AdsManagerV2::Register(td::TypeBuilder<AdsManagerV2>& t) {
  t.Method("ShowRewardedVideo", &AdsManagerV2::ShowRewardedVideo);
  t.Method("RewardUser", &AdsManagerV2::RewardUser);
  t.Method("OnRewardFail", &AdsManagerV2::OnRewardFail);
  t.Field("currentAdTypeIndex", &AdsManagerV2::currentAdTypeIndex);
}

AdsManagerV2* AdsManagerV2::Instance() { return td::Alive(State().instance); }

std::shared_ptr<const AdsSettingsV2> AdsManagerV2::Settings() { return AdsSettingsV2::Instance(); }

AdsManagerV2* AdsManagerV2::CreateManager() {
  td::Application& app = td::Application::Current();
  td::GameObject* go = app.CreateGameObject(OBJECT_NAME);
  app.DontDestroyOnLoad(go);
  return go->AddComponent<AdsManagerV2>();
}

td::Event<>& AdsManagerV2::onRewardWatched() { return State().rewardWatched; }
td::Event<>& AdsManagerV2::onRewardWatchFail() { return State().rewardWatchFail; }

void AdsManagerV2::Awake() {
  AdsManagerState& state = State();
  if (AdsManagerV2* other = td::Alive(state.instance); other && other != this) {
    td::Destroy(gameObject());
    return;
  }
  state.instance = this;
  GetApplication().DontDestroyOnLoad(gameObject());
}

void AdsManagerV2::OnDestroy() {
  AdsManagerState& state = State();
  if (state.instance.Get() == this) state.instance.Reset();
}

AdShowingType AdsManagerV2::CurrentAdType() const {
  auto settings = Settings();
  const auto& order = settings->AdsShowOrder;
  if (currentAdTypeIndex < 0 || static_cast<size_t>(currentAdTypeIndex) >= order.size()) return AdShowingType::UnityAds;
  return order[static_cast<size_t>(currentAdTypeIndex)];
}

void AdsManagerV2::NextAdType() {
  size_t count = Settings()->AdsShowOrder.size();
  currentAdTypeIndex = count == 0 ? 0 : static_cast<int32_t>((static_cast<size_t>(currentAdTypeIndex) + 1) % count);
}

void AdsManagerV2::LogLine(const std::string& line) const {
  if (Settings()->loggingEnabled) GetApplication().GetLog().Info(line);
}

bool AdsManagerV2::ShowNetwork(AdShowingType ad) {
  bool unavailable = !rewardedVideos || (ad == AdShowingType::UnityAds && Settings()->market == Market::Amazon);
  if (unavailable || !rewardedVideos(ad)) {
    LogLine(td::Format("Cannot show ad {0}. Reason: {1} {2}", AdShowingTypeName(ad), "Video not available",
                       "(rewarded)"));
    return false;
  }
  LogLine(td::Format("Showing ad {0} {1}", AdShowingTypeName(ad), "(default)"));
  return true;
}

bool AdsManagerV2::ShowRewardedVideo(AdShowingType ad) {
  switch (ad) {
    case AdShowingType::UnityAds:
    case AdShowingType::AdColony:
    case AdShowingType::Chartboost:
      return ShowNetwork(ad);
    case AdShowingType::USE_ORDER: {
      using A = AdShowingType;
      A first = CurrentAdType();
      bool shown = false;
      if (first == A::UnityAds) shown = ShowNetwork(A::UnityAds) || ShowNetwork(A::AdColony) || ShowNetwork(A::Chartboost);
      else if (first == A::AdColony) shown = ShowNetwork(A::AdColony) || ShowNetwork(A::UnityAds) || ShowNetwork(A::Chartboost);
      else if (first == A::Chartboost) shown = ShowNetwork(A::Chartboost) || ShowNetwork(A::UnityAds) || ShowNetwork(A::AdColony);
      else shown = true;
      if (shown) NextAdType();
      return shown;
    }
  }
  return true;
}

bool AdsManagerV2::ShowRewardedVideoWithCallback(AdShowingType ad, VoidDelegate success) {
  td::Event<>& watched = onRewardWatched();
  auto id = watched.AddListener(std::move(success));
  tempRewardWatchedDelegate_ = id;
  if (ShowRewardedVideo(ad)) return true;
  watched.RemoveListener(id);
  tempRewardWatchedDelegate_.reset();
  return false;
}

void AdsManagerV2::RewardUser() {
  onRewardWatched().Invoke();
  if (tempRewardWatchedDelegate_) {
    onRewardWatched().RemoveListener(*tempRewardWatchedDelegate_);
    tempRewardWatchedDelegate_.reset();
  }
}

void AdsManagerV2::OnRewardFail() { onRewardWatchFail().Invoke(); }

}  // namespace game::Tarn
