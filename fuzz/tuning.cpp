// SPDX-License-Identifier: MIT
// The car tuning state string, as a stored profile or another player's car hands it over:
// each input is applied to one car (three body colours, two wheel colours, glass, a plate,
// two decal slots) that first shows a known look. A string that does not read leaves that
// look exactly as it was; one that reads is written back as a string that reads again to
// the same string. The profile listing's description of a state the car reads is never
// "unreadable".

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderServices.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/Garage/CarNumber.h"
#include "game/Garage/CarPainterV2.h"
#include "game/Garage/CarTuningController.h"
#include "game/Garage/GarageRegistration.h"
#include "game/Garage/RendererHolder.h"
#include "game/Profile/TuningStateText.h"

namespace {

using Tuning = game::CarTuningController;

constexpr const char* KNOWN_LOOK = "0|PLAYER|0|0.5|[False-]";

struct Garage {
  td::Application app;
  Tuning* car = nullptr;

  Garage() {
    game::RegisterGarage(app);
    app.GetLog().SetKeepLimit(64);
    auto paint = [this] {
      return std::make_shared<td::Material>(app.GetService<td::ShaderService>().Get("Standard"), "paint");
    };
    app.GetPrefabs().Register("Car", [this, paint](td::GameObject& root) {
      root.SetName("car");
      auto* body = root.AddComponent<game::CarPainterV2>();
      auto* wheels = root.AddComponent<game::CarPainterV2>();
      auto part = [&](const char* name, game::CarPainterV2* painter) {
        td::GameObject* go = app.CreateGameObject(name, root.transform());
        go->AddComponent<td::MeshRenderer>()->SetSharedMaterials({paint()});
        if (painter) go->AddComponent<game::CarPainterRenderer>()->painter = painter;
        return go;
      };
      part("Body", body);
      part("Wheel", wheels);
      part("Glass", nullptr)->AddComponent<game::CustomizableToneRenderer>();
      td::GameObject* plate = app.CreateGameObject("Plate", root.transform());
      plate->AddComponent<game::CarNumber>()->numberText = plate->AddComponent<td::Text>();

      auto* t = root.AddComponent<Tuning>();
      t->carStateId = "car_01";
      t->saveInPrefs = false;
      for (int i = 0; i < 3; ++i) {
        Tuning::ColorState c;
        c.material = paint();
        t->colors.push_back(c);
      }
      for (int i = 0; i < 2; ++i) {
        Tuning::ColorState c;
        c.material = paint();
        t->wheelColors.push_back(c);
      }
      t->wheelsPainter = wheels;
      t->toner.material = paint();
      t->customizeColor = t->customizeWheelColor = t->customizeTone = t->customizeNumber = t->customizeDecals = true;
      t->decalTextureNames = {"_DecalTex", "_DecalTex2"};
      t->maxDecalSide = 64;  // keeps each input cheap; the limit itself is part of what is read
    });
    car = app.Instantiate("Car")->GetComponent<Tuning>();
  }
};

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "tuning state: %s\n", what);
  std::abort();
}

bool ShowsKnownLook(const Tuning& car) {
  return car.ColorIndex() == 0 && car.Number() == "PLAYER" && car.WheelColor() == 0 && car.ToneValue() == 0.5f &&
         !car.decalState.hasDecals && car.decalState.textures.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Garage* garage = new Garage();  // one car for every input, as a garage reuses its car
  Tuning& car = *garage->car;
  const std::string input(reinterpret_cast<const char*>(data), size);

  const std::string description = game::DescribeTuningState(input);
  Require(!description.empty(), "no description");

  Require(car.ApplyTuningState(KNOWN_LOOK) && ShowsKnownLook(car), "the known look does not apply");
  if (!car.ApplyTuningState(input)) {
    Require(ShowsKnownLook(car), "a string that does not read changed the look");
  } else {
    Require(description.rfind("unreadable", 0) != 0, "the car reads a state the listing calls unreadable");
    const std::string written = car.CreateTuningState();
    Require(car.ApplyTuningState(written), "the written state does not read");
    Require(car.CreateTuningState() == written, "the written state reads back differently");
  }
  garage->app.GetLog().Clear();
  return 0;
}
