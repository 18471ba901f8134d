// SPDX-License-Identifier: MIT
#pragma once
// Several applications of one process stepped in turn, one frame each per round, as the
// multiplayer tests run two or more games against one room server. Each application's Step
// makes it the current one, so after a round the last one stepped is current: code that
// talks to a particular game through the static facades opens an Application::Scope.
//
// `apps` is any range of pointers to applications (Application*, std::unique_ptr), stepped
// in its order.

#include <functional>

#include "engine/core/Application.h"

namespace td::test {

template <class Apps>
void StepInTurn(const Apps& apps, double frameSeconds, int rounds = 1) {
  for (int i = 0; i < rounds; ++i)
    for (const auto& app : apps) app->Step(frameSeconds);
}

// Rounds until `done` holds, at most `maxRounds`; whether it holds.
template <class Apps>
bool StepInTurnUntil(const Apps& apps, double frameSeconds, const std::function<bool()>& done, int maxRounds) {
  for (int i = 0; i < maxRounds && !done(); ++i) StepInTurn(apps, frameSeconds);
  return done();
}

}  // namespace td::test
