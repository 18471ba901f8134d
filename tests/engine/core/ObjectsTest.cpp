// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Recorder.h"

namespace td::test {

// Exercises the engine's object layer: handles, scenes, applications living side by side, messages
// by name, events, transforms, lookups, prefabs and properties. Tests that need objects build
// their own Application on the stack and drive it by hand. Requests such as Destroy and LoadScene
// are followed by a Step before their effect is checked, so that the frame can carry them out.
// Several refusals are checked both by the returned value and by the line left in the log.
TEST(Handles, EmptyAfterDestroyAndAfterSceneUnload) {
  Application app;
  app.AddScene(0, "A", [](Application& a) { a.CreateGameObject("inA"); });
  app.AddScene(1, "B", [](Application& a) { a.CreateGameObject("inB"); });
  app.LoadSceneNow(0);
  Ref<GameObject> inA(app.FindObjectByName("inA"));
  GameObject* keeper = app.CreateGameObject("keeper");
  DontDestroyOnLoad(keeper);
  Ref<GameObject> keep(keeper);
  ASSERT_TRUE(inA);
  app.LoadScene(1);
  app.Step(0.02);
  EXPECT_FALSE(inA);
  EXPECT_TRUE(keep);
  EXPECT_EQ(app.GetActiveScene().name, "B");
  Ref<Transform> t(keeper->transform());
  Destroy(keeper);
  app.Step(0.02);
  EXPECT_FALSE(keep);
  EXPECT_FALSE(t);  // components' handles go with their object
  // A new object is never reached through an old handle.
  GameObject* fresh = app.CreateGameObject("fresh");
  EXPECT_NE(keep.Get(), fresh);
}

TEST(Scenes, AsyncLoadCompletesOnALaterFrameAndRoutinesCanAwaitIt) {
  Application app;
  app.AddScene(0, "Init", nullptr);
  app.AddScene(5, "Preview", nullptr);
  app.LoadSceneNow(0);
  std::shared_ptr<AsyncOperation> op;
  auto* r = app.CreateGameObject("requester")->AddComponent<Recorder>();
  r->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    op = app.LoadSceneAsync(5);  // requested inside frame 1
  };
  // Frame 1 runs Update, which makes the request, and ends with the load still pending and scene 0
  // active. The second Step completes it.
  app.Step(0.02);
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(app.GetActiveScene().buildIndex, 0);
  app.Step(0.02);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(app.GetActiveScene().name, "Preview");
  EXPECT_FALSE(app.LoadScene("Nowhere"));
  EXPECT_TRUE(app.GetLog().Contains("'Nowhere' is not in the scene table"));
}

TEST(Applications, TwoLiveInOneProcessAndStepInTurn) {
  Application first;
  Application second;
  first.CreateGameObject("one");
  second.CreateGameObject("two");
  for (int i = 0; i < 3; ++i) {
    first.Step(0.02);
    // Step makes its application the current one, and static lookups such as GameObject::Find
    // search that one alone. It stays current after Step returns.
    EXPECT_EQ(&Application::Current(), &first);
    EXPECT_NE(GameObject::Find("one"), nullptr);
    EXPECT_EQ(GameObject::Find("two"), nullptr);
    second.Step(0.05);
  }
  // The last Step was second's, so Find searches second; had first been stepped last, this would
  // be null. The clocks are separate too: 3 x 0.02 = 0.06 and 3 x 0.05 = 0.15.
  EXPECT_EQ(GameObject::Find("two")->GetName(), "two");
  EXPECT_NEAR(first.GetTime().time, 0.06, 1e-9);
  EXPECT_NEAR(second.GetTime().time, 0.15, 1e-9);
}

struct Counter : Service {
  int frames = 0;
  void OnFrameStart() override { ++frames; }
};

TEST(Applications, ServicesAreCreatedOnFirstUseAndPerApplication) {
  Application a, b;
  // Must come before the first Step: the service is created here and counts only frames that start
  // afterwards, which gives 2 below.
  a.GetService<Counter>();
  a.Step(0.02);
  a.Step(0.02);
  EXPECT_EQ(a.GetService<Counter>().frames, 2);
  // FindService looks without creating, so the null shows that a's counter is not shared with b.
  EXPECT_EQ(b.FindService<Counter>(), nullptr);
}

TEST(Messages, SendMessageCallsEveryReceiverAndLogsMissingOnes) {
  // Declared before the application so that it outlives it: r1 gets a pointer to it below and
  // still writes its OnDestroy line while the application is torn down.
  Journal j;
  Application app;
  RegisterType<Recorder>();
  GameObject* go = app.CreateGameObject("m");
  auto* r1 = go->AddComponent<Recorder>();
  auto* r2 = go->AddComponent<Recorder>();
  EXPECT_TRUE(go->SendMessage("Ping"));
  EXPECT_EQ(r1->counter + r2->counter, 2);
  EXPECT_FALSE(go->SendMessage("Nope"));
  EXPECT_TRUE(app.GetLog().Contains("SendMessage Nope has no receiver"));
  // The option silences the log line but not the result: the call still returns false, and the
  // count stays at the 1 from the call before.
  EXPECT_FALSE(go->SendMessage("Nope", Value(), SendMessageOptions::DONT_REQUIRE_RECEIVER));
  EXPECT_EQ(app.GetLog().Count("has no receiver"), 1u);
  // Arguments convert to the kind the operation takes.
  r1->journal = &j;
  std::string error;
  EXPECT_TRUE(CallByName(r1, "Say", Value(3), &error));
  EXPECT_EQ(j.lines.back(), "m.Say 3");
  EXPECT_FALSE(CallByName(r1, "Missing", Value(), &error));
  EXPECT_NE(error.find("no operation Missing"), std::string::npos);
  // Fields read by name, through the base type's registration too.
  RegisterType<Behaviour>();
  RegisterType<Component>();
  EXPECT_EQ(r1->GetType().FindProperty("counter")->get(*r1).AsInt(), 1);
  EXPECT_TRUE(r1->GetType().FindProperty("enabled")->get(*r1).AsBool());
  EXPECT_EQ(app.FindComponentByTypeName("Behaviour", "m"), r1);
}

TEST(Events, ListenersMayChangeWhileRaised) {
  Event<int> e;
  std::vector<std::string> calls;
  Event<int>::Id second = 0;
  e.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    // Takes effect within the raise in progress: second is still due in Invoke(1) but is no longer
    // called. On later raises the id is already gone, and removing it again must change nothing.
    e.RemoveListener(second);
    // A listener added during a raise waits for the next one. Invoke(1) thus records no late line,
    // and Invoke(2) reaches the listener that Invoke(1) added.
    e.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = e.AddListener([&](int) { calls.push_back("second"); });
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  calls.clear();
  e.Invoke(2);
  EXPECT_EQ(calls[0], "first 2");
  EXPECT_EQ(calls[1], "late 2");
}

TEST(Transforms, HierarchyPlacementAndFind) {
  Application app;
  GameObject* root = app.CreateGameObject("root");
  GameObject* body = app.CreateGameObject("Body", root->transform());
  GameObject* wheel = app.CreateGameObject("Wheel", body->transform());
  root->transform()->SetPosition(Vector3(10, 0, 0));
  root->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  // Body sits at root's origin, so the wheel is 2 ahead of root. The 90 degree turn maps +z to +x,
  // giving world x = 10 + 2 = 12.
  wheel->transform()->SetLocalPosition(Vector3(0, 0, 2));
  Vector3 p = wheel->transform()->GetPosition();  // forward of a root turned right is +x
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  EXPECT_EQ(root->transform()->Find("Body/Wheel"), wheel->transform());
  EXPECT_NEAR(root->transform()->InverseTransformPoint(p).z, 2, 1e-4);
  // Reparent keeping the world placement, and without.
  wheel->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(wheel->transform()->GetPosition().x, 12, 1e-4);
  // Without keeping the placement, the local numbers stay and the world position moves: the
  // detached wheel's (12, 0, 0) is now read in root's turned space.
  wheel->transform()->SetParent(root->transform(), false);
  EXPECT_NEAR(wheel->transform()->GetLocalPosition().x, 12, 1e-4);
  EXPECT_EQ(root->transform()->GetChild(1), wheel->transform());  // children in order
  wheel->transform()->SetSiblingIndex(0);
  EXPECT_EQ(root->transform()->GetChild(0), wheel->transform());
  // A cycle is refused.
  root->transform()->SetParent(wheel->transform());
  EXPECT_EQ(root->transform()->GetParent(), nullptr);
  EXPECT_TRUE(app.GetLog().Contains("cannot become a child of its own descendant"));
}

TEST(Lookups, ChildrenParentsAndFindObjectsOfTypeRespectActivity) {
  Application app;
  GameObject* root = app.CreateGameObject("root");
  GameObject* child = app.CreateGameObject("child", root->transform());
  auto* r = child->AddComponent<Recorder>();
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
  EXPECT_TRUE(app.FindObjectsOfType<Recorder>().empty());
  child->SetActive(true);
  r->SetEnabled(false);
  EXPECT_EQ(app.FindObjectsOfType<Recorder>().size(), 1u);  // disabled ones count
  // The search starts at the component's own object, so it finds child's transform and not root's.
  EXPECT_EQ(r->GetComponentInParent<Transform>(), child->transform());
}

}  // namespace td::test

namespace td::test {

class WheelCounter : public Behaviour {
  TD_TYPE(WheelCounter, Behaviour)

 public:
  static void Register(TypeBuilder<WheelCounter>&) {}
  // Stays -1 if Awake never ran, as distinct from the 0 it would record by running before the
  // wheels exist.
  int wheelsAtAwake = -1;
  // The search includes the object's own transform, hence the subtraction: a car with four wheels
  // gives 5 - 1 = 4.
  void Awake() override { wheelsAtAwake = static_cast<int>(GetComponentsInChildren<Transform>().size()) - 1; }
};

TEST(Prefabs, InstantiateBuildsPlacesAndThenWakesTheWholeHierarchy) {
  Application app;
  app.GetPrefabs().Register("Car", [](GameObject& root) {
    root.AddComponent<WheelCounter>();  // added before the wheels exist
    for (const char* w : {"FL", "FR", "RL", "RR"}) GameObject::Create(w, root.transform());
  });
  GameObject* garage = app.CreateGameObject("garage");
  garage->transform()->SetPosition(Vector3(100, 0, 0));
  // The position is in world space although a parent is given. The garage stands at x = 100, so
  // reading it as local would put the car at 101 instead of 1.
  GameObject* car = app.Instantiate("Car", Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), garage->transform());
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->GetComponent<WheelCounter>()->wheelsAtAwake, 4);
  EXPECT_EQ(car->transform()->GetParent(), garage->transform());
  EXPECT_NEAR(car->transform()->GetPosition().x, 1, 1e-4);  // world placement
  EXPECT_NEAR(car->transform()->GetEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(app.Instantiate("Boat"), nullptr);
  EXPECT_TRUE(app.GetLog().Contains("there is no prefab named 'Boat'"));
}

}  // namespace td::test

namespace td::test {

class Gauge : public Behaviour {
  TD_TYPE(Gauge, Behaviour)

 public:
  static void Register(TypeBuilder<Gauge>& t) {
    t.Method("Reading", &Gauge::Reading);  // a const operation
    // Passes the Value through as it came, so the same operation takes an integer and an object in
    // the test below.
    t.CallAny("Take", [](Gauge& g, const Value& v) { g.taken = v; });
    t.Property(
        "level", [](const Gauge& g) { return g.level; },
        [](Gauge& g, const Value& v) {
          // Tested before the write, so a refused value leaves level as it was: after 3.5, setting
          // -1 returns false and 3.5 remains.
          if (v.AsFloat() < 0) return false;
          g.level = static_cast<float>(v.AsFloat());
          return true;
        });
  }
  float level = 1;
  Value taken;
  float Reading() const { return level * 2; }
};

TEST(Messages, ConstOperationsUnconvertedArgumentsAndWritableProperties) {
  Application app;
  RegisterType<Gauge>();
  auto* g = app.CreateGameObject("g")->AddComponent<Gauge>();
  EXPECT_TRUE(CallByName(g, "Reading", Value()));
  EXPECT_TRUE(CallByName(g, "Take", Value(7)));
  EXPECT_EQ(g->taken.Kind(), ValueKind::INT);
  EXPECT_TRUE(CallByName(g, "Take", Value(g->gameObject())));
  EXPECT_EQ(g->taken.AsObject(), g->gameObject());
  const PropertyInfo* level = g->GetType().FindProperty("level");
  EXPECT_TRUE(level->set(*g, Value(3.5)));
  EXPECT_FALSE(level->set(*g, Value(-1)));
  EXPECT_FLOAT_EQ(level->get(*g).AsFloat(), 3.5f);
}

}  // namespace td::test
