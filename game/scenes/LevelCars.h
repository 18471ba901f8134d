#pragma once
// What every drivable car model carries in the levels, added to the catalogue's car
// prefabs through a CarPrefabs root hook: the vehicle package (wheels, controller, an
// enter-exit component on a child "EnterExit" with a trigger box around the car, the
// network synchronisation on networked models) and the car systems (fuel, horn, a siren
// with its light bar, the name card, the passenger and first-person places, the driver's
// hands). Garage models get only the CarBehaviour marker: they are never driven. The fuel
// component is added disabled; the level enables it on the player's own car only.
//
// Every object of a car is on CAR_LAYER, so the walking player and the spawn points see
// cars apart from the ground.

namespace td {
class Application;
}

namespace game {

struct LevelCars {
  static constexpr int CAR_LAYER = 8;
  static constexpr const char* LIGHT_BAR_NAME = "SirenLightBar";
  static constexpr const char* NAME_CARD_NAME = "NameCard";
  // Margin of the enter-exit trigger around the body, metres on each side.
  static constexpr float ENTER_MARGIN = 1.2f;
  static constexpr float HORN_SECONDS = 1.2f;
};

// Adds the root hook (once per application) and lists the network synchronisation among
// the components local models carry disabled.
void RegisterLevelCarParts(td::Application& app);

}  // namespace game
