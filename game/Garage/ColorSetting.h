// SPDX-License-Identifier: MIT
#pragma once
// The paint colours of the part-tuned car and their locks, per car number n:
//   "CarColor{n}"         int  the chosen colour (default 0)
//   "ColorState_{n}_{i}"  int  0 once colour i is opened (absent: -1)
// A colour closed by a video or by time opens the garage's rewarded-video or
// time-remaining dialog (the garage controller on the object tagged "MAIN"); an open or
// money colour paints the car and is stored.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace game {

enum class ColorState : int32_t { Opened = 0, ClosedByAds = 1, ClosedByTime = 2, ClosedByMoney = 3 };

class ColorSetting : public td::Behaviour {
  TD_TYPE(ColorSetting, td::Behaviour)

 public:
  static constexpr const char* CAR_COLOR_FORMAT = "CarColor{0}";
  static constexpr const char* COLOR_STATE_FORMAT = "ColorState_{0}_{1}";

  struct CarColorClass {
    td::Color carColors = td::Color::White();
    std::shared_ptr<td::Material> carMaterials;
    td::Ref<td::Transform> colorBtns;
    ColorState colorState = ColorState::Opened;
    td::Ref<td::GameObject> color_lock;
  };

  static void Register(td::TypeBuilder<ColorSetting>& t);

  int carNum = 0;
  std::shared_ptr<td::Texture> cubemap;
  std::vector<td::Ref<td::Transform>> colorableParts;
  std::vector<CarColorClass> carColorEntity;
  float btnOpacity = 1;
  int colorNum = 0;
  td::Color carColor = td::Color::White();
  std::shared_ptr<td::Material> carMaterial;
  // The colour the car is painted in (colorNum may name a locked one offered by a dialog).
  int shownColorNum = 0;

  static std::string CarColorKey(int carNum);
  static std::string ColorStateKey(int carNum, int colorNum);

  // False (nothing changes) for a colour number outside the list.
  bool SetColor(int num);
  void PaintCar();
  void SetColorButtons();
  void OpenedRewardColor();
  void OpenedTimeColor();

  void OnEnable() override;

 private:
  void Opened();
};

}  // namespace game
