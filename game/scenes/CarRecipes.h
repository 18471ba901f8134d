// SPDX-License-Identifier: MIT
#pragma once
// One recipe per car model kind: the steps that make a catalogue model into a prefab, in
// the order they run.
//   GAME     body (dynamic), paint, the vehicle package (wheels, controller, enter-exit with a
//            trigger zone round the car), the car systems (fuel, horn, engine and indicator
//            sounds, siren with its light
//            bar, lights with their lamps and spotlights, self-blinking indicator sprites,
//            the pulsing dashboard lamp, name card, passenger and first-person places, the
//            driver's hands), all on CAR_LAYER
//   NETWORK  the same, with the package's network synchronisation and the opponent set-up
//            (MultiplayerSpawnController: on another player's copy the enter-exit zone,
//            the hands and the seats go, the name card moves to OPPONENT_CARD_LAYER, the
//            dashboard lamp gets a dark material, the owner's tuning and nickname apply)
//   CONVOY   body (dynamic), paint, the vehicle package with its computer driver and no
//            enter-exit, the lights and indicators, on CAR_LAYER and tagged CONVOY_CAR_TAG:
//            a convoy's column
//   GARAGE   body (kinematic: it stands on the showroom's table), the paint and the CarBehaviour
//            marker only; a garage car is never driven
//   TRAFFIC  body (kinematic), the paint, the path mover (not started: the town gives it
//            its path), the wheels' TrafficWheel and the sensor in front (TrafficCollision
//            for CAR_MASK: it stops for the player's and other players' cars), all on
//            TRAFFIC_LAYER, so traffic never stops for traffic and the walking player cannot
//            get into it
// GAME and NETWORK cars also carry the cockpit's needle gauges (Dashboard) and the registry
// of the meshes their damage dents (DamageParts, with the body).
// Every kind is painted: a body child (CarChildren::BODY) with a mesh that has texture
// coordinates, a paint material of the model's shader family with a DECAL_TEXTURE_SIZE
// square decal texture under "_DecalTex" and a PaintObject; the wheels carry the wheel
// paint; a CarPainterV2 for the body and one for the wheels sit on the root.
// Every kind carries its tuning (CarTuningController with the catalogue id, the body and
// wheel colours of the car's tuning options, content/Content/CarTuning.json, tinted "Glass"
// in the options' glass colour, a "Plate" with its CarNumber, the "_DecalTex" decal
// property; a spoiler, hood or rim child for each part the options list), so a model
// shows its stored look when enabled.
// Every kind carries the part tuning too: CarLocked with the catalogue position as its
// index, a "Tuning" child with a front bumper and a spoiler category (the stock part and
// one to buy, BULL_BAR_PREFAB / WING_PREFAB mounted on the body when chosen).
// Every kind is tagged Constants::PLAYER_CAR_TAG and carries the CarBehaviour marker. The
// fuel component is added disabled: the level enables it on the player's own car only.
// A recipe runs inside a prefab build, before any Awake of the car (the hierarchy wakes
// once the whole car exists).

namespace td {
class Application;
class GameObject;
}

namespace game {

enum class CarModelKind { GAME, GARAGE, NETWORK, CONVOY, TRAFFIC };
struct CarModelSpec;

struct CarRecipes {
  // Every object of a drivable car is on this layer, so the walking player and the spawn
  // points tell cars apart from the ground.
  static constexpr int CAR_LAYER = 8;
  // The layer mask of CAR_LAYER alone, for zones and sensors that only cars may trigger.
  static constexpr int CAR_MASK = 1 << CAR_LAYER;
  // The interface layer: an opponent's name card is drawn with it, not with the car.
  static constexpr int OPPONENT_CARD_LAYER = 5;
  // Traffic cars: seen and hit by the player's car, never taken for a drivable one.
  static constexpr int TRAFFIC_LAYER = 9;
  static constexpr float TRAFFIC_SPEED = 8;            // metres per second along the path
  static constexpr float TRAFFIC_SENSOR_LENGTH = 6;    // metres of road watched in front
  // Margin of the enter-exit trigger around the body, metres on each side.
  static constexpr float ENTER_MARGIN = 1.2f;
  static constexpr int DECAL_TEXTURE_SIZE = 512;
  static constexpr const char* WHEEL_SHADER = "Standard";
  static constexpr float WHEEL_WIDTH = 0.28f;  // metres, the tyre's tread
  static constexpr float DOOR_OPEN_DEGREES = 70;
  static constexpr float LID_OPEN_DEGREES = 60;
  static constexpr const char* CONVOY_CAR_TAG = "ConvoyCar";
  // Crates a trunk holds: the most goods a cargo mission can load into one car.
  static constexpr int TRUNK_ITEMS = 4;

  // The bought parts of the part tuning (front bumper, spoiler): their prefabs and prices.
  static constexpr const char* BULL_BAR_PREFAB = "BullBar";
  static constexpr const char* WING_PREFAB = "SpoilerWing";
  static constexpr int BULL_BAR_PRICE = 300;
  static constexpr int WING_PRICE = 400;

  static void Build(td::GameObject& root, const CarModelSpec& model, CarModelKind kind);
  static void RegisterPartPrefabs(td::Application& app);

  static void GameCar(td::GameObject& root, const CarModelSpec& model);
  static void NetworkCar(td::GameObject& root, const CarModelSpec& model);
  static void GarageCar(td::GameObject& root, const CarModelSpec& model);
  static void ConvoyCar(td::GameObject& root, const CarModelSpec& model);
  static void TrafficCar(td::GameObject& root, const CarModelSpec& model);
};

}  // namespace game
