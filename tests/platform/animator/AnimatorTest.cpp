// SPDX-License-Identifier: MIT
// The animator's parameters as the game writes them and a test reads them.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "platform/animator/Animator.h"

namespace td::animator {
namespace {

// Takes one Animator through unset reads, writes and triggers in a single sequence, so later
// expectations rest on earlier calls. The application is made current before the component is
// created.
TEST(Animator, ParametersByNameAndTriggersUntilTaken) {
  Application app;
  app.MakeCurrent();
  auto* a = app.CreateGameObject("Walker")->AddComponent<Animator>();
  EXPECT_EQ(a->GetInteger("state"), 0);
  EXPECT_EQ(a->GetFloat("speed"), 0);
  a->SetInteger("state", 2);
  a->SetInteger("state", 2);
  a->SetFloat("speed", 1.5f);
  a->SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(a->GetInteger("state"), 2);
  // Both writes of 2 count: the counter follows calls, not changes of value.
  EXPECT_EQ(a->IntegerWrites(), 2);
  EXPECT_EQ(a->GetFloat("speed"), 1.5f) << "a non-finite value is ignored";

  EXPECT_FALSE(a->ConsumeTrigger("wave"));
  a->SetTrigger("wave");
  a->SetTrigger("wave");
  EXPECT_TRUE(a->IsTriggerSet("wave"));
  // Two sets count as 2, yet the single take below clears the trigger: repeated sets do not queue.
  EXPECT_EQ(a->TriggerCount("wave"), 2);
  EXPECT_TRUE(a->ConsumeTrigger("wave"));
  EXPECT_FALSE(a->IsTriggerSet("wave"));
  a->SetTrigger("jump");
  a->ResetTrigger("jump");
  EXPECT_FALSE(a->ConsumeTrigger("jump"));
}

}  // namespace
}  // namespace td::animator
