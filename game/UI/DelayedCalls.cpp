// SPDX-License-Identifier: MIT
#include "game/UI/DelayedCalls.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace game {
namespace {

// Keeps one host per application and runs each delayed call as its own routine there, replacing
// the host when it is gone or inactive.
struct DelayedCallsHost final : td::Service {
  td::Ref<DelayedCalls> host;
};

}  // namespace

void DelayedCalls::Register(td::TypeBuilder<DelayedCalls>& t) {
  t.Property("pending", [](const DelayedCalls& d) { return static_cast<int>(d.RunningRoutineCount()); });
}

void DelayedCalls::After(td::Application& app, float seconds, std::function<void()> call) {
  auto& state = app.GetService<DelayedCallsHost>();
  DelayedCalls* host = td::Alive(state.host);
  if (!host || !host->IsActiveAndEnabled()) {
    host = app.CreateGameObject(HOST_NAME)->AddComponent<DelayedCalls>();
    state.host = host;
  }
  host->StartRoutine(host->Wait(seconds, std::move(call)));
}

// Both parameters are taken by value so the suspended routine owns them; references would dangle
// once After returns.
td::Routine DelayedCalls::Wait(float seconds, std::function<void()> call) {
  co_await td::Seconds(seconds);
  call();
}

}  // namespace game
