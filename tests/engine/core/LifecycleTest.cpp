// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Recorder.h"

namespace td::test {

using Lines = std::vector<std::string>;

// Checks when behaviour hooks run by comparing a journal of "name.Hook" lines with the exact
// sequence expected. Make adds a Recorder that writes to the shared journal, Frame advances the
// application by one step, and Take hands over the lines gathered since the last Take. Tests call
// Take after the setup, so that waking lines do not mix with those of the frame being tested.
class Lifecycle : public ::testing::Test {
 protected:
  Journal journal;  // outlives the application, whose teardown still reports
  Application app;

  Recorder* Make(const std::string& name, Transform* parent = nullptr) {
    GameObject* go = app.CreateGameObject(name, parent);
    // The journal must be set before Awake: defer waking until it is.
    app.BeginDeferredAwake();
    // AddComponent would otherwise wake the recorder before the next line gives it its journal,
    // and its Awake and OnEnable would be missing from the lines.
    auto* r = go->AddComponent<Recorder>();
    r->journal = &journal;
    app.EndDeferredAwake();
    return r;
  }
  // One frame with exactly one fixed step.
  void Frame() { app.Step(0.02); }
};

TEST_F(Lifecycle, FrameOrderOfOneBehaviour) {
  Recorder* a = Make("a");
  EXPECT_EQ(journal.Take(), (Lines{"a.Awake", "a.OnEnable"}));
  Frame();
  // OnGUI runs twice in each frame, so a hook that changes state there does so twice.
  EXPECT_EQ(journal.Take(), (Lines{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI", "a.OnGUI"}));
  Frame();
  EXPECT_EQ(journal.Take(), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI", "a.OnGUI"}));
  a->gameObject()->SetActive(false);
  EXPECT_EQ(journal.Take(), (Lines{"a.OnDisable"}));
  Frame();
  EXPECT_TRUE(journal.Take().empty());
  a->gameObject()->SetActive(true);
  EXPECT_EQ(journal.Take(), (Lines{"a.OnEnable"}));  // Awake and Start run once only
  Destroy(a->gameObject());
  EXPECT_TRUE(journal.Take().empty());  // destruction waits for the end of the frame
  Frame();
  EXPECT_EQ(journal.Take(), (Lines{"a.OnDisable", "a.OnDestroy"}));  // skipped in the frame, then swept
}

TEST_F(Lifecycle, DestroyedObjectsAreSkippedThenSwept) {
  Recorder* a = Make("a");
  Frame();
  journal.Take();
  // The reference follows the object's life: it stays set after Destroy and reads as null once the
  // frame's sweep has run.
  Ref<Recorder> ref(a);
  Destroy(a->gameObject());
  Destroy(a->gameObject());  // a second request is harmless
  EXPECT_TRUE(ref);          // still there until the end of the frame
  Frame();
  EXPECT_EQ(journal.Take(), (Lines{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(Lifecycle, ObjectCreatedMidFrameStartsBeforeItsFirstUpdate) {
  Recorder* a = Make("a");
  Frame();
  journal.Take();
  a->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    Make("b");
  };
  Frame();
  // An object made during Update wakes at once but takes no further part in that frame: b has
  // neither Start nor LateUpdate here.
  EXPECT_EQ(journal.Take(), (Lines{"a.FixedUpdate", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate", "a.OnGUI",
                                   "a.OnGUI"}));
  Frame();
  // The passes go hook by hook over all behaviours, not behaviour by behaviour. OnGUI shows it
  // best: a, b, then a, b again.
  EXPECT_EQ(journal.Take(), (Lines{"b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                   "a.LateUpdate", "b.LateUpdate", "a.OnGUI", "b.OnGUI", "a.OnGUI", "b.OnGUI"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndDisabledBehavioursWaitForStart) {
  Recorder* parent = Make("p");
  Recorder* child = Make("c", parent->transform());
  journal.Take();
  // Disabled before its first frame, the child has not had its Start. The parent's frame below
  // runs without it, and the Start stays owed until the child is active at a frame.
  child->SetEnabled(false);
  EXPECT_EQ(journal.Take(), (Lines{"c.OnDisable"}));
  Frame();
  EXPECT_EQ(journal.Take(), (Lines{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate", "p.OnGUI", "p.OnGUI"}));
  child->SetEnabled(true);
  parent->gameObject()->SetActive(false);
  // Parent first, then child, and both at once, without waiting for a frame.
  EXPECT_EQ(journal.Take(), (Lines{"c.OnEnable", "p.OnDisable", "c.OnDisable"}));
  EXPECT_FALSE(child->gameObject()->IsActiveInHierarchy());
  EXPECT_TRUE(child->gameObject()->IsActiveSelf());
  // Reparenting under an active object activates.
  child->transform()->SetParent(nullptr);
  EXPECT_EQ(journal.Take(), (Lines{"c.OnEnable"}));
  Frame();
  // The Start owed since the beginning arrives now, although the child was enabled and disabled
  // again in between.
  EXPECT_EQ(journal.Take()[0], "c.Start");
}

TEST_F(Lifecycle, HooksMayDestroyAndDeactivateOthersDuringAPass) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  Recorder* c = Make("c");
  Frame();
  journal.Take();
  // The hook acts on behaviours later in the same pass. Both b and c miss their Update; b reports
  // OnDisable at once, while c, where only the component is destroyed, reports at the end of the
  // frame.
  a->onUpdate = [&](Recorder&) {
    b->gameObject()->SetActive(false);
    Destroy(c);
  };
  Frame();
  EXPECT_EQ(journal.Take(), (Lines{"a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate", "a.Update", "b.OnDisable",
                                   "a.LateUpdate", "a.OnGUI", "a.OnGUI", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(Lifecycle, ReenablingInsideOnDisableKeepsRunning) {
  Recorder* a = Make("a");
  // Enabling from inside the disabling call is the nested case: the inner request is the later
  // one, so it decides the final state.
  a->onDisable = [](Recorder& self) { self.SetEnabled(true); };
  journal.Take();
  a->SetEnabled(false);
  EXPECT_EQ(journal.Take(), (Lines{"a.OnDisable", "a.OnEnable"}));
  EXPECT_TRUE(a->IsEnabled());
  EXPECT_TRUE(a->IsActiveAndEnabled());
}

class Finder : public Behaviour {
  TD_TYPE(Finder, Behaviour)
 public:
  static void Register(TypeBuilder<Finder>&) {}
  // Must be set before Awake, which writes through it without a check.
  std::vector<std::string>* seen = nullptr;
  void Awake() override { seen->push_back(GameObject::FindWithTag("MAIN") ? "found" : "missing"); }
};

// "first" looks for an object that the builder creates after it. It can find it, and have its
// pointer set in time, only because waking waits until the builder has returned.
TEST_F(Lifecycle, SceneBuildWakesObjectsAfterTheWholeSceneExists) {
  std::vector<std::string> seenAtAwake;
  app.AddScene(0, "Init", [&](Application& a) {
    a.CreateGameObject("first")->AddComponent<Finder>()->seen = &seenAtAwake;
    a.CreateGameObject("main")->SetTag("MAIN");
  });
  // Builds and wakes the scene before returning, so the result can be read without running a
  // frame.
  app.LoadSceneNow(0);
  EXPECT_EQ(seenAtAwake, (std::vector<std::string>{"found"}));
}

}  // namespace td::test
