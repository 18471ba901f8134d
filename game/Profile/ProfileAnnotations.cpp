// SPDX-License-Identifier: MIT
#include "game/Profile/ProfileAnnotations.h"

#include <map>

#include "engine/text/Format.h"
#include "game/Profile/ContentSettings.h"
#include "engine/text/Numbers.h"
#include "game/Profile/HashedKey.h"
#include "game/Profile/PlayerMoney.h"
#include "game/Profile/TuningStateText.h"

namespace game {
namespace {

// Explains entries of a preference dump. A hash cannot be turned back into its text, so
// ProfileAnnotations hashes each key text it can name, maps the hashes to their sources, and then
// looks up every entry's key in that map. The kind of source found decides how the value is
// decoded and worded. Values come from the entries passed in, not from the store.
constexpr const char* TUNING_STATE_FORMAT = "{0}_tuningstate";

std::string AvailabilityNote(const std::string& source, const ContentSettings::CarState& car,
                             const td::PrefValue& value) {
  std::string note = source;
  if (!car.name.empty()) note += " (" + car.name + ")";
  // The kind is checked before std::get, which throws when the value holds another type.
  if (td::KindOf(value) != td::PrefKind::INT) return note + " = not an integer (reads as locked)";
  const int32_t stored = std::get<int32_t>(value);
  if (stored == ContentSettings::CarState::STORED_AVAILABLE) return note + " = available";
  if (stored == ContentSettings::CarState::STORED_LOCKED) return note + " = locked";
  return note + " = " + std::to_string(stored) + " (reads as locked)";
}

}  // namespace

std::vector<ProfileAnnotation> ProfileAnnotations(const std::vector<td::PrefEntry>& entries,
                                                  const ContentSettings* catalogue,
                                                  const std::vector<std::string>& keyTexts) {
  // Hashed key -> what it explains. The first car with an id wins, as FindCarById does.
  struct Source {
    std::string text;
    // Points into the catalogue without owning the car; the map lives only for this call.
    const ContentSettings::CarState* availabilityOf = nullptr;
    bool tuningState = false;
    bool plainValue = false;
  };
  std::map<std::string, Source, std::less<>> known;
  // emplace keeps the first source for a key, so the filling order is the priority: balance, then
  // cars in catalogue order, then extra texts. Passing "player_money" among keyTexts therefore
  // does not replace the decoded balance with its raw text.
  known.emplace(PlayerMoney::PREFS_TAG(), Source{PlayerMoney::PREFS_SOURCE_TEXT});
  if (catalogue) {
    for (const auto& car : catalogue->cars) {
      // Empty slots in the catalogue are skipped.
      if (!car) continue;
      std::string availability = td::Format(ContentSettings::CarState::AVAILABLE_TAG_FORMAT, car->id);
      known.emplace(HashedKey(availability), Source{availability, car.get()});
      // Id "car_02" gives "car_02_tuningstate", and the hash of that text is the key looked for.
      std::string tuning = td::Format(TUNING_STATE_FORMAT, car->id);
      known.emplace(HashedKey(tuning), Source{tuning, nullptr, true});
    }
  }
  for (const std::string& text : keyTexts) known.emplace(HashedKey(text), Source{text, nullptr, false, true});

  std::vector<ProfileAnnotation> out;
  for (const td::PrefEntry& entry : entries) {
    auto it = known.find(entry.key);
    // Keys stored as plain text, such as "nickname", normally end here, since the map holds hashes
    // only.
    if (it == known.end()) continue;
    const Source& source = it->second;
    std::string note;
    if (source.availabilityOf) {
      note = AvailabilityNote(source.text, *source.availabilityOf, entry.value);
    } else if (source.tuningState) {
      const std::string* text = std::get_if<std::string>(&entry.value);
      note = source.text + " = " + (text ? DescribeTuningState(*text) : std::string("not a string (unreadable)"));
    } else if (source.text == PlayerMoney::PREFS_SOURCE_TEXT) {
      // A stored "3AUAAA==" gives "player_money = 1500". A value of another kind leaves the
      // pointer null and is reported as unreadable, in line with PlayerMoney counting it as 0.
      const std::string* text = std::get_if<std::string>(&entry.value);
      auto money = text ? PlayerMoney::DecodeBalance(*text) : std::nullopt;
      note = source.text + " = " + (money ? std::to_string(*money) : std::string("unreadable (counts as 0)"));
    } else if (source.plainValue) {
      // Int and float are tried first and the last branch takes the value as a string, so a
      // further kind of value would need its own branch before it, or std::get would throw.
      if (const auto* i = std::get_if<int32_t>(&entry.value)) note = source.text + " = " + std::to_string(*i);
      else if (const auto* f = std::get_if<float>(&entry.value)) note = source.text + " = " + td::FormatFloatGeneral(*f);
      else note = source.text + " = " + std::get<std::string>(entry.value);
    } else {
      note = source.text;
    }
    out.push_back({entry.key, std::move(note)});
  }
  return out;
}

}  // namespace game
