// SPDX-License-Identifier: MIT
#pragma once
// The application's sound state: the listener pause and volume, the sources that are
// enabled, and a record of the sounds started (for tests and scenarios: "the money sound
// played"). Created on first use; advances the enabled sources once per frame, at
// OnFrameStart, by the unscaled frame time.
//
// Output: with an AudioOutput set, each frame's end mixes the playing sources for that
// frame's unscaled time (AudioMixer) and hands the samples to it; a remainder of a sample is
// carried to the next frame so the stream keeps the game's pace exactly. Without an output
// nothing is mixed.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"

namespace td {

class Application;
class AudioClip;
class AudioOutput;
class AudioSource;

class AudioSystem final : public Service {
 public:
  // The record keeps the latest starts only.
  static constexpr std::size_t HISTORY_LIMIT = 256;

  struct PlayRecord {
    std::string clip;    // clip name
    std::string source;  // name of the source's object
    uint64_t frame = 0;
    bool oneShot = false;
  };

  explicit AudioSystem(Application& app) : app_(app) {}

  bool IsPaused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }
  float GetVolume() const { return volume_; }
  void SetVolume(float volume);

  const std::deque<PlayRecord>& History() const { return history_; }
  // Starts of clips with that name still in the record.
  std::size_t PlayCount(std::string_view clipName) const;
  void ClearHistory() { history_.clear(); }
  // Enabled sources that read as playing, in the order they were enabled.
  std::vector<AudioSource*> PlayingSources() const;

  // Sets where the mixed sound goes; null makes the application silent again.
  void SetOutput(std::shared_ptr<AudioOutput> output);
  AudioOutput* GetOutput() const { return output_.get(); }
  // The longest stretch one frame mixes (a stalled frame does not queue minutes of sound).
  static constexpr double MAX_MIX_SECONDS = 0.25;

  void OnFrameStart() override;
  void OnEndOfFrame() override;

  // Engine side.
  void Add(AudioSource* source);
  void Remove(AudioSource* source);
  void RecordStart(const AudioSource& source, const AudioClip& clip, bool oneShot);

 private:
  Application& app_;
  bool paused_ = false;
  float volume_ = 1.0f;
  std::vector<Ref<AudioSource>> sources_;
  std::deque<PlayRecord> history_;
  std::shared_ptr<AudioOutput> output_;
  std::unique_ptr<AudioMixer> mixer_;
  double pendingFrames_ = 0;
  std::vector<float> mixed_;
};

}  // namespace td
