// SPDX-License-Identifier: MIT
// Every component the game builds is reachable by its type's name once the game has booted:
// the scenario language, SendMessage and the scene bindings find components that way, and a
// type a module forgot to register would silently drop out of them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineTypes.h"
#include "game/Boot/Boot.h"
#include "game/Profile/NetworkOnlyComponents.h"
#include "platform/network/NetworkService.h"
#include "tests/support/RegistrationAudit.h"

namespace game {
namespace {

using td::test::UnregisteredComponents;

constexpr double FRAME = 1.0 / 60.0;

// Each scene of the table as built, and after a frame (Start may add components or
// instantiate the player's car); then each registered prefab instantiated on its own.
TEST(Registration, BootRegistersEveryComponentOfEverySceneAndPrefab) {
  td::ApplicationOptions options;
  options.contentDir = TOWNDRIVE_CONTENT_DIR;
  td::Application app(options);
  Boot(app);
  ASSERT_FALSE(app.SceneTable().empty());
  ASSERT_FALSE(app.GetPrefabs().Names().empty());

  std::set<std::string> offenders;
  auto audit = [&](const td::GameObject& root, const std::string& where) {
    for (std::string& line : UnregisteredComponents(root, where)) offenders.insert(std::move(line));
  };
  auto auditScene = [&] {
    for (const auto& go : app.Objects())
      if (!go->transform()->GetParent() && !go->IsPendingDestroy()) audit(*go, "scene " + app.GetActiveScene().name);
  };
  for (const td::SceneEntry& scene : app.SceneTable()) {
    app.LoadSceneNow(scene.buildIndex);
    auditScene();
    app.Step(FRAME);
    auditScene();
  }
  for (const std::string& prefab : app.GetPrefabs().Names()) {
    td::GameObject* go = app.Instantiate(prefab);
    ASSERT_NE(go, nullptr) << prefab;
    audit(*go, "prefab " + prefab);
    app.Destroy(go);
    app.Step(FRAME);
  }
  std::string report;
  for (const std::string& line : offenders) report += line + "\n";
  EXPECT_TRUE(offenders.empty()) << report;
}

// Every module entry registers what it builds on, so Boot reaches most of them more than
// once; what they own per application must come out as from a single call.
TEST(Registration, BootingTwiceLeavesTheApplicationAsBootingOnce) {
  auto state = [](td::Application& app) {
    std::vector<std::string> out;
    for (const td::SceneEntry& scene : app.SceneTable())
      out.push_back("scene " + std::to_string(scene.buildIndex) + " " + scene.name);
    auto& network = app.GetService<td::net::NetworkService>();
    for (const std::string& prefab : app.GetPrefabs().Names())
      out.push_back("prefab " + prefab + " views " + std::to_string(network.ViewCount(prefab)));
    for (const std::string& type : app.GetService<NetworkOnlyComponents>().TypeNames())
      out.push_back("network only " + type);
    return out;
  };
  td::Application once;
  Boot(once);
  td::Application twice;
  Boot(twice);
  Boot(twice);
  EXPECT_EQ(state(twice), state(once));
}

// The audit itself, on a prefab whose wheel carries a type declared for registration but
// left out of it, and a second type of an already registered name.
class Listed : public td::Behaviour {
  TD_TYPE(Listed, td::Behaviour)
 public:
  static void Register(td::TypeBuilder<Listed>&) {}
};

class Unlisted : public td::Behaviour {
  TD_TYPE(Unlisted, td::Behaviour)
 public:
  static void Register(td::TypeBuilder<Unlisted>&) {}
};

namespace other {
class Listed : public td::Behaviour {
  TD_TYPE(Listed, td::Behaviour)
 public:
  static void Register(td::TypeBuilder<Listed>&) {}
};
}  // namespace other

TEST(Registration, AuditNamesEachUnreachableComponentByPrefabObjectAndType) {
  td::Application app;
  td::RegisterEngineTypes();
  td::RegisterType<Listed>();
  app.GetPrefabs().Register("Probe", [&app](td::GameObject& root) {
    root.AddComponent<Listed>();
    td::GameObject* axle = app.CreateGameObject("Axle", root.transform());
    app.CreateGameObject("Wheel", axle->transform())->AddComponent<Unlisted>();
    axle->AddComponent<other::Listed>();
  });
  td::GameObject* probe = app.Instantiate("Probe");
  ASSERT_NE(probe, nullptr);
  const std::string path = "prefab Probe: object path " + probe->GetName();
  const std::vector<std::string> expected = {
      path + "/Axle: component type Listed is not registered (its name finds another registered type)",
      path + "/Axle/Wheel: component type Unlisted is not registered"};
  EXPECT_EQ(UnregisteredComponents(*probe, "prefab Probe"), expected);
}

}  // namespace
}  // namespace game
