// SPDX-License-Identifier: MIT
#pragma once
// The part tuning of the car on show (garage mode) or of the player's car (level mode).
//
// Stored per car index n: "InstalledParts{n}", one digit per category in category order
// (default "000000000"), and "CarColor{n}". A category's digit is its installed part, so
// only parts 0 to 9 can be installed (a larger number is refused: two digits would shift
// every later category on the next load); a character that is not a digit reads as part 0.
// SaveConfig stores the colour the car shows, whether or not a colour was chosen on this
// visit.
//
// Garage mode: the category buttons are the children of categoriesPanel, the part buttons
// those of partsPanel (each with its lock image as first child). Choosing a category puts
// back the installed part of the category left (a locked part previewed there comes off)
// and shows the new one's parts; choosing a part previews it, with its price when locked.
// PlayerBuyPart unlocks it; what the part costs is taken by the caller (GetCurrentPartPrice).
//
// Level mode: one frame after the scene starts, the car tagged "Player" loads its stored
// parts; its index is its CarLocked's carIndex, else "SelectedCarIndex", else 0.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "game/Garage/CarPartCategory.h"
#include "game/Garage/ColorSetting.h"

namespace game {

class GarageGUIController;

class TuningController : public td::Behaviour {
  TD_TYPE(TuningController, td::Behaviour)

 public:
  static constexpr const char* INSTALLED_PARTS_FORMAT = "InstalledParts{0}";
  static constexpr const char* DEFAULT_INSTALLED = "000000000";
  static constexpr const char* SELECTED_CAR_INDEX = "SelectedCarIndex";
  static constexpr const char* TUNING_TAG = "Tuning";
  static constexpr int MAX_ONE_DIGIT_PART = 9;

  static void Register(td::TypeBuilder<TuningController>& t);

  td::Ref<td::Transform> categoriesPanel, partsPanel, colorPanel;
  bool isGarage = false;
  std::vector<td::Ref<CarPartCategory>> usedCarPartCategories;
  td::Ref<ColorSetting> colorSetting;
  std::vector<td::Ref<td::Transform>> partsCell, categoriesCell;
  int prevCategoryIndex = 0, curCategoryIndex = -1;
  int prevPartIndex = 0, curPartIndex = -1;
  td::Ref<td::Transform> currentCar;
  bool changedCategory = false;
  bool isExit = false;
  std::string installedPartsStr;
  std::vector<int> installedPartsInt;
  int carColorInt = 0;
  int carIndex = 0;
  bool initComplete = false;
  int currentPartPrice = 0;
  td::Ref<GarageGUIController> garageGuiCtrl;
  td::Color colorNormal{1, 1, 1, 1};
  td::Color colorSelectedLocked{1, 0.5f, 0.25f, 1};
  td::Color colorSelectedUnlocked{0.25f, 0.5f, 1, 1};

  static std::string InstalledPartsKey(int carIndex);

  void SetCurrentCarGarage(td::GameObject* car);
  void SetCurrentCarGame();
  // Ignored for a category the car does not have.
  void OnBtnCategory(int num);
  // Refused (logged) for a part number above MAX_ONE_DIGIT_PART.
  void OnBtnPart(int num);
  void OnBtnColor(int num);
  // False when there is no current category or part to unlock.
  bool PlayerBuyPart();
  int GetCurrentPartPrice() const { return currentPartPrice; }
  // Pays the selected locked part's price from the scene's PlayerMoney and unlocks it;
  // false (nothing changes) when it is open already or the balance is short.
  bool BuyPartWithMoney();
  void SaveConfigByExit();
  CarPartCategory* FindCategoryByIndex(int index) const;
  std::string InstalledParts() const;

  void Awake() override;
  void Start() override;
  // Leaving the garage stores the car's parts.
  void OnDisable() override;

 private:
  void LoadConfig();
  void SaveConfig();
  void TakeCar(td::Transform& tuning);
  void Tint(const std::vector<td::Ref<td::Transform>>& cells, int index, td::Color color);
  void SendToPart(CommonPart& part, bool selected);
  td::Routine LoadPlayerCarLater();
};

}  // namespace game
