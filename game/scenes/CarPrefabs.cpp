// SPDX-License-Identifier: MIT
#include "game/scenes/CarPrefabs.h"

#include "engine/core/Application.h"
#include "game/Profile/NetworkOnlyComponents.h"
#include "platform/network/NetworkService.h"

namespace game {

// GAME gives the bare prefix and the other kinds append their suffix, so "Car02" with NETWORK
// becomes "Car02_Network". The return after the switch covers a value outside the enumerators.
std::string CarModelSpec::PrefabName(CarModelKind kind) const {
  switch (kind) {
    case CarModelKind::GAME: return modelPrefix;
    case CarModelKind::GARAGE: return modelPrefix + CarPrefabs::GARAGE_SUFFIX;
    case CarModelKind::NETWORK: return modelPrefix + CarPrefabs::NETWORK_SUFFIX;
    case CarModelKind::CONVOY: return modelPrefix + CarPrefabs::CONVOY_SUFFIX;
    case CarModelKind::TRAFFIC: return modelPrefix + CarPrefabs::TRAFFIC_SUFFIX;
  }
  return modelPrefix;
}

// Built once on the first call; later calls return the same list, so references into it stay
// valid.
const std::vector<CarModelSpec>& CarPrefabs::Models() {
  // Values follow the field order of CarModelSpec: car_01 has mass 1100, wheel radius 0.30, wheel
  // base 2.45 and track 1.45. Reordering those float fields would still compile but mix up the
  // numbers.
  static const std::vector<CarModelSpec> models = {
      {"car_01", "Car01", {1.70f, 1.40f, 3.90f}, 1100, 0.30f, 2.45f, 1.45f, "Tarn/MaskedStandart(Specular setup)"},  // hatchback
      {"car_02", "Car02", {1.90f, 2.00f, 4.80f}, 1700, 0.34f, 2.90f, 1.60f, "ColorMask/Standard"},  // van
      {"car_03", "Car03", {1.80f, 1.25f, 4.30f}, 1300, 0.33f, 2.60f, 1.55f, "Standard"},  // coupe
      {"car_04", "Car04", {1.95f, 1.80f, 5.20f}, 1900, 0.38f, 3.10f, 1.65f, "Custom/CustomStandard (Specular setup)"},  // pickup
      {"car_05", "Car05", {1.85f, 1.45f, 4.80f}, 1600, 0.34f, 2.80f, 1.58f, "ColorMask/Standard (Specular setup)"},  // patrol sedan
      {"car_06", "Car06", {1.75f, 1.20f, 4.00f}, 1000, 0.32f, 2.40f, 1.50f, "Standard (Specular setup)"},  // roadster
  };
  return models;
}

void CarPrefabs::Register(td::Application& app) {
  app.GetService<NetworkOnlyComponents>().Add("CarNetworkSync");
  auto& network = app.GetService<td::net::NetworkService>();
  for (const CarModelSpec& model : Models()) {
    for (CarModelKind kind : {CarModelKind::GAME, CarModelKind::GARAGE, CarModelKind::NETWORK, CarModelKind::CONVOY,
                              CarModelKind::TRAFFIC}) {
      // The recipe runs later, when the prefab is built, so the lambda keeps its own copies of
      // model and kind.
      app.GetPrefabs().Register(model.PrefabName(kind),
                                [model, kind](td::GameObject& root) { CarRecipes::Build(root, model, kind); });
    }
    // Uses the same PrefabName call as the registration above, which keeps the two names
    // identical.
    network.RegisterNetworkedTemplate(model.PrefabName(CarModelKind::NETWORK));
  }
  // PartTuning refers to these part prefabs by name.
  CarRecipes::RegisterPartPrefabs(app);
}

}  // namespace game
