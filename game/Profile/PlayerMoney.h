// SPDX-License-Identifier: MIT
#pragma once
// The balance component of a scene: the one place that reads, changes and shows the
// player's money. Missions and the garage find it as the scene's single PlayerMoney.
//
// Stored form: a string preference under PREFS_TAG (the hashed key of "player_money",
// "929481820") holding the Base64 text (standard alphabet, "=" padding) of the balance's
// four bytes, a signed 32-bit integer in little-endian order: 0 is "AAAAAA==", 1500 is
// "3AUAAA==". Every read goes to the store; nothing is cached between reads.
//
// An unreadable stored text (not Base64, or fewer than four bytes) reads as 0, with one
// Error line per distinct text; it is left in the store as it is until the balance
// really changes (AddMoney with a non-zero amount writes the new balance over it).
//
// Sound: `source`, the audio source on the same object, plays its clip on a change that
// asks for sound. With withSound and no source there, enabling adds one that does not
// play on wake; the scene gives it the clip.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace game {

class PlayerMoney : public td::Behaviour {
  TD_TYPE(PlayerMoney, td::Behaviour)

 public:
  static constexpr const char* PREFS_SOURCE_TEXT = "player_money";
  static constexpr const char* DEBUG_LABEL = "INF";

  using StringEvent = td::SceneEvent1<std::string>;
  using IntEvent = td::SceneEvent1<int>;

  static void Register(td::TypeBuilder<PlayerMoney>& t);

  // The stored forms. DecodeBalance is nullopt for text that is not Base64 or decodes to
  // fewer than four bytes; further bytes are ignored.
  static std::string EncodeBalance(int32_t money);
  static std::optional<int32_t> DecodeBalance(std::string_view stored);
  // The key, computed on each use.
  static std::string PREFS_TAG();

  bool withSound = false;
  bool debug = false;  // unlimited money, label "INF"
  StringEvent onMoneyUpdate;  // the text to display
  IntEvent onMoneyChanged;    // the amount just added (negative when spent)
  std::string mDefaultMoney = EncodeBalance(0);
  mutable std::string mMoney;  // the stored text last read or written
  td::Ref<td::AudioSource> source;

  // The balance in the store (0 when absent or unreadable). Reading refreshes mMoney.
  int32_t Money() const;
  // Stores the balance. False when the store refused it (logged by the store).
  bool SetMoney(int32_t value);

  // True in debug mode, otherwise Money() >= value. Changes nothing.
  bool TryToGetMoney(int value);
  // Outside debug mode, with Money() < value: false and nothing changes. Otherwise
  // spends it (AddMoney(-value, true)) and returns true; in debug mode the stored balance
  // may go below zero.
  bool GetMoney(int value);
  void AddMoney(int value) { AddMoney(value, true); }
  // 0 does nothing at all. Otherwise the balance changes with 32-bit wrap-around, then
  // onMoneyUpdate (new balance, or "INF" in debug mode), onMoneyChanged(value), and the
  // sound when withSound and `sound`.
  void AddMoney(int value, bool sound);
  // Outside debug mode the balance becomes 0 silently (with both events); in debug mode
  // nothing happens.
  void GetAll();
  // Re-reads the store, re-encodes a readable stored balance and refreshes the label.
  void LoadMoney();

  // Sets mDefaultMoney, takes (or adds) the sound source, then LoadMoney().
  void OnEnable() override;

 private:
  void RaiseUpdate();
  void PlaySound();
  mutable std::optional<std::string> lastUnreadable_;  // the unreadable text last reported
};

}  // namespace game
