// SPDX-License-Identifier: MIT
#pragma once
// The game's sounds, synthesised: each clip is made once per process and shared, and its
// samples are computed the first time something mixes it (a headless run never does).
// Names and lengths are what scenarios and the audio record read ("Horn", "SirenLoop", ...).
//
//   Horn         two-tone car horn, loops cleanly (held horn)
//   SirenLoop    the light bar's wail, loops cleanly
//   SirenHorn    a siren yelp the horn button sounds while the siren is held
//   EngineLoop   the engine note at ENGINE_BASE_RPM, looped and pitched by engine speed
//   IndicatorTick  one click of the indicator relay
//   Coin         the money sound
//   FuelWarning  the low-fuel beeps
//   TownTheme, NightDrive  the menu's music, each a short phrase played round

#include <memory>

namespace td {
class AudioClip;
class AudioSource;
class GameObject;
}

namespace game {

struct SoundRecipes {
  static constexpr int FREQUENCY = 22050;
  static constexpr float HORN_SECONDS = 1.2f;
  // The engine speed at which EngineLoop plays at pitch 1.
  static constexpr float ENGINE_BASE_RPM = 2000;

  static std::shared_ptr<const td::AudioClip> Horn();
  static std::shared_ptr<const td::AudioClip> SirenLoop();
  static std::shared_ptr<const td::AudioClip> SirenHorn();
  static std::shared_ptr<const td::AudioClip> EngineLoop();
  static std::shared_ptr<const td::AudioClip> IndicatorTick();
  static std::shared_ptr<const td::AudioClip> Coin();
  static std::shared_ptr<const td::AudioClip> FuelWarning();
  static std::shared_ptr<const td::AudioClip> TownTheme();
  static std::shared_ptr<const td::AudioClip> NightDrive();

  // The money sound's source on the object of a scene's PlayerMoney (which takes the first
  // source on its object): Coin, not playing on wake.
  static td::AudioSource* AddMoneySound(td::GameObject& money);
};

}  // namespace game
