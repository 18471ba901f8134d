// SPDX-License-Identifier: MIT
#pragma once
// What a part does when it is chosen ("OnBtnPart" true) or left ("OnBtnPart" false); each
// sits on a part object beside its CommonPart. The car is three levels up from a part
// (part → category → "Tuning" → car). "PaintPart" (sent after a colour change) changes
// nothing on any part.
//
// Copies of parts are built from prefabs by name (the engine copies prefabs, not live
// objects) and go on PART_LAYER.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace game {

class ColorSetting;

inline constexpr int PART_LAYER = 9;

// The car of a part object: the parent of the parent of its category object.
td::Transform* CarOfPart(const td::Transform& part);

class ReplaceablePart : public td::Behaviour {
  TD_TYPE(ReplaceablePart, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ReplaceablePart>& t);

  std::string tuningPart;  // prefab of the part
  td::Ref<td::Transform> mountPoint;
  td::Ref<td::Transform> chassis;
  td::Ref<ColorSetting> colorSetting;
  std::shared_ptr<td::Material> material;
  bool useCarMaterial = false;
  td::Ref<td::Transform> installedPart;
  td::Ref<td::Transform> car;

  void OnBtnPart(bool selected);
  void PaintPart() {}
  void OnEnable() override;
};

class WheelPart : public td::Behaviour {
  TD_TYPE(WheelPart, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<WheelPart>& t);

  std::string wheelPart;  // prefab of one wheel
  std::vector<td::Ref<td::Transform>> mountPoints;
  std::vector<td::Vector3> rotation;  // extra rotation per mount point, degrees
  float scale = 0;                    // 0 keeps the prefab's scale
  std::string brakeDisc;              // name of a copy's child that stays with the hub
  std::vector<td::Ref<td::Transform>> installedParts;

  void OnBtnPart(bool selected);
  void PaintPart() {}
};

class MaterialPart : public td::Behaviour {
  TD_TYPE(MaterialPart, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<MaterialPart>& t);

  std::shared_ptr<td::Material> material;
  td::Ref<td::Transform> materialModel;
  td::Ref<ColorSetting> colorSetting;

  void OnBtnPart(bool selected);
  void PaintPart() {}
};

class TexturedPart : public td::Behaviour {
  TD_TYPE(TexturedPart, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<TexturedPart>& t);

  std::shared_ptr<td::Texture> tuningTexture;
  std::shared_ptr<td::Texture> tuningIlluminTexture;
  td::Ref<td::Transform> texturingModel;

  void OnBtnPart(bool selected);
  void PaintPart() {}
};

class LengthSetting : public td::Behaviour {
  TD_TYPE(LengthSetting, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<LengthSetting>& t);

  float wheelDeltaPosY = 0;
  std::vector<td::Ref<td::Transform>> wheels;
  float carPosY = 0, wheelPosY = 0;
  td::Ref<td::Transform> car;
  bool isGarage = false;
  std::vector<td::Ref<td::Transform>> carParts;

  void OnBtnPart(bool selected);
  void PaintPart() {}
  void Awake() override;
};

class OriginalPart : public td::Behaviour {
  TD_TYPE(OriginalPart, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<OriginalPart>& t);

  std::vector<td::Ref<td::Transform>> originalPart;

  void OnBtnPart(bool selected);
  void PaintPart() {}
};

// A part that does nothing when chosen (a placeholder of a locked slot).
class PartLocked : public td::Behaviour {
  TD_TYPE(PartLocked, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<PartLocked>& t);
  void OnBtnPart(bool) {}
  void PaintPart() {}
};

}  // namespace game
