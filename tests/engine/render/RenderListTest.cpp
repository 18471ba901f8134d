// SPDX-License-Identifier: MIT
// The render list: cameras, lights and renderers join and leave it as they are enabled,
// disabled, deactivated and destroyed, in creation order, and none outlives its component.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"

namespace td {
namespace {

using Names = std::vector<std::string>;

template <class T>
Names NamesOf(const std::vector<T*>& items) {
  Names out;
  for (T* item : items) out.push_back(item->GetName());
  return out;
}

struct Listed {
  Names cameras, lights, renderers;
  bool operator==(const Listed&) const = default;
};

Listed Read(Application& app) {
  const RenderList& list = app.GetService<RenderList>();
  return {NamesOf(list.Cameras()), NamesOf(list.Lights()), NamesOf(list.Renderers())};
}

std::ostream& operator<<(std::ostream& out, const Listed& l) {
  auto put = [&](const char* what, const Names& names) {
    out << what << ":";
    for (const auto& n : names) out << " " << n;
    out << "; ";
  };
  put("cameras", l.cameras);
  put("lights", l.lights);
  put("renderers", l.renderers);
  return out;
}

// A street: a parent holding a lamp post (renderer and light) and a car (renderer and
// camera), plus a free camera and a house renderer created before the others' parent.
struct Street {
  Application app;
  Camera* freeCam;
  MeshRenderer* house;
  GameObject* block;
  MeshRenderer* post;
  Light* lamp;
  MeshRenderer* car;
  Camera* carCam;

  Street() {
    freeCam = app.CreateGameObject("FreeCam")->AddComponent<Camera>();
    house = app.CreateGameObject("House")->AddComponent<MeshRenderer>();
    block = app.CreateGameObject("Block");
    GameObject* postObject = app.CreateGameObject("Post", block->transform());
    post = postObject->AddComponent<MeshRenderer>();
    lamp = postObject->AddComponent<Light>();
    GameObject* carObject = app.CreateGameObject("Car", block->transform());
    car = carObject->AddComponent<MeshRenderer>();
    carCam = carObject->AddComponent<Camera>();
  }
};

TEST(RenderList, EnablingDisablingAndDestroyingKeepEachKindExactAndInCreationOrder) {
  Street s;
  struct Change {
    const char* what;
    std::function<void(Street&)> apply;
    Listed expected;
  };
  const Change changes[] = {
      {"as built", [](Street&) {},
       {{"FreeCam", "Car"}, {"Post"}, {"House", "Post", "Car"}}},
      {"house renderer disabled", [](Street& s) { s.house->SetEnabled(false); },
       {{"FreeCam", "Car"}, {"Post"}, {"Post", "Car"}}},
      {"block deactivated", [](Street& s) { s.block->SetActive(false); },
       {{"FreeCam"}, {}, {}}},
      {"house enabled while the block is off", [](Street& s) { s.house->SetEnabled(true); },
       {{"FreeCam"}, {}, {"House"}}},
      {"car renderer disabled while the block is off", [](Street& s) { s.car->SetEnabled(false); },
       {{"FreeCam"}, {}, {"House"}}},
      {"block activated", [](Street& s) { s.block->SetActive(true); },
       {{"FreeCam", "Car"}, {"Post"}, {"House", "Post"}}},
      {"car renderer enabled: back in its place", [](Street& s) { s.car->SetEnabled(true); },
       {{"FreeCam", "Car"}, {"Post"}, {"House", "Post", "Car"}}},
      {"free camera off and on: still first", [](Street& s) {
         s.freeCam->SetEnabled(false);
         s.freeCam->SetEnabled(true);
       },
       {{"FreeCam", "Car"}, {"Post"}, {"House", "Post", "Car"}}},
      {"lamp disabled", [](Street& s) { s.lamp->SetEnabled(false); },
       {{"FreeCam", "Car"}, {}, {"House", "Post", "Car"}}},
      {"lamp enabled, post object off", [](Street& s) {
         s.lamp->SetEnabled(true);
         s.post->gameObject()->SetActive(false);
       },
       {{"FreeCam", "Car"}, {}, {"House", "Car"}}},
      {"post object on", [](Street& s) { s.post->gameObject()->SetActive(true); },
       {{"FreeCam", "Car"}, {"Post"}, {"House", "Post", "Car"}}},
      // Destruction counts at once, before it takes effect at the end of the frame.
      {"house renderer and the car's camera destroyed", [](Street& s) {
         s.app.Destroy(s.house);
         s.app.Destroy(s.carCam);
       },
       {{"FreeCam"}, {"Post"}, {"Post", "Car"}}},
      {"a frame later", [](Street& s) { s.app.Step(0.02); },
       {{"FreeCam"}, {"Post"}, {"Post", "Car"}}},
      {"block destroyed", [](Street& s) { s.app.Destroy(s.block); },
       {{"FreeCam"}, {}, {}}},
  };
  for (const Change& c : changes) {
    c.apply(s);
    EXPECT_EQ(Read(s.app), c.expected) << c.what;
  }
}

TEST(RenderList, NoEntryOutlivesWhatItNames) {
  Street s;
  RenderList& list = s.app.GetService<RenderList>();
  EXPECT_EQ(list.EntryCount(), 6u);  // two cameras, one light, three renderers
  s.app.Destroy(s.house);
  s.app.Destroy(s.block);
  s.app.Step(0.02);
  EXPECT_EQ(list.EntryCount(), 1u);  // the free camera
  EXPECT_EQ(Read(s.app), (Listed{{"FreeCam"}, {}, {}}));

  // A renderer on an inactive object, or one destroyed with its object while inactive,
  // leaves nothing behind either.
  GameObject* parked = s.app.CreateGameObject("Parked");
  parked->SetActive(false);
  parked->AddComponent<MeshRenderer>();
  parked->AddComponent<Light>();
  EXPECT_EQ(list.EntryCount(), 1u);
  s.app.Destroy(parked);
  s.app.Destroy(s.freeCam->gameObject());
  s.app.Step(0.02);
  EXPECT_EQ(list.EntryCount(), 0u);

  // Objects of a scene build: renderers join as they are added, cameras and lights once the
  // build has ended; a replaced scene takes its entries with it.
  s.app.AddScene(0, "Town", [](Application& a) {
    GameObject* go = a.CreateGameObject("Square");
    go->AddComponent<MeshRenderer>();
    go->AddComponent<Light>();
    go->AddComponent<Camera>();
  });
  s.app.AddScene(1, "Empty", [](Application&) {});
  s.app.LoadSceneNow(0);
  EXPECT_EQ(Read(s.app), (Listed{{"Square"}, {"Square"}, {"Square"}}));
  s.app.LoadSceneNow(1);
  EXPECT_EQ(list.EntryCount(), 0u);
}

}  // namespace
}  // namespace td
