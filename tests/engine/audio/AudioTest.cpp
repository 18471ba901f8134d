// SPDX-License-Identifier: MIT
// Audio sources as observable state: playback, end of clip, pauses, one-shots, clips from data.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/Resources.h"

namespace td {
namespace {

// Drives one AudioSource through a stepped Application and reads its playback back as plain state,
// with no output attached. AudioScene builds the shared setup: a car whose source holds the 1 s
// horn, plus a 0.25 s coin for clip changes and one-shots. Tests start or alter playback, call
// Frames to advance it, then compare position and flags. The clip is assigned after AddComponent
// has returned, so building the scene starts no sound even with playOnAwake set.
struct AudioScene {
  Application app;
  std::shared_ptr<const AudioClip> horn = AudioClip::Create("Horn", 1.0f);
  std::shared_ptr<const AudioClip> coin = AudioClip::Create("Coin", 0.25f);
  AudioSource* source = nullptr;

  explicit AudioScene(bool playOnAwake = false) {
    RegisterAudioTypes();
    GameObject* car = app.CreateGameObject("Car");
    source = car->AddComponent<AudioSource>();
    source->playOnAwake = playOnAwake;
    source->SetClip(horn);
  }
  // Frames of 0.1 s: the position moves on at the start of each frame.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step(0.1);
  }
};

TEST(AudioPlayback, PositionFollowsUnscaledTimeTimesPitchAndANonLoopingClipStopsAtItsEnd) {
  AudioScene s;
  // Nearly stops scaled time, so a position that followed it would stay near 0 instead of reaching
  // 0.3 after three frames.
  s.app.GetTime().timeScale = 1e-9f;  // a paused game does not slow sounds
  s.source->Play();
  EXPECT_TRUE(s.source->IsPlaying());
  EXPECT_FLOAT_EQ(s.source->GetTime(), 0);
  s.Frames(3);
  EXPECT_NEAR(s.source->GetTime(), 0.3f, 1e-5f);
  // Pitch multiplies the advance: 0.3 + 3 × 0.1 × 2 = 0.9, and one more frame would reach 1.1. The
  // clip is 1.0 s long and does not loop, so the source stops and its position returns to 0.
  s.source->SetPitch(2);
  s.Frames(3);
  EXPECT_NEAR(s.source->GetTime(), 0.9f, 1e-5f);
  s.Frames(1);  // 1.1 > 1.0: the end
  EXPECT_FALSE(s.source->IsPlaying());
  EXPECT_FLOAT_EQ(s.source->GetTime(), 0);

  s.source->loop = true;
  s.source->SetPitch(1);
  s.source->Play();
  // Twelve frames are 1.2 s on a 1 s looping clip, so the position wraps to 0.2 and the source
  // goes on playing.
  s.Frames(12);
  EXPECT_TRUE(s.source->IsPlaying());
  EXPECT_NEAR(s.source->GetTime(), 0.2f, 1e-4f);

  // Backwards from where it stands; a non-looping one stops at the start.
  s.source->loop = false;
  // At pitch -1 three frames would take the position from 0.2 to -0.1, which is past the start.
  s.source->SetPitch(-1);
  s.Frames(3);
  EXPECT_FALSE(s.source->IsPlaying());
}

// Play means three things depending on the state it finds: from stopped it starts at the position
// set, from paused it resumes there, and while playing it goes back to 0. The steps below reach
// each state in turn, so their order matters.
TEST(AudioPlayback, PlayPauseStopAndClipChangesFollowTheDocumentedStates) {
  AudioScene s;
  s.source->SetTime(0.5f);
  s.source->Play();  // stopped: from the position set
  s.Frames(1);
  EXPECT_NEAR(s.source->GetTime(), 0.6f, 1e-5f);
  s.source->Pause();
  EXPECT_FALSE(s.source->IsPlaying());
  EXPECT_TRUE(s.source->IsPaused());
  // Frames that pass during a pause leave the position at 0.6, which is where the next Play picks
  // up.
  s.Frames(2);
  EXPECT_NEAR(s.source->GetTime(), 0.6f, 1e-5f);
  s.source->Play();  // paused: resumes
  EXPECT_TRUE(s.source->IsPlaying());
  EXPECT_NEAR(s.source->GetTime(), 0.6f, 1e-5f);
  s.source->Play();  // playing: restarts
  EXPECT_FLOAT_EQ(s.source->GetTime(), 0);
  s.Frames(1);
  s.source->Pause();
  s.source->UnPause();
  EXPECT_TRUE(s.source->IsPlaying());
  s.source->SetClip(s.coin);  // a new clip stops the old one
  EXPECT_FALSE(s.source->IsPlaying());
  EXPECT_FLOAT_EQ(s.source->GetTime(), 0);
  s.source->Play();
  s.source->Stop();
  EXPECT_FALSE(s.source->IsPlaying());
  EXPECT_FALSE(s.source->IsPaused());

  s.source->SetClip(nullptr);
  s.source->Play();  // nothing to play
  EXPECT_FALSE(s.source->IsPlaying());

  s.source->SetClip(s.horn);
  // A delayed source reads as playing while it still waits. After two frames 0.2 s of the 0.25 s
  // delay has gone and the position is 0; the third frame passes the delay by 0.05 s, and that
  // remainder counts as sound.
  s.source->PlayDelayed(0.25f);
  EXPECT_TRUE(s.source->IsPlaying());
  s.Frames(2);
  EXPECT_FLOAT_EQ(s.source->GetTime(), 0);
  s.Frames(1);  // 0.3 s gone: 0.05 s of sound
  EXPECT_NEAR(s.source->GetTime(), 0.05f, 1e-5f);

  // Setters keep their ranges and ignore NaN.
  s.source->SetVolume(2);
  EXPECT_FLOAT_EQ(s.source->GetVolume(), 1);
  s.source->SetVolume(NAN);
  EXPECT_FLOAT_EQ(s.source->GetVolume(), 1);
  // The pitch is held at its lower bound of -3. SetTime below is held in the same way to the
  // length of the horn, so 5 becomes 1.
  s.source->SetPitch(-10);
  EXPECT_FLOAT_EQ(s.source->GetPitch(), -3);
  s.source->SetTime(5);
  EXPECT_FLOAT_EQ(s.source->GetTime(), 1);
  s.source->SetTime(NAN);
  EXPECT_FLOAT_EQ(s.source->GetTime(), 1);
}

// Two sources play the same clip and differ in ignoreListenerPause, so one listener pause shows
// both behaviours side by side.
TEST(AudioPlayback, ListenerPauseHoldsSourcesThatStillReadAsPlaying) {
  AudioScene s;
  GameObject* menu = s.app.CreateGameObject("MenuClick");
  auto* ui = menu->AddComponent<AudioSource>();
  ui->playOnAwake = false;
  ui->ignoreListenerPause = true;
  ui->SetClip(s.horn);
  s.source->Play();
  ui->Play();
  s.Frames(2);

  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::IsPaused());
  // Half a second passes under the pause. The car's source stays at 0.2 while the menu's goes from
  // 0.2 to 0.7.
  s.Frames(5);
  EXPECT_TRUE(s.source->IsPlaying());
  EXPECT_TRUE(s.source->IsHeldByListener());
  EXPECT_FLOAT_EQ(s.source->EffectiveVolume(), 0);
  EXPECT_NEAR(s.source->GetTime(), 0.2f, 1e-5f);
  EXPECT_NEAR(ui->GetTime(), 0.7f, 1e-5f);  // ignores the listener
  // A held source still counts as playing here, so this list alone does not tell which sources can
  // be heard; EffectiveVolume does.
  EXPECT_EQ(s.app.GetService<AudioSystem>().PlayingSources().size(), 2u);

  AudioListener::SetPause(false);
  s.Frames(1);
  EXPECT_NEAR(s.source->GetTime(), 0.3f, 1e-5f);
  AudioListener::SetVolume(0.5f);
  // The effective volume is the product of source and listener: 0.5 × 0.5 = 0.25. Ignoring the
  // listener's volume leaves the source's own 0.5, and mute brings it to 0 whatever the rest says.
  s.source->SetVolume(0.5f);
  EXPECT_FLOAT_EQ(s.source->EffectiveVolume(), 0.25f);
  s.source->ignoreListenerVolume = true;
  EXPECT_FLOAT_EQ(s.source->EffectiveVolume(), 0.5f);
  s.source->mute = true;
  EXPECT_FLOAT_EQ(s.source->EffectiveVolume(), 0);
  AudioListener::SetVolume(NAN);
  EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.5f);
}

TEST(AudioPlayback, EnablingPlaysOnAwakeAndDisablingStops) {
  AudioScene s(true);
  GameObject* car = s.source->gameObject();
  // The clip was set after the source woke, so only the next enabling plays it.
  EXPECT_FALSE(s.source->IsPlaying());
  // Switching the object off and on enables the source again, this time with a clip in place, so
  // playOnAwake takes effect.
  car->SetActive(false);
  car->SetActive(true);
  EXPECT_TRUE(s.source->IsPlaying());
  s.Frames(2);
  s.source->SetEnabled(false);
  EXPECT_FALSE(s.source->IsPlaying());
  s.source->Play();  // disabled: refused with a warning
  EXPECT_FALSE(s.source->IsPlaying());
  EXPECT_TRUE(s.app.GetLog().Contains("AudioSource 'Car': Play ignored"));
  // Enabling starts the clip from 0; the 0.2 s played before the source was disabled is not
  // resumed.
  s.source->SetEnabled(true);
  EXPECT_TRUE(s.source->IsPlaying());
  EXPECT_FLOAT_EQ(s.source->GetTime(), 0);
  s.Frames(2);
  // Destruction takes effect at the end of a frame, so one more frame has to run before the
  // system's list can be expected to be empty.
  Destroy(car);
  s.Frames(1);
  EXPECT_TRUE(s.app.GetService<AudioSystem>().PlayingSources().empty());
}

TEST(AudioPlayback, OneShotsPlayOverTheClipAndAreRecorded) {
  AudioScene s;
  auto& audio = s.app.GetService<AudioSystem>();
  // One-shots overlap instead of replacing each other, and they leave the assigned clip alone. The
  // source reads as playing through them although Play was not called.
  s.source->PlayOneShot(s.coin, 0.5f);
  s.source->PlayOneShot(s.coin);
  EXPECT_TRUE(s.source->IsPlaying());
  EXPECT_EQ(s.source->GetClip(), s.horn);
  EXPECT_EQ(s.source->OneShotCount(), 2u);
  // At 0.2 s both 0.25 s coins still sound. The next frame brings them to 0.3 s, and with the last
  // one gone the source no longer reads as playing.
  s.Frames(2);
  EXPECT_EQ(s.source->OneShotCount(), 2u);
  s.Frames(1);  // 0.3 s > 0.25 s
  EXPECT_EQ(s.source->OneShotCount(), 0u);
  EXPECT_FALSE(s.source->IsPlaying());
  s.source->Play();
  s.source->PlayOneShot(s.coin);
  s.source->Stop();  // stops both
  EXPECT_EQ(s.source->OneShotCount(), 0u);

  // Starts are counted by clip name, and stopping does not take them back: two coins above and one
  // before Stop make 3, against a single Play of the horn.
  EXPECT_EQ(audio.PlayCount("Coin"), 3u);
  EXPECT_EQ(audio.PlayCount("Horn"), 1u);
  // Calling back() on an empty container is undefined, so the test must end here if nothing was
  // recorded.
  ASSERT_FALSE(audio.History().empty());
  EXPECT_EQ(audio.History().back().source, "Car");
  EXPECT_TRUE(audio.History().back().oneShot);
  // Ten more one-shots than the limit are started, so the history has to drop entries to stay at
  // its limit.
  for (size_t i = 0; i < AudioSystem::HISTORY_LIMIT + 10; ++i) s.source->PlayOneShot(s.coin);
  EXPECT_EQ(audio.History().size(), AudioSystem::HISTORY_LIMIT);
}

TEST(AudioClips, ClipsComeFromCodeOrDataAndBadValuesAreRefused) {
  // A refused value gives a null clip, not a corrected one, so callers have to check the result.
  EXPECT_EQ(AudioClip::Create("x", -1), nullptr);
  EXPECT_EQ(AudioClip::Create("x", NAN), nullptr);
  EXPECT_EQ(AudioClip::Create("x", 1, 0), nullptr);
  EXPECT_EQ(AudioClip::Create("x", 1, 44100, 0), nullptr);
  auto clip = AudioClip::Create("Beep", 0.5f, 8000);
  ASSERT_NE(clip, nullptr);
  // The sample count is length times rate: 0.5 s × 8000 per second = 4000.
  EXPECT_EQ(clip->GetSamples(), 4000);

  ApplicationOptions options;
  // Resources::Load names no application, so the one created with this content folder must be
  // alive for the loads below.
  options.contentDir = TOWNDRIVE_TEST_DATA;
  Application app(options);
  auto horn = Resources::Load<AudioClip>("Audio/Horn");
  ASSERT_NE(horn, nullptr);
  EXPECT_EQ(horn->name, "Horn");
  EXPECT_FLOAT_EQ(horn->GetLength(), 1.5f);
  EXPECT_EQ(horn->GetChannels(), 2);
  EXPECT_EQ(horn->GetFrequency(), 22050);
  // A bad data file loads as null, just as a missing one does; the log is what tells them apart,
  // since it names the field that was refused.
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Broken"), nullptr);
  EXPECT_TRUE(app.GetLog().Contains("\"length\" must be a number of seconds"));
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Huge"), nullptr);
  EXPECT_TRUE(app.GetLog().Contains("\"channels\" must be a whole number"));
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Missing"), nullptr);
}

TEST(AudioRegistration, ScenariosReachSourcesByName) {
  AudioScene s;
  std::string error;
  // An empty Value stands for a call without arguments. The error text is printed only when the
  // expectation fails.
  EXPECT_TRUE(CallByName(s.source, "Play", Value(), &error)) << error;
  const PropertyInfo* playing = s.source->GetType().FindProperty("isPlaying");
  ASSERT_NE(playing, nullptr);
  EXPECT_EQ(playing->get(*s.source), Value(true));
  EXPECT_EQ(s.source->GetType().FindProperty("clipName")->get(*s.source), Value("Horn"));
  const PropertyInfo* volume = s.source->GetType().FindProperty("volume");
  ASSERT_TRUE(volume && volume->set);
  // Setting through the property goes through the same range as SetVolume: 3 is accepted, the
  // setter reports true, and the volume reads 1.
  EXPECT_TRUE(volume->set(*s.source, Value(3)));
  EXPECT_FLOAT_EQ(s.source->GetVolume(), 1);
  EXPECT_TRUE(CallByName(s.source, "Stop", Value(), &error)) << error;
  EXPECT_FALSE(s.source->IsPlaying());
  GameObject* ear = s.app.CreateGameObject("Camera");
  auto* listener = ear->AddComponent<AudioListener>();
  // SetPause is static, yet a scenario reaches it through a listener component. The effect is
  // therefore seen both on the class and in that component's property.
  EXPECT_TRUE(CallByName(listener, "SetPause", Value(true), &error)) << error;
  EXPECT_TRUE(AudioListener::IsPaused());
  EXPECT_EQ(listener->GetType().FindProperty("pause")->get(*listener), Value(true));
}

}  // namespace
}  // namespace td
