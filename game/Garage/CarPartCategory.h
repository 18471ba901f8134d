// SPDX-License-Identifier: MIT
#pragma once
// The part-based tuning of a car model: under the car's direct child tagged "Tuning", one
// object per category (CarPartCategory) and under it one object per part (CommonPart and
// one part behaviour). A part's number is its position in its category.
//
// Unlocks are stored per car index n and category c under "LockedParts{n}{c}": one
// character per part, "1" unlocked, anything else locked; absent reads
// partsUnlockedDefaultValue ("100000000": part 0 only). A text shorter than the category
// reads its missing parts as locked, and unlocking one pads the text with "0" up to it.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

namespace game {

// The category of a part, also the position of its digit in the installed-parts text.
enum class CarPartCategories : int32_t {
  BumperFront = 0, BumperRear = 1, Porog = 2, Spoyler = 3, RearLights = 4, HeadLights = 5, LowRide = 6,
  Tinting = 7, Wheels = 8,
};
inline constexpr int CAR_PART_CATEGORY_COUNT = 9;

class CommonPart : public td::Behaviour {
  TD_TYPE(CommonPart, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CommonPart>& t);

  CarPartCategories carPartCategoryName = CarPartCategories::BumperFront;
  int carPartIndex = 0;
  std::shared_ptr<td::Sprite> carPartIcon;
  bool unlocked = false;
  int price = 0;
  bool selected = false;

  // "OnBtnPart" message.
  void OnBtnPart(bool isSelected) { selected = isSelected; }
};

class CarPartCategory : public td::Behaviour {
  TD_TYPE(CarPartCategory, td::Behaviour)

 public:
  static constexpr const char* LOCKED_PARTS_FORMAT = "LockedParts{0}{1}";
  static constexpr const char* DEFAULT_UNLOCKED = "100000000";

  static void Register(td::TypeBuilder<CarPartCategory>& t);

  CarPartCategories carPartCategoryName = CarPartCategories::BumperFront;
  std::shared_ptr<td::Sprite> carPartCategoryIcon;
  std::vector<td::Ref<CommonPart>> parts;
  int installedPartIndex = 0;
  std::string partsUnlockedDefaultValue = DEFAULT_UNLOCKED;
  std::vector<std::string> partsUnlockedArray;
  int carIndex = 0;
  bool carIndexKnown = false;

  static bool IsUnlockedPart(const std::string& partUnlockedFlag) { return partUnlockedFlag == "1"; }
  std::string PrefsKey() const;
  // Stores part num as unlocked and makes it the installed part; false for a part number
  // outside the category or when the store refused the write.
  bool UnlockedPart(int num);
  // Collects the parts and reads their unlocks (what waking does).
  void Load();
  CommonPart* Part(int number) const;

  void Awake() override { Load(); }
};

}  // namespace game
