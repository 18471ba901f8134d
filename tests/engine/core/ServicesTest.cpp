// SPDX-License-Identifier: MIT
// Services are torn down with their application in the reverse order of their creation,
// after every object, each still able to use the services older than itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Service.h"

namespace td {
namespace {

using Lines = std::vector<std::string>;
Lines* journal = nullptr;

class Clockwork final : public Service {
 public:
  Clockwork() { journal->push_back("+Clockwork"); }
  ~Clockwork() override { journal->push_back("-Clockwork"); }
  int ticks = 7;
};

// Uses the clockwork while it is being created, so it comes into being after it.
class Scheduler final : public Service {
 public:
  explicit Scheduler(Application& app) : app_(app) {
    journal->push_back("+Scheduler");
    app_.GetService<Clockwork>();
  }
  ~Scheduler() override {
    Clockwork* clock = app_.FindService<Clockwork>();
    journal->push_back("-Scheduler sees clockwork " + std::string(clock ? std::to_string(clock->ticks) : "gone"));
  }

 private:
  Application& app_;
};

class Registry final : public Service {
 public:
  explicit Registry(Application& app) : app_(app) { journal->push_back("+Registry"); }
  ~Registry() override {
    journal->push_back(std::string("-Registry sees scheduler ") + (app_.FindService<Scheduler>() ? "yes" : "no"));
  }

 private:
  Application& app_;
};

class Watcher final : public Behaviour {
  TD_TYPE(Watcher, Behaviour)

 public:
  static void Register(TypeBuilder<Watcher>&) {}
  void OnDestroy() override {
    journal->push_back(std::string("watcher destroyed, registry ") +
                       (GetApplication().FindService<Registry>() ? "alive" : "gone"));
  }
};

TEST(Services, GoAfterTheObjectsNewestFirst) {
  Lines lines;
  journal = &lines;
  {
    Application app;
    app.GetService<Registry>();
    app.GetService<Scheduler>();  // creates the clockwork first
    app.GetService<Registry>();   // already there: no new one, no new place
    app.CreateGameObject("Watcher")->AddComponent<Watcher>();
    lines.push_back("teardown");
  }
  journal = nullptr;
  EXPECT_EQ(lines, (Lines{"+Registry", "+Scheduler", "+Clockwork", "teardown",
                          "watcher destroyed, registry alive", "-Scheduler sees clockwork 7",
                          "-Clockwork", "-Registry sees scheduler no"}));
}

}  // namespace
}  // namespace td
