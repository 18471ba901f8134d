// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>

#include "engine/core/Application.h"
#include "engine/log/Log.h"
#include "engine/render/RenderServices.h"
#include "engine/render/Renderer.h"
#include "engine/text/Base64.h"
#include "engine/ui/Text.h"
#include "game/Garage/CarNumber.h"
#include "game/Garage/CarPainterV2.h"
#include "game/Garage/CarTuningController.h"
#include "game/Garage/GarageRegistration.h"
#include "game/Garage/RendererHolder.h"
#include "game/Garage/TextureSerializer.h"
#include "game/Profile/PlayerInfo.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {
namespace {

using Tuning = CarTuningController;
using Lock = Tuning::LockType;

// A 1 x 1 opaque red RGBA PNG, written by hand (not by our encoder).
constexpr const char* RED_PIXEL_PNG =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP4z8DwHwAFAAH/VscvDQAAAABJRU5ErkJggg==";
// Headers that must be refused before pixels are allocated.
constexpr const char* HUGE_PNG =  // 4096 x 4096
    "iVBORw0KGgoAAAANSUhEUgAAEAAAABAACAYAAADyoyQXAAAAC0lEQVR4nGNggAEAAAoAAX+AdF4AAAAASUVORK5CYII=";
constexpr const char* ZERO_WIDTH_PNG =
    "iVBORw0KGgoAAAANSUhEUgAAAAAAAAABCAYAAADw16+3AAAADUlEQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg==";
constexpr const char* WIDE_PNG =  // 65537 wide: its low 16 bits read 1
    "iVBORw0KGgoAAAANSUhEUgABAAEAAAABCAYAAACEsIjmAAAADUlEQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg==";

td::Color Rgb(float r, float g, float b) { return {r, g, b, 1}; }

// An entry with no lock settings given, for tests that care about material and colour alone.
Tuning::ColorState Colour(std::shared_ptr<td::Material> material, td::Color color) {
  Tuning::ColorState c;
  c.material = std::move(material);
  c.color = color;
  return c;
}

// Builds a colour by its lock alone. lockHours matters to ByTime, counted from the first launch;
// unlockedMinutes and lastRewardTime matter to Timed, counted from the last reward.
Tuning::ColorState Locked(Lock lock, float lockHours = 0, float unlockedMinutes = 1, int64_t lastRewardTime = 0) {
  Tuning::ColorState c;
  c.lockType = lock;
  c.lockHours = lockHours;
  c.unlockedMinutes = unlockedMinutes;
  c.lastRewardTime = lastRewardTime;
  return c;
}

class CarTuningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGarage(app);
    glass = std::make_shared<td::Material>(app.GetService<td::ShaderService>().Get("Standard"), "glass");
    // The tint is written to the alpha of the glass colour, so the tests read the tone back from
    // that channel.
    glass->SetMainColor({0.2f, 0.3f, 0.4f, 1});
  }

  std::shared_ptr<td::Material> Paint() {
    return std::make_shared<td::Material>(app.GetService<td::ShaderService>().Get("Standard"), "paint");
  }

  // A car with three body colours, `wheelColours` wheel colours, glass, a plate and both
  // painters; `setup` runs before the car is enabled.
  Tuning* Car(std::function<void(Tuning&)> setup = {}, int wheelColours = 2) {
    // A counter gives each call its own prefab name, "Car1", "Car2" and so on, so a test can build
    // several cars with different setups.
    std::string prefab = "Car" + std::to_string(++cars);
    // Captures by value, so the stored builder keeps its own copy of setup and wheelColours and
    // does not depend on this call's locals.
    app.GetPrefabs().Register(prefab, [=, this](td::GameObject& car) {
      // The tuning log lines begin with the object's name, and the tests search for "car : ", so
      // the name must not vary with the prefab.
      car.SetName("car");
      auto* body = car.AddComponent<CarPainterV2>();
      auto* wheels = car.AddComponent<CarPainterV2>();
      auto part = [&](const char* name, CarPainterV2* painter) {
        td::GameObject* go = app.CreateGameObject(name, car.transform());
        go->AddComponent<td::MeshRenderer>()->SetSharedMaterials({Paint()});
        // A null painter leaves the part out of both painters. The glass is built this way, since
        // the toner colours it.
        if (painter) go->AddComponent<CarPainterRenderer>()->painter = painter;
        return go;
      };
      part("Body", body);
      part("Wheel", wheels);
      part("Glass", nullptr)->AddComponent<CustomizableToneRenderer>();
      td::GameObject* plate = app.CreateGameObject("Plate", car.transform());
      plate->AddComponent<CarNumber>()->numberText = plate->AddComponent<td::Text>();

      auto* t = car.AddComponent<Tuning>();
      // Cars in these tests share this id and so one stored string: what one car applies, the next
      // one loads when it is enabled.
      t->carStateId = "car_01";
      // Pure red, green and blue let a test tell the index from one channel: colour 1 is the one
      // with g = 1.
      for (td::Color c : {Rgb(1, 0, 0), Rgb(0, 1, 0), Rgb(0, 0, 1)}) t->colors.push_back(Colour(Paint(), c));
      for (int i = 0; i < wheelColours; ++i) t->wheelColors.push_back(Colour(Paint(), Rgb(0.1f * i, 0, 0)));
      t->wheelsPainter = wheels;
      t->toner.material = glass;
      t->customizeColor = t->customizeWheelColor = t->customizeTone = t->customizeNumber = t->customizeDecals = true;
      // The number of names is also the limit on decal textures in a state string, so a default
      // car takes one at most.
      t->decalTextureNames = {"_DecalTex"};
      // Runs last so that a test can override any default above, yet still before the instance is
      // enabled and loads its look.
      if (setup) setup(*t);
    });
    td::GameObject* car = app.Instantiate(prefab);
    // These pointers follow the latest car. After a second call to Car they no longer refer to the
    // first one's parts.
    bodyRenderer = car->transform()->Find("Body")->gameObject()->GetComponent<td::MeshRenderer>();
    glassRenderer = car->transform()->Find("Glass")->gameObject()->GetComponent<td::MeshRenderer>();
    plateText = car->transform()->Find("Plate")->gameObject()->GetComponent<td::Text>();
    return car->GetComponent<Tuning>();
  }

  td::Application app;
  std::shared_ptr<td::Material> glass;
  td::MeshRenderer* bodyRenderer = nullptr;
  td::MeshRenderer* glassRenderer = nullptr;
  td::Text* plateText = nullptr;
  int cars = 0;
};

TEST_F(CarTuningTest, StringsApplyFieldByFieldAndMalformedOnesResetToTheLastAppliedLook) {
  // A body colour outside the list is tolerated and the current one stays, while a wheel colour
  // outside its list makes the whole string malformed. A finite tint is clamped to 0..1, so 1.7
  // gives 1 and -3 gives 0. "0,25" reads as 0.25, but "1,000.5" is refused.
  struct Case {
    const char* input;
    bool ok;
    int color;
    const char* plate;
    int wheel;
    float tint;
  } cases[] = {
      {"2|A123BC|0|0.35|[False-]", true, 2, "A123BC", 0, 0.35f},
      {"7|X|0|0.5|[False-]", true, 0, "X", 0, 0.5f},  // colour outside the list stays
      {"1|X|0|1.7|[False-]", true, 1, "X", 0, 1},
      {"1|X|0|-3|[False-]", true, 1, "X", 0, 0},
      {" +1 |X| 1 |0,25|[maybe-abc]|extra", true, 1, "X", 1, 0.25f},  // comma device; ignored tail
      {"1|X|0|0.5|[false-]", true, 1, "X", 0, 0.5f},
      // Failures: the options go back to the last applied look (0|PLAYER|0|0.5).
      {"1|X|9|0.5|[False-]", false, 0, "PLAYER", 0, 0.5f},
      {"1|X|-1|0.5|[False-]", false, 0, "PLAYER", 0, 0.5f},
      {"1|X|0", false, 0, "PLAYER", 0, 0.5f},
      {"1|X|0|0.5|[True-]", false, 0, "PLAYER", 0, 0.5f},
      {"1|X|0|0.5|[True]", false, 0, "PLAYER", 0, 0.5f},  // would be written back as "[True-]"
      {"1|X|0|0.5|[True-!!!!]", false, 0, "PLAYER", 0, 0.5f},
      {"1|X|0|NaN|[False-]", false, 0, "PLAYER", 0, 0.5f},
      {"1|X|0|Infinity|[False-]", false, 0, "PLAYER", 0, 0.5f},
      {"1|X|0|1,000.5|[False-]", false, 0, "PLAYER", 0, 0.5f},
      {"x|X|0|0.5|[False-]", false, 0, "PLAYER", 0, 0.5f},
      {"", false, 0, "PLAYER", 0, 0.5f},
  };
  Tuning* car = Car();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // Sets a known look before each case. It clears what the last case left and is the look that a
    // malformed string must fall back to.
    ASSERT_TRUE(car->ApplyTuningState("0|PLAYER|0|0.5|[False-]"));
    EXPECT_EQ(car->ApplyTuningState(c.input), c.ok);
    EXPECT_EQ(car->ColorIndex(), c.color);
    EXPECT_EQ(car->Number(), c.plate);
    // The stored number and the visible plate text have to change together, on success and on
    // reset.
    EXPECT_EQ(plateText->text, c.plate);
    EXPECT_EQ(car->WheelColor(), c.wheel);
    EXPECT_FLOAT_EQ(car->ToneValue(), c.tint);
    EXPECT_FLOAT_EQ(glassRenderer->GetMaterial()->GetMainColor().a, c.tint);
    EXPECT_TRUE(app.GetLog().Contains(std::string("Applying tuning state to car. State ") + c.input));
    // The input is part of the searched text because the log still holds lines from earlier cases.
    EXPECT_EQ(app.GetLog().Contains(std::string("car : Cannot deserrialize tuning state ") + c.input), !c.ok);
    // Both outcomes leave the shown look equal to the applied one, so no option but the clearance
    // may count as changed.
    for (auto option : car->GetChanges()) EXPECT_EQ(option, Tuning::TuningOptions::CLIRRENS);  // never loaded
  }
  EXPECT_EQ(bodyRenderer->GetMaterial()->GetMainColor().b, 0);  // painted red by the last reset
}

TEST_F(CarTuningTest, NoStoredStringShowsTheDefaultLookAndAStoredOneIsLoadedWhenEnabled) {
  Tuning* fresh = Car([](Tuning& t) { t.defaultColor = 2; t.defaultNumber = "NEW"; });
  EXPECT_EQ(fresh->ColorIndex(), 2);
  EXPECT_EQ(fresh->Number(), "NEW");
  EXPECT_FLOAT_EQ(fresh->ToneValue(), 0.5f);
  EXPECT_TRUE(app.GetLog().Contains("Cannot deserrialize tuning state"));
  // A new player's first run is no fault: the line is news, a malformed stored state a warning.
  auto levelOf = [&](const std::string& text) {
    for (const td::LogEntry& e : app.GetLog().Entries())
      if (e.message.find(text) != std::string::npos) return e.level;
    return td::LogLevel::Debug;
  };
  // The two spaces are meant: the empty state string stands between them.
  EXPECT_EQ(levelOf("car : Cannot deserrialize tuning state  (body colour is not an integer)"), td::LogLevel::Info);
  fresh->ApplyTuningState("x|PLATE|0|0.5|[False-]");
  EXPECT_EQ(levelOf("car : Cannot deserrialize tuning state x|PLATE"), td::LogLevel::Warning);

  // Pins the key under which looks are stored. If the tag were computed differently, strings saved
  // earlier would no longer be found.
  EXPECT_EQ(Tuning::TuningPrefsTagOf("car_01"), "-1246706675");
  // Must be stored before the car is built, because the string is read when the component is
  // enabled.
  ASSERT_TRUE(PlayerPrefs::SetString("-1246706675", "1|LOADED|1|0.75|[False-]"));
  Tuning* loaded = Car();
  EXPECT_EQ(loaded->ColorIndex(), 1);
  EXPECT_EQ(loaded->Number(), "LOADED");
  EXPECT_EQ(loaded->WheelColor(), 1);
  EXPECT_FLOAT_EQ(loaded->ToneValue(), 0.75f);
  EXPECT_EQ(bodyRenderer->GetMaterial()->GetMainColor().g, 1);

  // Previews are changes until applied or reset; Reset goes back to the loaded look.
  loaded->SetCarColor(2);
  loaded->SetNumber("B");
  loaded->SetTone(0.1f);
  loaded->SetSpoiler(3);
  using O = Tuning::TuningOptions;
  // Comparing vectors checks the order as well as the content. The wheel colour was not touched,
  // so it is absent.
  EXPECT_EQ(loaded->GetChanges(), (std::vector<O>{O::SPOILER, O::PAINT, O::NUMBER, O::CLIRRENS, O::TONE}));
  loaded->Reset();
  EXPECT_EQ(loaded->ColorIndex(), 1);
  EXPECT_EQ(loaded->Number(), "LOADED");
  // Spoilers are not customisable here, and the clearance is never loaded.
  EXPECT_EQ(loaded->GetChanges(), (std::vector<O>{O::SPOILER, O::CLIRRENS}));

  // Apply stores what is shown; saveInPrefs off stores nothing.
  loaded->SetCarColor(0);
  loaded->Apply();
  EXPECT_EQ(PlayerPrefs::GetString("-1246706675"), "0|LOADED|1|0.75|[False-]");
  loaded->saveInPrefs = false;
  loaded->SetCarColor(2);
  loaded->Apply();
  // The last Apply showed colour 2, but the stored string still begins with 0, so nothing was
  // written.
  EXPECT_EQ(PlayerPrefs::GetString("-1246706675"), "0|LOADED|1|0.75|[False-]");
}

TEST_F(CarTuningTest, WrittenStringsReadBackTheSameOnAnyLocale) {
  Tuning* car = Car();
  ASSERT_TRUE(car->ApplyTuningState("2|A123BC|0|0.35|[False-]"));
  EXPECT_EQ(car->CreateTuningState(), "2|A123BC|0|0.35|[False-]");

  // A third has no exact decimal form. It is written with seven digits, and the end of the test
  // checks that this text survives being read and written again.
  car->SetTone(1.0f / 3.0f);
  car->SetNumber("A|B||C");  // "|" would split the string
  EXPECT_EQ(car->Number(), "ABC");
  EXPECT_EQ(plateText->text, "ABC");
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string that the pointer
  // refers to.
  std::string saved = previous ? previous : "C";
  // Tries German, then French, both of which write a decimal comma. With neither installed the
  // same checks run under the current locale and a note is printed.
  bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
  std::string written = car->CreateTuningState();
  // The locale belongs to the whole process, so it is put back before any check can end the test
  // early.
  std::setlocale(LC_ALL, saved.c_str());
  if (!comma) std::cout << "note: no comma locale installed; wrote under " << saved << "\n";
  EXPECT_EQ(written, "2|ABC|0|0.3333333|[False-]");
  // Returns to the applied tone of 0.35 first, so the values compared afterwards must have come
  // from the string.
  car->Reset();
  ASSERT_TRUE(car->ApplyTuningState(written));
  EXPECT_EQ(car->CreateTuningState(), written);
}

TEST_F(CarTuningTest, DirectWheelColourOutsideTheListChangesNothingAndIsNotWrittenBack) {
  Tuning* car = Car();
  ASSERT_TRUE(car->ApplyTuningState("0|P|1|0.5|[False-]"));
  // Unlike index 9 inside a state string, a direct call with a bad index does not reset the look.
  // It logs the index and keeps wheel colour 1.
  car->SetWheelColor(5);
  EXPECT_EQ(car->WheelColor(), 1);
  EXPECT_TRUE(app.GetLog().Contains("SetWheelColor: wheel colour 5 is outside the 2 wheel colours"));
  EXPECT_EQ(car->CreateTuningState(), "0|P|1|0.5|[False-]");

  // No glass material or wheels painter: every string is malformed; Reset still works.
  Tuning* bare = Car([](Tuning& t) { t.toner.material = nullptr; });
  EXPECT_FALSE(bare->ApplyTuningState("0|P|1|0.5|[False-]"));
  bare->Reset();
}

TEST_F(CarTuningTest, TexturesTravelAsBase64PngAndOutsideDecalsAreBounded) {
  TextureDecodeResult red = TextureSerializer::Base64ToTexture2D(RED_PIXEL_PNG);
  ASSERT_TRUE(red) << red.error;
  EXPECT_EQ(red.texture->Width(), 1);
  EXPECT_EQ(red.texture->GetPixel32(0, 0).r, 255);
  EXPECT_EQ(red.texture->GetPixel32(0, 0).g, 0);
  EXPECT_EQ(red.texture->GetPixel32(0, 0).a, 255);
  // Format, mip chain and filter are set by the decoder, so a texture from a string has the same
  // settings whatever was encoded.
  EXPECT_EQ(red.texture->Format(), td::TextureFormat::ARGB32);
  EXPECT_FALSE(red.texture->HasMipChain());
  EXPECT_EQ(red.texture->filterMode, td::FilterMode::POINT);
  // Sends the texture through the game's own encoder and back, whereas the first decode used a PNG
  // made elsewhere.
  TextureDecodeResult back = TextureSerializer::Base64ToTexture2D(TextureSerializer::Texture2DToBase64(*red.texture));
  ASSERT_TRUE(back);
  EXPECT_EQ(back.texture->GetPixels32()[0].r, 255);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(td::Base64Decode(WIDE_PNG, bytes));
  int w = 0, h = 0;
  ASSERT_TRUE(TextureSerializer::GetImageSize(bytes, w, h));
  EXPECT_EQ(w, 1);  // the low 16 bits only
  // In a PNG the width starts at byte 16, after the 8-byte signature and the header chunk's length
  // and type. 65537 is 65536 + 1, so its low 16 bits give 1.
  EXPECT_EQ(TextureSerializer::ReadInt(bytes, 16), 1);

  std::string badCrc = RED_PIXEL_PNG;
  // Swaps one character for another valid one, so the text is still Base64 and the failure comes
  // from loading. Character 40 begins the group for byte 30, inside the header checksum at bytes
  // 29 to 32.
  badCrc[40] = badCrc[40] == 'A' ? 'B' : 'A';
  // The wide image is refused for its size although GetImageSize reports a width of 1, so the
  // limit has to be checked against the full width.
  struct Bad {
    std::string text;
    const char* why;
  } bad[] = {
      {HUGE_PNG, "larger than 2048"},  {WIDE_PNG, "larger than 2048"}, {ZERO_WIDTH_PNG, "zero side"},
      {"AAAA", "too short"},           {"not base64!", "not Base64"},  {badCrc, "does not load"},
  };
  for (const Bad& b : bad) {
    TextureDecodeResult r = TextureSerializer::Base64ToTexture2D(b.text);
    EXPECT_FALSE(r) << b.text;
    // The reason is compared too, so an input turned away by a different check than the intended
    // one fails the test.
    EXPECT_NE(r.error.find(b.why), std::string::npos) << r.error;
  }
}

TEST_F(CarTuningTest, DecalStatesCarrySeveralTexturesAndAFailedOneLeavesTheOldDecals) {
  Tuning* car = Car([](Tuning& t) { t.decalTextureNames = {"_DecalTex", "_MainTex"}; });
  // The two textures differ in both sides, 3 x 2 and 1 x 4, so a swapped order would show.
  auto a = std::make_shared<td::Texture2D>(3, 2, td::TextureFormat::RGBA32, false);
  auto b = std::make_shared<td::Texture2D>(1, 4, td::TextureFormat::RGBA32, false);
  // Four different channel values reveal channels that change places on the way through the PNG.
  a->SetPixel32(2, 1, {1, 2, 3, 4});
  car->decalState = {true, {a, b}};
  std::string decals = car->decalState.serialize();
  EXPECT_EQ(decals.substr(0, 6), "[True-");
  // "_" joins the textures, so two of them need one. The standard Base64 alphabet does not contain
  // it, so it cannot occur inside a texture.
  EXPECT_EQ(std::ranges::count(decals, '_'), 1);

  ASSERT_TRUE(car->ApplyTuningState("0|P|0|0.5|" + decals));
  ASSERT_EQ(car->decalState.textures.size(), 2u);
  EXPECT_EQ(car->decalState.textures[0]->GetPixel32(2, 1).b, 3);
  EXPECT_EQ(car->decalState.textures[1]->Height(), 4);
  auto shown = bodyRenderer->GetSharedMaterial()->GetTexture("_MainTex");
  // Textures go to the property names by position, so the second one lands in _MainTex.
  EXPECT_EQ(shown, car->decalState.textures[1]);
  // Encoding the decoded textures again must give the same text to the last character.
  EXPECT_EQ(car->CreateTuningState(), "0|P|0|0.5|" + decals);

  // Fewer textures than names: only the entries it has. More: malformed.
  ASSERT_TRUE(car->ApplyTuningState(std::string("0|P|0|0.5|[True-") + RED_PIXEL_PNG + "]"));
  EXPECT_EQ(bodyRenderer->GetSharedMaterial()->GetTexture("_DecalTex"), car->decalState.textures[0]);
  // Copies the pointers, so the comparison below proves that the very same textures stay after a
  // refusal, not equal ones decoded again.
  auto kept = car->decalState.textures;
  // Three textures against the two property names of this car, one too many.
  std::string three = std::string("0|P|0|0.5|[True-") + RED_PIXEL_PNG + "_" + RED_PIXEL_PNG + "_" + RED_PIXEL_PNG + "]";
  EXPECT_FALSE(car->ApplyTuningState(three));
  EXPECT_FALSE(car->ApplyTuningState(std::string("0|P|0|0.5|[True-") + HUGE_PNG + "]"));
  EXPECT_EQ(car->decalState.textures, kept);

  car->ClearDecals();
  EXPECT_FALSE(car->decalState.hasDecals);
  // Clearing also stores the look at once, without a separate Apply, and keeps the other fields of
  // the applied string.
  EXPECT_EQ(PlayerPrefs::GetString(car->PrefsTag()), "0|P|0|0.5|[False-]");
}

// Separators in outside text are counted before anything is split: megabytes of "_" in a
// decal block (or of "|" and "-" around it) used to become a million pieces, 0.75 s and
// 370 MB, before the texture count refused it.
TEST_F(CarTuningTest, FloodsOfSeparatorsAreRefusedWithoutSplittingThem) {
  Tuning* car = Car();
  // 1 << 22 is 4194304 separators, which would make 4194305 pieces, the count that the log line
  // names.
  const std::string flood(1 << 22, '_');
  const struct {
    std::string state;
    bool reads;
  } cases[] = {
      {"0|P|0|0.5|[True-" + flood + "]", false},
      {"0|P|0|0.5|[False-]" + std::string(1 << 22, '|'), true},   // pieces after the fifth are ignored
      {"0|P|0|0.5|[False-" + std::string(1 << 22, '-') + "]", true},  // so is what follows the decals
  };
  // What they cost is held by bench_HostileDecals.
  for (const auto& c : cases) EXPECT_EQ(car->ApplyTuningState(c.state), c.reads) << c.state.substr(0, 24);
  EXPECT_TRUE(app.GetLog().Contains("decal state has 4194305 textures, more than the 1 decal properties"));
}

// A stored string is held to the bound the network holds other players' states to: a longer
// one shows the default look and stays stored, untouched, for a later version to read.
TEST_F(CarTuningTest, AStoredStringLongerThanTheBoundShowsTheDefaultLookAndStaysStored) {
  // The length is 2 + 100 + 16 = 118 characters: "1|", the plate, then "|1|0.75|[False-]".
  const std::string longPlate = "1|" + std::string(100, 'x') + "|1|0.75|[False-]";
  ASSERT_TRUE(PlayerPrefs::SetString("-1246706675", longPlate));
  Tuning* bounded = Car([](Tuning& t) {
    t.maxTuningStateLength = 100;
    t.defaultNumber = "NEW";
  });
  EXPECT_EQ(bounded->Number(), "NEW");
  EXPECT_EQ(bounded->ColorIndex(), 0);
  EXPECT_TRUE(app.GetLog().Contains("car : Cannot deserrialize tuning state of 118 characters, longer than 100"));
  // The length is checked before applying starts, so the line that would repeat the whole string
  // is not logged.
  EXPECT_FALSE(app.GetLog().Contains("Applying tuning state to car. State 1|xxx"));
  EXPECT_EQ(PlayerPrefs::GetString("-1246706675"), longPlate);

  // A bound equal to the length still loads the string, so the limit is inclusive.
  Tuning* within = Car([](Tuning& t) { t.maxTuningStateLength = 118; });
  EXPECT_EQ(within->ColorIndex(), 1);
}

TEST_F(CarTuningTest, ColourLocksOpenAtTheirDeadlineTicks) {
  // Locks are looked up for the current car, so it and the first launch date are set before any
  // deadline is asked for.
  ASSERT_TRUE(PlayerInfo::SetCurrentCar("car_01"));
  const int64_t launch = 638000000000000000;
  ASSERT_TRUE(PlayerInfo::SetFirstLaunchDate(launch));
  Tuning::ColorState byTime = Locked(Lock::ByTime, 24);
  Tuning::ColorState timed = Locked(Lock::Timed, 0, 1, launch);
  // A tick is 100 ns, ten million to the second: 24 h is 86400 s or 864000000000 ticks, and the 1
  // minute below is 600000000.
  EXPECT_EQ(byTime.OpensAfterTicks(), launch + 864000000000);
  EXPECT_EQ(timed.OpenUntilTicks(), launch + 600000000);
  // Both limits are strict. ByTime opens one tick after its deadline and Timed closes on it, so at
  // the exact tick both are shut.
  struct Case {
    const Tuning::ColorState* state;
    int64_t now;
    bool open;
  } cases[] = {
      {&byTime, launch + 864000000000 - 1, false}, {&byTime, launch + 864000000000, false},
      {&byTime, launch + 864000000000 + 1, true},  {&timed, launch + 600000000 - 1, true},
      {&timed, launch + 600000000, false},         {&timed, launch + 600000000 + 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.state->IsAvailableAt(c.now), c.open) << c.now - launch;
  EXPECT_TRUE(Locked(Lock::None).IsAvailableAt(0));
  EXPECT_FALSE(Locked(Lock::Money).IsAvailableAt(launch));
  EXPECT_TRUE(Locked(static_cast<Lock>(4)).IsAvailableAt(0));

  // A watched video for wheel colour 1 opens body colour 1 too on the next Init.
  Tuning::ColorState wheel = Locked(Lock::ByAd), body = Locked(Lock::ByAd);
  wheel.Init(1);
  body.Init(1);
  // Shows that Init alone does not open the colour, so what opens it later is the reward stored by
  // the wheel.
  EXPECT_FALSE(body.IsAvailableAt(0));
  wheel.MakeAvailable();
  EXPECT_TRUE(wheel.IsAvailableAt(0));
  body.Init(1);
  EXPECT_TRUE(body.IsAvailableAt(0));

  // Sets the clock by hand so that the recorded reward time can be checked to the tick.
  app.GetClock().SetTicks(launch + 5);
  Tuning::ColorState opened = Locked(Lock::Timed);
  // The index given to Init is part of the key: the reward is stored for this car under colour 2.
  opened.Init(2);
  opened.MakeAvailable();
  EXPECT_EQ(PlayerInfo::GetLastTimedRewardTime("car_01", 2), launch + 5);
  // The clock still stands at the reward time, well inside the one minute for which the colour
  // stays open.
  EXPECT_TRUE(opened.IsAvailable());
}

TEST_F(CarTuningTest, RandomizeStaysWithinTheOptions) {
  Tuning* car = Car([](Tuning& t) {
    t.customizeClirrens = t.customizeSpoiler = true;
    t.customSpoilers.resize(2);
    t.defaultNumber = "RND";
  });
  // Set to something else first, so that finding "RND" proves Randomize puts the default number
  // back.
  car->SetNumber("OTHER");
  // Repeated because one draw could be in range by luck. With three colours and two spoilers, 200
  // rounds make it very likely that each end of the ranges is reached.
  for (int i = 0; i < 200; ++i) {
    car->Randomize();
    ASSERT_GE(car->ColorIndex(), 0);
    ASSERT_LT(car->ColorIndex(), 3);
    ASSERT_GE(car->SpoilerIndex(), 0);
    ASSERT_LT(car->SpoilerIndex(), 2);
    ASSERT_TRUE(car->ToneValue() >= 0 && car->ToneValue() <= 1);
    ASSERT_TRUE(car->ClirrensValue() >= 0 && car->ClirrensValue() <= 1);
    ASSERT_EQ(car->Number(), "RND");
  }
}

}  // namespace
}  // namespace game
