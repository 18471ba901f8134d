// SPDX-License-Identifier: MIT
#include "game/Garage/CarPartCategory.h"

#include "engine/core/GameObject.h"
#include "engine/text/Format.h"
#include "game/Profile/CarLocked.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {

// Gathers the parts of one tuning category and keeps their unlock flags in the player's
// preferences. Load finds the parts, takes the car index from the CarLocked two levels up and
// decodes the stored text. UnlockedPart edits that decoded text and writes it back under the same
// key, so Load has to come first.
void CommonPart::Register(td::TypeBuilder<CommonPart>& t) {
  t.Method("OnBtnPart", &CommonPart::OnBtnPart);
  t.Field("carPartCategoryName", &CommonPart::carPartCategoryName);
  t.Field("carPartIndex", &CommonPart::carPartIndex);
  t.Field("unlocked", &CommonPart::unlocked);
  t.Field("price", &CommonPart::price);
  t.Field("selected", &CommonPart::selected);
}

void CarPartCategory::Register(td::TypeBuilder<CarPartCategory>& t) {
  t.Method("UnlockedPart", &CarPartCategory::UnlockedPart);
  t.Field("carPartCategoryName", &CarPartCategory::carPartCategoryName);
  t.Field("installedPartIndex", &CarPartCategory::installedPartIndex);
  t.Field("partsUnlockedDefaultValue", &CarPartCategory::partsUnlockedDefaultValue);
  t.Field("carIndex", &CarPartCategory::carIndex);
  t.Property("partCount", [](const CarPartCategory& c) { return static_cast<int>(c.parts.size()); });
  t.Property("PrefsKey", [](const CarPartCategory& c) { return c.PrefsKey(); });
}

std::string CarPartCategory::PrefsKey() const {
  // Car 2 with Wheels (8) gives "LockedParts28". The category is a single digit, so the last
  // character is the category and two cars cannot share a key.
  return td::Format(LOCKED_PARTS_FORMAT, carIndex, static_cast<int>(carPartCategoryName));
}

// Matches the part's own carPartIndex, not its place in the list; null when no live part has that
// number.
CommonPart* CarPartCategory::Part(int number) const {
  for (const auto& p : parts)
    if (CommonPart* part = td::Alive(p); part && part->carPartIndex == number) return part;
  return nullptr;
}

void CarPartCategory::Load() {
  parts.clear();
  // A CommonPart on the category's own object is left out; only those below it count as parts.
  for (CommonPart* part : gameObject()->GetComponentsInChildren<CommonPart>())
    if (part->gameObject() != gameObject()) parts.emplace_back(part);
  // The car is the parent of the "Tuning" object this category sits under.
  td::Transform* tuning = transform()->GetParent();
  td::Transform* car = tuning ? tuning->GetParent() : nullptr;
  const CarLocked* locked = car ? car->gameObject()->GetComponent<CarLocked>() : nullptr;
  // Tells whether carIndex was read from the car or is just the value the field already had.
  carIndexKnown = locked != nullptr;
  if (!locked) return;  // the parts keep their unlocked flags as set in the scene
  carIndex = locked->carIndex;
  // PrefsKey() uses carIndex, so the index must be set before this read.
  const std::string text = PlayerPrefs::GetString(PrefsKey(), partsUnlockedDefaultValue);
  partsUnlockedArray.clear();
  for (char c : text) partsUnlockedArray.emplace_back(1, c);
  // With three parts and the text "10", part 0 is unlocked, part 1 is locked, and part 2 is locked
  // because the text has no character for it.
  for (size_t i = 0; i < parts.size(); ++i)
    if (CommonPart* part = td::Alive(parts[i]))
      part->unlocked = i < partsUnlockedArray.size() && IsUnlockedPart(partsUnlockedArray[i]);
}

bool CarPartCategory::UnlockedPart(int num) {
  if (num < 0 || num >= static_cast<int>(parts.size())) return false;
  // A short text (an older car with fewer parts) grows with locked parts up to this one.
  std::string text;
  for (const auto& c : partsUnlockedArray) text += c;
  // For num 3 and the text "1" this appends 3 + 1 - 1 = 3 zeros, giving "1000"; the next line
  // makes it "1001".
  if (static_cast<int>(text.size()) <= num) text.append(static_cast<size_t>(num) + 1 - text.size(), '0');
  text[num] = '1';
  partsUnlockedArray.clear();
  for (char c : text) partsUnlockedArray.emplace_back(1, c);
  // The part counts as installed in memory even when the store then refuses the write.
  installedPartIndex = num;
  return PlayerPrefs::SetString(PrefsKey(), text);
}

}  // namespace game
