// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Application.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderServices.h"
#include "engine/render/Renderer.h"
#include "game/Garage/CarColorChanger.h"
#include "game/Garage/CarColorRule.h"
#include "game/Garage/CarPainter.h"
#include "game/Garage/CarPainterV2.h"
#include "game/Garage/CarTuningController.h"
#include "game/Garage/GarageRegistration.h"
#include "game/Garage/PaintButton.h"

namespace game {
namespace {

// Differs from GREY in each of r, g and b, so a property left at its starting grey cannot pass for
// painted.
const td::Color RED{1, 0, 0, 1};
const td::Color GREY{0.5f, 0.5f, 0.5f, 1};

// Exact comparison is enough here, because the colours are stored and read back without
// arithmetic.
bool Same(td::Color a, td::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class CarPaintersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGarage(app);
  }
  // Each call makes a new material, so two renderers share paint only when a test hands both the
  // same pointer.
  std::shared_ptr<td::Material> MaterialOf(std::string_view shader) {
    auto m = std::make_shared<td::Material>(app.GetService<td::ShaderService>().Get(shader), "paint");
    m->SetMainColor(GREY);
    return m;
  }
  td::MeshRenderer* Renderer(const char* name, std::vector<std::shared_ptr<td::Material>> materials,
                             td::Transform* parent = nullptr) {
    td::GameObject* go = app.CreateGameObject(name, parent);
    auto* r = go->AddComponent<td::MeshRenderer>();
    r->SetSharedMaterials(std::move(materials));
    return r;
  }

  td::Application app;
};

TEST_F(CarPaintersTest, TheColourRuleChoosesPropertiesByExactShaderName) {
  struct Case {
    // The name must match to the character. "Tarn/MaskedStandart(Specular setup)" is known without
    // a space before the bracket, and adding one sends it to the plain _Color case.
    const char* shader;
    std::vector<std::string_view> painted;  // besides these, nothing reads red
  } cases[] = {
      {"Tarn/MaskedStandart(Specular setup)", {"_MaskColor"}},
      {"Custom/CustomStandard (Specular setup)", {"_MaskColor"}},
      {"ColorMask/Standard", {"_RedColor", "_GreenColor", "_BlueColor", "_AlphaColor"}},
      {"ColorMask/Standard (Specular setup)", {"_RedColor", "_GreenColor", "_BlueColor", "_AlphaColor"}},
      {"ColorMask/Standard  (Specular setup)", {"_Color"}},  // one space too many
      {"Tarn/MaskedStandart (Specular setup)", {"_Color"}},
      {"colormask/standard", {"_Color"}},
      {"Standard", {"_Color"}},
  };
  const std::string_view all[] = {"_Color", "_MaskColor", "_RedColor", "_GreenColor", "_BlueColor", "_AlphaColor"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader);
    // A new material for each shader keeps red from an earlier case out of this one.
    auto m = MaterialOf(c.shader);
    CarColorRule::Apply(*m, RED);
    for (std::string_view property : all) {
      const bool painted = std::ranges::find(c.painted, property) != c.painted.end();
      // Checks both directions at once: listed properties must be red and the others must not be.
      EXPECT_EQ(Same(m->GetColor(property), RED), painted) << property;
    }
  }
  // With no shader there is no name to match, and the rule falls back to the main colour.
  td::Material shaderless;
  CarColorRule::Apply(shaderless, RED);
  EXPECT_TRUE(Same(shaderless.GetMainColor(), RED));
}

TEST_F(CarPaintersTest, CarPainterWithoutCloneChangesTheSharedMaterialAndWithCloneOnlyItsOwn) {
  for (bool useClone : {false, true}) {
    SCOPED_TRACE(useClone ? "useClone" : "shared");
    // Made anew for each round, because the shared round turns it red.
    auto body = MaterialOf("Standard");
    td::MeshRenderer* painted = Renderer("painted", {MaterialOf("Glass"), body});
    // Holds the same material as slot 1 of the painted renderer, so its colour tells whether the
    // shared material was changed or a copy.
    td::MeshRenderer* other = Renderer("other", {body});
    auto* painter = app.CreateGameObject("painter")->AddComponent<CarPainter>();
    painter->useClone = useClone;
    // Slot 0 holds the glass, which must keep its grey; this shows that painting goes by index and
    // not over the whole list.
    painter->materialIndex = 1;
    painter->renderers = {painted, td::Ref<td::Renderer>()};  // a missing renderer is skipped

    painter->SetColor(RED);
    EXPECT_TRUE(Same(painted->GetSharedMaterialAt(1)->GetMainColor(), RED));
    EXPECT_EQ(Same(other->GetSharedMaterial()->GetMainColor(), RED), !useClone);
    EXPECT_FALSE(Same(painted->GetSharedMaterialAt(0)->GetMainColor(), RED));

    // A colour entry: with useClone the template stays as it is.
    auto entry = MaterialOf("ColorMask/Standard");
    // This overload also puts the entry's material into the slot. The entry's shader is a
    // ColorMask one, so the colour is read from _RedColor and not from the main colour.
    painter->SetColor(entry, td::Color(0, 0, 1, 1));
    EXPECT_TRUE(Same(painted->GetSharedMaterialAt(1)->GetColor("_RedColor"), td::Color(0, 0, 1, 1)));
    EXPECT_EQ(Same(entry->GetColor("_RedColor"), td::Color(0, 0, 1, 1)), !useClone);
  }
}

TEST_F(CarPaintersTest, CarPainterV2PaintsItsOwnPaintRenderersAndSkipsBadIndexes) {
  auto shared = MaterialOf("Tarn/MaskedStandart(Specular setup)");
  // Built as a prefab, so the painter wakes once the whole car exists.
  app.GetPrefabs().Register("Car", [&](td::GameObject& car) {
    auto* painter = car.AddComponent<CarPainterV2>();
    Renderer("body", {shared}, car.transform())->gameObject()->AddComponent<CarPainterRenderer>()->painter = painter;
    auto* bad = Renderer("broken", {MaterialOf("Standard")}, car.transform())->gameObject()->AddComponent<CarPainterRenderer>();
    bad->painter = painter;
    bad->materialIndex = 3;  // outside its one material
    // Has the component but no painter assigned, so the car's painter does not gather it.
    Renderer("foreign", {MaterialOf("Standard")}, car.transform())->gameObject()->AddComponent<CarPainterRenderer>();
  });
  td::GameObject* car = app.Instantiate("Car");
  auto* painter = car->GetComponent<CarPainterV2>();
  auto* body = car->transform()->Find("body")->gameObject()->GetComponent<td::MeshRenderer>();
  auto* bad = car->transform()->Find("broken")->gameObject()->GetComponent<CarPainterRenderer>();
  auto* foreign = car->transform()->Find("foreign")->gameObject()->GetComponent<td::MeshRenderer>();
  // "body" and "broken" count. A bad index does not keep a renderer off the list; it leaves it
  // without a paint material, and SetColor passes over it.
  ASSERT_EQ(painter->renderers().size(), 2u);

  painter->SetColor(RED);
  EXPECT_TRUE(Same(body->GetMaterial()->GetColor("_MaskColor"), RED));
  EXPECT_FALSE(Same(shared->GetColor("_MaskColor"), RED));  // the instance, not the shared one
  EXPECT_FALSE(Same(foreign->GetSharedMaterial()->GetMainColor(), RED));
  EXPECT_EQ(bad->paintMaterial(), nullptr);

  // An entry: a fresh copy of its material gets the colour; the template does not.
  auto entry = MaterialOf("ColorMask/Standard");
  // A value other than colour, to show that the entry's whole material reaches the body and not
  // just the new colour.
  entry->SetFloat("_Glossiness", 0.8f);
  painter->SetColor(entry, td::Color(0, 1, 0, 1));
  EXPECT_TRUE(Same(body->GetMaterial()->GetColor("_AlphaColor"), td::Color(0, 1, 0, 1)));
  EXPECT_FLOAT_EQ(body->GetMaterial()->GetFloat("_Glossiness"), 0.8f);
  EXPECT_FALSE(Same(entry->GetColor("_AlphaColor"), td::Color(0, 1, 0, 1)));

  // Gathered once per enable: a later paint renderer waits for the next one.
  Renderer("late", {MaterialOf("Standard")}, car->transform())
      ->gameObject()->AddComponent<CarPainterRenderer>()->painter = painter;
  EXPECT_EQ(painter->renderers().size(), 2u);
  // Gathering happens on enable, so switching the painter off and on picks up "late" and the count
  // goes from 2 to 3.
  painter->SetEnabled(false);
  painter->SetEnabled(true);
  EXPECT_EQ(painter->renderers().size(), 3u);
}

TEST_F(CarPaintersTest, CarColorRandomizerGivesEachChangerItsOwnPick) {
  // None of these is the starting grey, so a part that was not painted fails the search below.
  const std::vector<td::Color> colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  std::set<int> pairsSeen;
  app.GetPrefabs().Register("Car", [&](td::GameObject& car) {
    car.AddComponent<CarColorRandomizer>()->randomColors = colors;
    for (const char* name : {"left", "right"})
      Renderer(name, {MaterialOf("Standard")}, car.transform())->gameObject()->AddComponent<CarColorChanger>();
  });
  for (int trial = 0; trial < 40; ++trial) {
    td::GameObject* car = app.Instantiate("Car");
    std::vector<td::MeshRenderer*> parts;
    for (const char* name : {"left", "right"})
      parts.push_back(car->transform()->Find(name)->gameObject()->GetComponent<td::MeshRenderer>());
    int picks[2];
    for (int i = 0; i < 2; ++i) {
      auto it = std::ranges::find_if(colors, [&](td::Color c) { return Same(parts[i]->GetMaterial()->GetMainColor(), c); });
      // Stops here when no colour matches; otherwise the pick would be 4, outside the list, and
      // would spoil the pair code.
      ASSERT_NE(it, colors.end());
      picks[i] = static_cast<int>(it - colors.begin());
    }
    // Packs both picks into one number: left 2 and right 1 give 2 * 4 + 1 = 9, which p / 4 and p %
    // 4 split into 2 and 1 again. Matching pairs are 0, 5, 10 and 15.
    pairsSeen.insert(picks[0] * 4 + picks[1]);
  }
  // Independent picks: the two parts of one car do not always match.
  EXPECT_TRUE(std::ranges::any_of(pairsSeen, [](int p) { return p / 4 != p % 4; }));

  // An empty list leaves the colours; a changer without a renderer ignores colours.
  app.GetPrefabs().Register("Plain", [&](td::GameObject& car) {
    car.AddComponent<CarColorRandomizer>();
    Renderer("part", {MaterialOf("Standard")}, car.transform())->gameObject()->AddComponent<CarColorChanger>();
  });
  auto* part = app.Instantiate("Plain")->transform()->Find("part")->gameObject()->GetComponent<td::MeshRenderer>();
  EXPECT_TRUE(Same(part->GetSharedMaterial()->GetMainColor(), GREY));
  // Nothing to compare here: the call passes by returning without a crash.
  app.CreateGameObject("bare")->AddComponent<CarColorChanger>()->SetColor(RED);
}

TEST_F(CarPaintersTest, PaintButtonRecoloursMaskRenderersAndTheCarsThatHaveTheIndex) {
  // Tuning components reached by name; one with two colours ignores index 2.
  std::vector<CarTuningController*> cars;
  for (int colors : {5, 2, 3}) {
    td::GameObject* car = app.CreateGameObject("car");
    // Kept inactive while the fields are set, so that enabling the component already sees its
    // colours and saveInPrefs off.
    car->SetActive(false);
    auto* tuning = car->AddComponent<CarTuningController>();
    tuning->saveInPrefs = false;
    tuning->colors.resize(static_cast<size_t>(colors));
    car->SetActive(true);
    cars.push_back(tuning);
  }
  td::MeshRenderer* mask = Renderer("mask", {MaterialOf("Standard")});
  mask->gameObject()->AddComponent<PaintRenderer>();
  auto* button = app.CreateGameObject("button")->AddComponent<PaintButton>();
  button->color = RED;
  button->index = 2;

  button->DoPaint();
  // The mask's shader is "Standard", for which the colour rule would choose _Color. The button
  // writes _MaskColor whatever the shader.
  EXPECT_TRUE(Same(mask->GetMaterial()->GetColor("_MaskColor"), RED));
  EXPECT_EQ(cars[0]->ColorIndex(), 2);
  // The index stays where it was, at 0, instead of being clamped to the last colour.
  EXPECT_EQ(cars[1]->ColorIndex(), 0);  // two colours: index 2 is not among them
  EXPECT_EQ(cars[2]->ColorIndex(), 2);
}

}  // namespace
}  // namespace game
