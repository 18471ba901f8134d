// SPDX-License-Identifier: MIT
#pragma once
// What the three ad network stand-ins share: the result of a shown video, what a network
// is set to do (ready or not per placement, zone or location; the result of the next
// show), and a queue of network events delivered at the start of a later frame, the way
// the real clients report back on the main thread.
//
// The stand-ins make no network traffic and are deterministic: nothing is ready until a
// test or a scenario says so, and every show ends with the configured next result.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace td::ads {

enum class ShowResult { Finished, Skipped, Failed };

const char* ShowResultName(ShowResult result);
// "Finished", "Skipped" or "Failed"; nothing for another text.
std::optional<ShowResult> ParseShowResult(std::string_view name);

// Readiness of a network: one flag for every placement unless a placement has its own.
class Availability {
 public:
  void SetReady(bool ready) {
    ready_ = ready;
    perName_.clear();
  }
  void SetReady(const std::string& name, bool ready) { perName_[name] = ready; }
  bool IsReady(const std::string& name) const {
    auto it = perName_.find(name);
    return it == perName_.end() ? ready_ : it->second;
  }

 private:
  bool ready_ = false;
  std::map<std::string, bool, std::less<>> perName_;
};

// Events of a network, raised at the start of the next frame in the order they were
// queued. An event queued while the queue is delivered waits for the frame after.
class DeferredEvents {
 public:
  void Queue(std::function<void()> event) { queued_.push_back(std::move(event)); }
  void Deliver() {
    std::vector<std::function<void()>> due;
    due.swap(queued_);
    for (auto& e : due) e();
  }
  size_t Pending() const { return queued_.size(); }

 private:
  std::vector<std::function<void()>> queued_;
};

}  // namespace td::ads
