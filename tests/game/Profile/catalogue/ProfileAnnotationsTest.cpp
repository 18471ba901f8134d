// SPDX-License-Identifier: MIT
// ProfileAnnotations: the hashed keys of a profile named, with decoded values.

#include <gtest/gtest.h>

#include "CatalogueFixtures.h"
#include "engine/prefs/PrefsStore.h"
#include "game/Profile/PlayerMoney.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/Profile/ProfileAnnotations.h"
#include "game/Profile/TuningStateText.h"

namespace game {
namespace {

using Notes = std::vector<std::pair<std::string, std::string>>;

// Turns the stored profile into pairs of key and note, so that a test can compare the whole list,
// order included, in one step. Tests fill the prefs first, partly through PlayerMoney and
// SetAvailable, so the keys those write must agree with the ones the annotations look for. The
// catalogue supplies the car ids whose keys can be explained, and it may be null.
// DescribeTuningState, which words a tuning state, is also tested by itself, and the last test
// checks the same notes inside the JSON dump.
Notes Annotate(td::Application& app, const ContentSettings* catalogue) {
  Notes out;
  for (auto& a : ProfileAnnotations(app.GetPrefs().Entries(), catalogue)) out.emplace_back(a.key, a.note);
  return out;
}

// Some things must stay out of the list: the readable "nickname" key, the number that matches no
// known text, and car_03, which has nothing stored.
TEST(ProfileAnnotations, NamesTheBalanceAndEachCarsAvailabilityAndTuningKeys) {
  td::Application app;
  ContentSettings catalogue;
  auto hatch = test::MakeCar("car_01", LockType::MONEY);
  // A display name is added in brackets after the id; the note for van shows the id alone.
  hatch->name = "Town Hatch";
  auto van = test::MakeCar("car_02", LockType::AD);
  catalogue.cars = {hatch, van, test::MakeCar("car_03")};
  PlayerPrefs::SetString(PlayerMoney::PREFS_TAG(), PlayerMoney::EncodeBalance(1500));
  hatch->SetAvailable(true);
  van->SetAvailable(false);
  PlayerPrefs::SetString("-1246706675", "tuning text");  // hash of "car_01_tuningstate"
  PlayerPrefs::SetString("nickname", "Ann");
  PlayerPrefs::SetInt("12345", 1);  // a hash nobody explains

  const Notes notes = Annotate(app, &catalogue);
  // The keys are sorted as text, not as numbers: "-" comes before the digits, and "-1246706675"
  // comes before "-1855615136" although it is the larger number.
  const Notes expected = {
      // In the entries' (key byte) order.
      {"-1246706675", "car_01_tuningstate = unreadable: body colour \"tuning text\" does not read"},
      {"-1855615136", "car_available_car_02 = locked"},
      {"873268219", "car_available_car_01 (Town Hatch) = available"},
      {"929481820", "player_money = 1500"},
  };
  EXPECT_EQ(notes, expected);
}

// A stored tuning state decoded for the listing: the five fields, decals by count and size.
TEST(ProfileAnnotations, TuningStatesAreShownDecoded) {
  const std::string red =  // a 1 x 1 PNG
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP4z8DwHwAFAAH/VscvDQAAAABJRU5ErkJggg==";
  // The data is far too short for that many pixels, so the size shown has to come from the header,
  // without decoding the picture.
  const std::string tall =  // a header claiming 4096 x 4096
      "iVBORw0KGgoAAAANSUhEUgAAEAAAABAACAYAAADyoyQXAAAAC0lEQVR4nGNggAEAAAoAAX+AdF4AAAAASUVORK5CYII=";
  // A state is five fields split by "|": colour, plate, wheel colour, tint, and a bracketed decal
  // list whose items are split by "_". The tint may use a decimal comma, so "0,5" reads as 0.5.
  // The flood of 1048576 underscores makes one item more than that, 1048577, and is described by
  // count without sizes. The first field that does not read, or is absent, gives the reason.
  struct Case {
    std::string state, shown;
  } cases[] = {
      {"2|A123BC|0|0.35|[False-]", "colour 2, plate \"A123BC\", wheel colour 0, tint 0.35, no decals"},
      {"1|P|3|0,5|[True-" + red + "_" + tall + "]", "colour 1, plate \"P\", wheel colour 3, tint 0.5, 2 decals (1 x 1, 4096 x 4096)"},
      {"1|P|3|0.5|[True-" + red + "]", "colour 1, plate \"P\", wheel colour 3, tint 0.5, 1 decal (1 x 1)"},
      {"1|P|3|0.5|[True-@@]", "colour 1, plate \"P\", wheel colour 3, tint 0.5, 1 decal (not a PNG)"},
      {"1|P|x|0.5|[False-]", "unreadable: wheel colour \"x\" does not read"},
      {"1|P|0|NaN|[False-]", "unreadable: tint \"NaN\" does not read"},
      {"1|P|0", "unreadable: no tint"},
      // Floods of separators are counted, not split into a million pieces to describe.
      {"1|P|3|0.5|[True-" + std::string(1 << 20, '_') + "]", "colour 1, plate \"P\", wheel colour 3, tint 0.5, 1048577 decals"},
      {"1|P|3|0.5|[False-]" + std::string(1 << 20, '|'), "colour 1, plate \"P\", wheel colour 3, tint 0.5, no decals"},
      {"", "empty (the car shows its default look)"},
  };
  for (const Case& c : cases) EXPECT_EQ(DescribeTuningState(c.state), c.shown) << c.state;
}

TEST(ProfileAnnotations, OddValuesAreExplainedAndNoCatalogueStillNamesTheBalance) {
  td::Application app;
  ContentSettings catalogue;
  catalogue.cars = {test::MakeCar("car_01"), test::MakeCar("car_02")};
  PlayerPrefs::SetString(PlayerMoney::PREFS_TAG(), "%%%");
  // An integer is the right kind of value, but 7 is not a known state. The next record has the
  // opposite trouble: the text "1" is not accepted as the integer 1.
  PlayerPrefs::SetInt("873268219", 7);
  PlayerPrefs::SetString("-1855615136", "1");

  EXPECT_EQ(Annotate(app, &catalogue), (Notes{
                                           {"-1855615136", "car_available_car_02 = not an integer (reads as locked)"},
                                           {"873268219", "car_available_car_01 = 7 (reads as locked)"},
                                           {"929481820", "player_money = unreadable (counts as 0)"},
                                       }));
  // The prefs are the same, but without a catalogue there are no car ids to match, so the two car
  // records go unexplained.
  EXPECT_EQ(Annotate(app, nullptr), (Notes{{"929481820", "player_money = unreadable (counts as 0)"}}));
}

// Other hashed records (the brushes') are named from the key texts given, with their value.
TEST(ProfileAnnotations, GivenKeyTextsNameTheirHashedRecords) {
  td::Application app;
  PlayerPrefs::SetInt("2081398689", 1);  // hash of "brush_shapes_3"
  PlayerPrefs::SetInt("-647484666", 0);  // hash of "brush_shapes_4"
  const std::vector<std::string> texts = {"brush_shapes_3", "brush_shapes_4", "brush_shapes_5"};
  Notes notes;
  // A null catalogue does not stop the given texts from being used. "brush_shapes_5" has no record
  // stored, so it yields no note.
  for (auto& a : ProfileAnnotations(app.GetPrefs().Entries(), nullptr, texts)) notes.emplace_back(a.key, a.note);
  EXPECT_EQ(notes, (Notes{{"-647484666", "brush_shapes_4 = 0"}, {"2081398689", "brush_shapes_3 = 1"}}));
}

}  // namespace
}  // namespace game

#include "game/Profile/ProfileDump.h"

namespace game {
namespace {

// The dump keeps the stored value as it is and adds the decoded meaning as a separate note, so
// nothing of the original is lost.
TEST(ProfileDump, CarriesTheNotesBesideTheStoredValues) {
  td::Application app;
  ContentSettings catalogue;
  catalogue.cars = {test::MakeCar("car_01", LockType::MONEY)};
  PlayerPrefs::SetString(PlayerMoney::PREFS_TAG(), PlayerMoney::EncodeBalance(1500));
  PlayerPrefs::SetInt("VersionCode", 100);
  auto doc = nlohmann::json::parse(ProfileToJson(app.GetPrefs(), &catalogue));
  EXPECT_EQ(doc["929481820"]["value"], "3AUAAA==");
  EXPECT_EQ(doc["929481820"]["note"], "player_money = 1500");
  // A key that is already readable gets no note member at all, rather than an empty one.
  EXPECT_FALSE(doc["VersionCode"].contains("note"));
  // Without a catalogue argument the dump has no notes, not even for the balance, although
  // ProfileAnnotations itself names the balance when given a null catalogue.
  EXPECT_FALSE(nlohmann::json::parse(ProfileToJson(app.GetPrefs()))["929481820"].contains("note"));
}

}  // namespace
}  // namespace game
