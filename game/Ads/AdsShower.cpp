// SPDX-License-Identifier: MIT
#include "game/Ads/AdsShower.h"

#include "engine/core/Application.h"
#include "game/Ads/AdsManagerV2.h"

namespace game::Tarn {
namespace {

// Keeps at most one waiting routine per shower and forwards its requests to the ads manager.
// Enabling creates a missing manager, publishes the shower in this per-application state and
// starts Run; disabling undoes the last two. The manager is looked up afresh for each request,
// because it may have gone during a wait.
struct AdsShowerState final : td::Service {
  td::Ref<AdsShower> instance;
};

AdsShowerState& State() { return td::Application::Current().GetService<AdsShowerState>(); }

AdsManagerV2* Manager() { return AdsManagerV2::Instance(); }

}  // namespace

void AdsShower::Register(td::TypeBuilder<AdsShower>& t) {
  t.Method("ShowAd", static_cast<void (AdsShower::*)(int32_t)>(&AdsShower::ShowAd));
  t.Method("ShowAdNow", static_cast<void (AdsShower::*)()>(&AdsShower::ShowAd));
  t.Field("startDelay", &AdsShower::startDelay);
  t.Field("firstShowPeriod", &AdsShower::firstShowPeriod);
  t.Field("defaultPeriod", &AdsShower::defaultPeriod);
  t.Property("type", [](const AdsShower& s) { return static_cast<int32_t>(s.type); });
}

AdsShower* AdsShower::Instance() { return td::Alive(State().instance); }

void AdsShower::OnEnable() {
  if (!Manager()) AdsManagerV2::CreateManager();
  State().instance = this;
  StartRun();
}

void AdsShower::OnDisable() {
  // Cleared only when it is still this shower: another enabled one stays Instance.
  AdsShowerState& state = State();
  if (state.instance.Get() == this) state.instance.Reset();
  if (routine_.IsRunning()) StopRoutine(routine_);
}

void AdsShower::StartRun() {
  // Stopped before the handle is overwritten, or the old routine could no longer be stopped from
  // here.
  if (routine_.IsRunning()) StopRoutine(routine_);
  routine_ = StartRoutine(Run());
}

// With the default times PERIODICALLY asks 30, 90 and 150 seconds after the start, and so on until
// the routine is stopped. A refused request is not retried before the next period.
td::Routine AdsShower::Run() {
  switch (type) {
    case AdShowType::PERIODICALLY:
      co_await td::Seconds(firstShowPeriod);
      for (;;) {
        if (AdsManagerV2* m = Manager()) m->ShowAd(targetAdType);
        co_await td::Seconds(defaultPeriod);
      }
    case AdShowType::AT_START:
      co_await td::Seconds(startDelay);
      if (AdsManagerV2* m = Manager()) m->ShowAd(targetAdType);
      co_return;
    case AdShowType::MANUALLY:
      co_return;
  }
}

void AdsShower::ShowAd() {
  if (routine_.IsRunning()) StopRoutine(routine_);
  if (AdsManagerV2* m = Manager()) m->ShowAd(targetAdType);
  // Run starts from its first wait again, so PERIODICALLY waits firstShowPeriod, not
  // defaultPeriod, and AT_START asks once more after startDelay.
  if (IsEnabled() && gameObject()->IsActiveInHierarchy()) routine_ = StartRoutine(Run());
}

void AdsShower::ShowAd(int32_t num) {
  AdsManagerV2* m = Manager();
  if (!m || num < 0 || num > 5) return;
  // For example, 4 gives 4 % 3 = 1, AdColony, and as 4 is not below 3, its rewarded video.
  auto network = static_cast<AdShowingType>(num % 3);
  if (num < 3) m->ShowAd(network);
  else m->ShowRewardedVideo(network);
}

}  // namespace game::Tarn
