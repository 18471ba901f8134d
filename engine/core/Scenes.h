// SPDX-License-Identifier: MIT
#pragma once
// The scene table (build index → name → builder) and the loading requests. A load replaces
// the scene at the end of the frame; an asynchronous load completes on a later frame, and
// its operation reads done from then on.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace td {

class Application;

struct SceneEntry {
  int buildIndex;
  std::string name;
  std::function<void(Application&)> build;
};

class AsyncOperation {
 public:
  bool IsDone() const { return done_; }
  float Progress() const { return done_ ? 1.f : progress_; }
  // When false the load waits (progress 0.9) until it is set back to true.
  bool allowSceneActivation = true;

 private:
  friend class Application;
  bool done_ = false;
  float progress_ = 0;
};

struct ActiveScene {
  int buildIndex = -1;
  std::string name;
  uint64_t loadCount = 0;  // how many scene loads have taken effect
};

}  // namespace td
