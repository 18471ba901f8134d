// SPDX-License-Identifier: MIT
#pragma once
// The one owner of the time scale for game behaviour. Whoever wants time held back (the
// level's pause, a slow fall into the water) sets a request under its own name, changes it
// and withdraws it; the engine's time scale is the smallest standing request, 1 when none
// stands, written to the application's time on every Request and Release.
//
// Why the smallest wins: every request asks for time to be held back, so the strongest
// standing one is what the player must see, and withdrawing one request never undoes
// another: continuing from the pause leaves a slowed fall as slow as it was, and the fall
// ending during the pause leaves the game paused.
//
// Time::SetTimeScale stays for tests and scenarios that set the scale themselves. The two
// meet in one rule: a direct set holds until the next Request or Release (of any name,
// standing or not), which writes the requests' result over it.
//
// Per application: app.GetService<TimeScaleRequests>().

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Service.h"

namespace td {

class Application;

class TimeScaleRequests final : public Service {
 public:
  explicit TimeScaleRequests(Application& app) : app_(app) {}

  // Sets the request under `name`, or changes it. A scale below 0 (or NaN) reads as 0, as
  // Time::SetTimeScale reads it.
  void Request(std::string_view name, float scale);
  // Withdraws the request under `name`; a name without one changes no request.
  void Release(std::string_view name);

  // The request under `name`, or nothing.
  std::optional<float> Find(std::string_view name) const;
  // The smallest standing request; 1 when none stands.
  float Effective() const;
  size_t Count() const { return requests_.size(); }

 private:
  struct Entry {
    std::string name;
    float scale;
  };
  void Apply();

  Application& app_;
  std::vector<Entry> requests_;
};

}  // namespace td
