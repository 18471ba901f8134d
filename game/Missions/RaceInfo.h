// SPDX-License-Identifier: MIT
#pragma once
// A race's start zone and its description (RaceInfo), and the panel text that shows a
// race (RaceInfoHolder).
//
// RaceInfo sits on a trigger volume in a level. When the scene starts it writes raceName
// into nameText, laps in decimal into lapsText and previewSprite into previewImage (each
// only when set). A collider tagged "Player" on a layer of `layers` entering the volume
// raises onRaceEnter(this), leaving it onRaceExit(this); anything else raises nothing.
// loadingScene, blockTime and spawnPoint are the race controller's (RaceController.h).
//
// RaceInfoHolder.SetRaceInfo keeps the race and, for a race given, writes its name into
// raceNameText and its laps in decimal into lapsText (each when set).

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/Flow/TarnScene.h"

namespace td {
class Image;
class Sprite;
class Text;
}  // namespace td

namespace game {

class RaceInfo : public td::Behaviour {
  TD_TYPE(RaceInfo, td::Behaviour)

 public:
  // What a zone's events call, with the zone itself.
  using OnRaceEnterDelegate = td::Event<RaceInfo&>::Listener;
  using OnRaceExitDelegate = td::Event<RaceInfo&>::Listener;
  using ZoneEvent = td::Event<RaceInfo&>;

  static void Register(td::TypeBuilder<RaceInfo>& t);

  TarnScene loadingScene = TarnScene::LEVEL_1;  // the scene that runs the race
  bool isMultiplayer = false;
  std::shared_ptr<td::Sprite> previewSprite;
  std::string raceName = "Race";
  int laps = 3;
  td::Ref<td::Text> nameText;
  td::Ref<td::Text> lapsText;
  td::Ref<td::Image> previewImage;
  // Seconds of game time the race allows from one gate to the next.
  float blockTime = 60;
  td::Ref<td::Transform> spawnPoint;  // where the car stands at the start
  // Which colliders' layers count, besides the tag: the towns give the car's layer, so the
  // walking player is not offered a race.
  int layers = td::Physics::ALL_LAYERS;

  ZoneEvent onRaceEnter;
  ZoneEvent onRaceExit;

  void Start() override;
  void OnTriggerEnter(td::Collider* other) override;
  void OnTriggerExit(td::Collider* other) override;

 private:
  bool IsPlayer(const td::Collider* other) const;
};

class RaceInfoHolder : public td::Behaviour {
  TD_TYPE(RaceInfoHolder, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<RaceInfoHolder>& t);

  td::Ref<td::Text> raceNameText;
  td::Ref<td::Text> lapsText;
  td::Ref<RaceInfo> raceInfo;

  void SetRaceInfo(RaceInfo* info);
};

}  // namespace game
