// SPDX-License-Identifier: MIT
#pragma once
// The sounds of a car of the vehicle package: the engine note and the indicator relay's
// tick, for the car the local player drives (controllable and not driven from outside):
// other cars are silent, so a town full of traffic does not drown the player's own engine.
//
// On its own object (a child of the car, so the car root's own sources, the horn's among
// them, stay the first ones found there) it keeps two sources it adds when enabled:
//   engine  loops engineClip while the car's engine runs; pitch = engineRPM / baseRpm
//           (within the source's -3..3, at least MIN_PITCH), volume from idleVolume at
//           minEngineRPM to fullVolume at maxEngineRPM, plus gasVolume × the gas pedal;
//   tick    plays tickClip once each time the indicator lamps light up or go dark.
// The car controller is the first one on this object or above it, looked up when enabled.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace td::vehicle {

class CarController;

class CarAudio : public Behaviour {
  TD_TYPE(CarAudio, Behaviour)

 public:
  static constexpr float MIN_PITCH = 0.2f;

  static void Register(TypeBuilder<CarAudio>& t);

  std::shared_ptr<const AudioClip> engineClip;
  std::shared_ptr<const AudioClip> tickClip;
  float baseRpm = 2000;  // engine speed at which engineClip plays at its own pitch
  float idleVolume = 0.3f;
  float fullVolume = 0.7f;
  float gasVolume = 0.2f;

  // Whether this car is the one whose sounds play (the local player's).
  bool IsAudible() const;
  AudioSource* EngineSource() const { return engine_.Get(); }
  AudioSource* TickSource() const { return tick_.Get(); }

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  AudioSource* AddSource(const std::shared_ptr<const AudioClip>& clip, bool loop);

  Ref<CarController> car_;
  Ref<AudioSource> engine_;
  Ref<AudioSource> tick_;
  bool lit_ = false;
};

}  // namespace td::vehicle
