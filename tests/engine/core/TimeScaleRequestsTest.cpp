// SPDX-License-Identifier: MIT
// The time scale's one owner: the smallest standing request wins, withdrawing one leaves
// the others standing, and a direct set holds only until the next request change.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/TimeScaleRequests.h"

namespace td {
namespace {

class TimeScale : public ::testing::Test {
 protected:
  void SetUp() override { app.MakeCurrent(); }
  TimeScaleRequests& Requests() { return app.GetService<TimeScaleRequests>(); }

  Application app;
};

TEST_F(TimeScale, TheSmallestStandingRequestIsTheEngineTimeScale) {
  struct Step {
    const char* name;
    float scale;  // NAN withdraws the request
    float effective;
  };
  const Step steps[] = {
      {"drown", 0.3f, 0.3f},    // a slow fall alone
      {"pause", 1e-9f, 1e-9f},  // the pause holds more
      {"pause", NAN, 0.3f},     // continuing from the pause leaves the fall as slow as it was
      {"drown", 0.1f, 0.1f},    // a request changes in place, it does not add a second one
      {"pause", 1e-9f, 1e-9f},
      {"drown", NAN, 1e-9f},    // the fall ends during the pause: still paused
      {"pause", NAN, 1.0f},     // none stands
      {"fast", 2.0f, 2.0f},     // a lone request above 1 is taken as it is
      {"fast", NAN, 1.0f},
      {"below", -1.0f, 0.0f},   // as Time::SetTimeScale reads it
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.name) + " " + std::to_string(s.scale));
    if (std::isnan(s.scale)) Requests().Release(s.name);
    else Requests().Request(s.name, s.scale);
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), s.effective);
    EXPECT_FLOAT_EQ(Requests().Effective(), s.effective);
  }
  EXPECT_EQ(Requests().Count(), 1u);
  EXPECT_EQ(Requests().Find("pause"), std::nullopt);
  EXPECT_EQ(Requests().Find("below"), 0.0f);
}

TEST_F(TimeScale, ADirectSetHoldsUntilTheNextRequestChange) {
  Requests().Request("drown", 0.5f);
  Time::SetTimeScale(0.25f);
  app.Step(0.1);
  EXPECT_NEAR(Time::DeltaTime(), 0.025f, 1e-6f) << "the direct set is the frame's scale";
  Requests().Release("nobody");  // a change of no request writes the result all the same
  EXPECT_FLOAT_EQ(Time::GetTimeScale(), 0.5f);
  Time::SetTimeScale(0.25f);
  Requests().Release("drown");
  EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
}

TEST_F(TimeScale, EachApplicationHasItsOwnRequests) {
  Application other;
  app.MakeCurrent();
  Requests().Request("pause", 1e-9f);
  {
    Application::Scope scope(other);
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
    other.GetService<TimeScaleRequests>().Release("pause");
    EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1.0f);
  }
  EXPECT_FLOAT_EQ(Time::GetTimeScale(), 1e-9f);
}

}  // namespace
}  // namespace td
