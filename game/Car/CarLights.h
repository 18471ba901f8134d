// SPDX-License-Identifier: MIT
#pragma once
// The lamps of a car model and the four HUD buttons that show them: left and right
// indicators, hazard lights (both indicators on one shared countdown), front lights with
// two spotlights, reverse and brake lamps, and a horn.
//
// Blink cycle, every frame: `time` falls by the frame's game time; when it drops below 0
// it is reset to `delay` and, in that frame, the lamps stay as they are (one reset for both
// sides, so hazard lights flash in phase). Otherwise an indicator that is on is lit while
// time < delay / 2 and dark after, so a newly switched one (every toggle sets time = delay)
// starts with a dark half period.
//
// A button shows on in its function's colour with opacity alphaBtnOn, off in white with
// alphaBtnOff (the opacity replaces the colour's alpha). Missing optional objects (glow
// sprites, list entries, the reverse and brake lamps) are skipped.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace td {
class Image;
}

namespace game {

class CarLights : public td::Behaviour {
  TD_TYPE(CarLights, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CarLights>& t);

  float delay = 1;  // seconds of game time per off+on cycle of an indicator
  std::shared_ptr<td::Material> lightOnMaterial;
  std::shared_ptr<td::Material> lightOnMaterialPovorot;
  std::shared_ptr<td::Material> lightStopMaterial;
  std::shared_ptr<td::Material> lightOffMaterial;
  td::Ref<td::GameObject> backLeftLightSprite, backRightLightSprite, frontLeftLightSprite, frontRightLightSprite;
  std::vector<td::Ref<td::GameObject>> stopLightSprite;
  std::vector<td::Ref<td::GameObject>> rearLightSprite;
  td::Ref<td::GameObject> backLeftLight, backRightLight, frontLeftLight, frontRightLight;
  td::Ref<td::GameObject> rearLight;  // optional
  td::Ref<td::GameObject> stopLight;  // optional
  td::Ref<td::GameObject> frontLight;
  td::Ref<td::GameObject> spotlight1, spotlight2;
  std::shared_ptr<const td::AudioClip> horn;
  td::Ref<td::Image> btnLeftLight, btnRightLight, btnEmergencyLight, btnFrontLight;
  td::Color leftLightColor = td::Color::Green();
  td::Color rightLightColor = td::Color::Green();
  td::Color emergencyLightColor = td::Color::Red();
  td::Color frontLightColor = td::Color::Yellow();
  float alphaBtnOff = 0.5f;
  float alphaBtnOn = 1;
  bool leftLightOn = false, rightLightOn = false, stopLightOn = false, rearLightOn = false;
  bool frontLightOn = false, emergencyLightOn = false;
  float time = 0;  // the shared blink countdown
  // The materials put on the lamps: copies of the four material fields, taken at start.
  std::shared_ptr<td::Material> lightOnMaterialInst, lightStopMaterialInst, lightOnMaterialPovorotInst,
      lightOffMaterialInst;
  td::Ref<td::AudioSource> audioS;  // the horn, added at start

  // Ends hazard lights (the left side then counts as off), switches the right side off and
  // toggles the left one; restarts the cycle.
  void OnLeftLight();
  void OnRightLight();
  // Toggles hazard lights: both indicators on (or off) and the hazard button with them.
  void EmergencyLight();
  // Every indicator lamp dark and its sprite hidden, the side buttons off; flags unchanged.
  void OffLeftRightLight();
  void FrontLight();
  void RearMove(bool on);
  void StopMove(bool on);
  void Horn();

  void Start() override;
  void Update() override;

 private:
  void Side(bool left, bool lit);
  void SetButton(td::Image* button, td::Color color, bool on) const;
  void SetLamp(const td::Ref<td::GameObject>& lamp, const std::shared_ptr<td::Material>& material) const;
};

}  // namespace game
