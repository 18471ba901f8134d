// SPDX-License-Identifier: MIT
#pragma once
// A race as the towns lay one out, built in a bare application: the race object "Race"
// with its zone ("Zone", a RaceInfo on a trigger box), its start ("Start"), its track
// switch ("Track", a CpController) and its layouts ("Layout<i>", each with a "Checkpoints"
// chain of trigger-box gates "Gate<k>"), beside a main object tagged "MAIN" and a
// "Player"-tagged box for the car. Gates stand along +z, GATE_SPACING metres apart; the
// car passes one by being put on it and stepping once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "game/Car/PlayerCarEvents.h"
#include "game/Missions/Checkpoints.h"
#include "game/Missions/CpController.h"
#include "game/Missions/MissionsRegistration.h"
#include "game/Missions/RaceInfo.h"
#include "game/Profile/Constants.h"
#include "game/UI/WorldKit.h"

namespace game::test {

inline constexpr float GATE_SPACING = 20;
inline constexpr double STEP = 0.02;  // one frame, one physics step

struct RaceTrack {
  td::GameObject* root = nullptr;
  RaceInfo* info = nullptr;
  CpController* track = nullptr;
  std::vector<td::GameObject*> layouts;
  std::vector<Checkpoints*> chains;
};

class RaceTrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterMissions(app);
    app.MakeCurrent();
    main = app.CreateGameObject("Main");
    main->SetTag(Constants::MAIN_TAG);
    car = app.CreateGameObject("Car");
    car->SetTag(Constants::PLAYER_TAG);
    WorldKit::AddBox(*car, {{0, 0.5f, 0}, {2, 1, 4}}, false);
    Park();
  }

  // A race whose layouts have these numbers of gates; layout i stands at x = 40 i.
  RaceTrack MakeRace(const std::string& name, const std::vector<int>& gatesPerLayout) {
    WorldKit world(app);
    RaceTrack r;
    r.root = world.Object("Race");
    td::GameObject* zone = world.TriggerBox(r.root, "Zone", {{0, 1, -30}, {10, 2, 10}});
    r.info = zone->AddComponent<RaceInfo>();
    r.info->raceName = name;
    r.info->spawnPoint = world.Object("Start", r.root, {{0, 0, -10}, 0})->transform();
    r.track = world.Object("Track", r.root)->AddComponent<CpController>();
    td::GameObject* layouts = world.Object("Layouts", r.root);
    for (size_t i = 0; i < gatesPerLayout.size(); ++i) {
      td::GameObject* layout = world.Object("Layout" + std::to_string(i), layouts);
      auto* chain = world.Object(CpController::CHAIN_CHILD_NAME, layout)->AddComponent<Checkpoints>();
      for (int k = 0; k < gatesPerLayout[i]; ++k) {
        td::GameObject* gate = world.TriggerBox(chain->gameObject(), "Gate" + std::to_string(k), {GatePoint(i, k), {10, 4, 2}});
        gate->AddComponent<Checkpoint>();
        gate->SetActive(false);
        chain->checkpoints.push_back(gate->transform());
      }
      layout->SetActive(false);
      r.track->levels.push_back(layout);
      r.layouts.push_back(layout);
      r.chains.push_back(chain);
    }
    return r;
  }

  static td::Vector3 GatePoint(size_t layout, int gate) {
    return {40.0f * static_cast<float>(layout), 2, GATE_SPACING * static_cast<float>(gate + 1)};
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) app.Step(STEP);
  }
  // Drives the car onto a gate: one step there (the gate sees it), one step back off the
  // track so the next gate is entered afresh.
  void Pass(size_t layout, int gate) {
    car->transform()->SetPosition(GatePoint(layout, gate) - td::Vector3(0, 2, 0));
    Frames();
    Park();
    Frames();
  }
  void Park() { car->transform()->SetPosition({-200, 0, -200}); }
  // The car becomes the player's car, as the level binds it.
  void BindCar() {
    PlayerCar bound;
    bound.root = car->transform();
    PlayerCarEvents::Bind(bound);
  }

  td::Application app;
  td::GameObject* main = nullptr;
  td::GameObject* car = nullptr;
};

}  // namespace game::test
