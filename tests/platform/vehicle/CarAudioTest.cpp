// SPDX-License-Identifier: MIT
// The car's own sounds: the engine note follows the engine speed on the car the player
// drives only, and the indicator relay ticks with each change of the lamps.

#include "VehicleFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "platform/vehicle/CarAudio.h"

namespace td::vehicle::test {
namespace {

class CarAudioTest : public VehicleTest {
 protected:
  CarAudio* AddAudio(CarController& car) {
    GameObject* sounds = app.CreateGameObject("Sounds");
    sounds->transform()->SetParent(car.transform(), false);
    sounds->SetActive(false);
    auto* audio = sounds->AddComponent<CarAudio>();
    audio->engineClip = AudioClip::Create("EngineLoop", 1);
    audio->tickClip = AudioClip::Create("IndicatorTick", 0.04f);
    sounds->SetActive(true);
    return audio;
  }
};

TEST_F(CarAudioTest, TheEngineNoteFollowsTheEngineSpeedOfTheDrivenCarOnly) {
  CarController* car = MakeCar(Vector3(0, 0, -1800));
  CarAudio* audio = AddAudio(*car);
  Run(0.5);
  ASSERT_TRUE(audio->IsAudible());
  AudioSource* engine = audio->EngineSource();
  ASSERT_TRUE(engine->IsPlaying());
  EXPECT_TRUE(engine->loop);
  EXPECT_NEAR(engine->GetPitch(), car->engineRPM / audio->baseRpm, 1e-3);
  const float idlePitch = engine->GetPitch(), idleVolume = engine->GetVolume();

  Keys().PressKey(KeyCode::UpArrow);
  Run(2);
  EXPECT_GT(car->engineRPM, car->minEngineRPM + 1000);
  EXPECT_NEAR(engine->GetPitch(), car->engineRPM / audio->baseRpm, 1e-3);
  EXPECT_GT(engine->GetPitch(), idlePitch * 1.5f);
  EXPECT_GT(engine->GetVolume(), idleVolume);
  Keys().ReleaseKey(KeyCode::UpArrow);

  car->KillEngine();
  Run(0.1);
  EXPECT_FALSE(engine->IsPlaying()) << "a stopped engine is silent";
  car->StartEngine();
  Run(0.1);
  EXPECT_TRUE(engine->IsPlaying());

  // A car someone else drives (a computer driver, another player) makes no sound here.
  car->externalController = true;
  Run(0.1);
  EXPECT_FALSE(engine->IsPlaying());
  car->externalController = false;
  car->SetCanControl(false);
  Run(0.1);
  EXPECT_FALSE(engine->IsPlaying());
}

TEST_F(CarAudioTest, TheIndicatorTicksOnEachChangeOfTheLampsWhileItBlinks) {
  CarController* car = MakeCar();
  CarAudio* audio = AddAudio(*car);
  Run(0.1);
  AudioSystem& sounds = app.GetService<AudioSystem>();
  EXPECT_EQ(sounds.PlayCount("IndicatorTick"), 0u);
  car->SetIndicators(IndicatorsOn::LEFT);
  Run(2.0);  // lit, dark, lit, dark: four changes
  EXPECT_EQ(sounds.PlayCount("IndicatorTick"), 4u);
  car->SetIndicators(IndicatorsOn::OFF);
  Run(0.1);  // a lit lamp going dark ticks once more
  const std::size_t off = sounds.PlayCount("IndicatorTick");
  Run(2.0);
  EXPECT_EQ(sounds.PlayCount("IndicatorTick"), off) << "switching off ends the ticks";

  // Another driver's indicators are not heard.
  car->SetCanControl(false);
  car->SetIndicators(IndicatorsOn::ALL);
  Run(2.0);
  EXPECT_EQ(sounds.PlayCount("IndicatorTick"), off);
  EXPECT_EQ(audio->TickSource()->OneShotCount(), 0u);
}

}  // namespace
}  // namespace td::vehicle::test
