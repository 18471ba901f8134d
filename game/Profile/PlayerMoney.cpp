// SPDX-License-Identifier: MIT
#include "game/Profile/PlayerMoney.h"

#include <array>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/text/Base64.h"
#include "game/Profile/HashedKey.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {
namespace {

// Two's complement negation without the overflow of -INT32_MIN.
int32_t Negate(int32_t v) { return static_cast<int32_t>(0u - static_cast<uint32_t>(v)); }

}  // namespace

void PlayerMoney::Register(td::TypeBuilder<PlayerMoney>& t) {
  // The cast picks the one-argument overload; the bare name would be ambiguous.
  t.Method("AddMoney", static_cast<void (PlayerMoney::*)(int)>(&PlayerMoney::AddMoney));
  t.Method("GetMoney", &PlayerMoney::GetMoney);
  t.Method("TryToGetMoney", &PlayerMoney::TryToGetMoney);
  t.Method("GetAll", &PlayerMoney::GetAll);
  t.Method("LoadMoney", &PlayerMoney::LoadMoney);
  t.Field("withSound", &PlayerMoney::withSound);
  t.Field("debug", &PlayerMoney::debug);
  t.Field("mDefaultMoney", &PlayerMoney::mDefaultMoney);
  t.Field("mMoney", &PlayerMoney::mMoney);
  t.Property("Money", [](const PlayerMoney& m) { return m.Money(); });
  t.Property("PREFS_TAG", [](const PlayerMoney&) { return PREFS_TAG(); });
}

// Shifting the bytes out keeps the stored order the same on any machine. 1500 is 0x5DC, so the
// bytes are DC 05 00 00.
std::string PlayerMoney::EncodeBalance(int32_t money) {
  const auto u = static_cast<uint32_t>(money);
  const std::array<uint8_t, 4> bytes = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                                        static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
  return td::Base64Encode(bytes);
}

std::optional<int32_t> PlayerMoney::DecodeBalance(std::string_view stored) {
  std::vector<uint8_t> bytes;
  if (!td::Base64Decode(stored, bytes) || bytes.size() < 4) return std::nullopt;
  // Each byte is widened before its shift, since a plain uint8_t would be promoted to signed int
  // and a top byte of 0x80 or more would reach the sign bit. FF FF FF FF comes back as -1.
  const uint32_t u = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                     static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return static_cast<int32_t>(u);
}

std::string PlayerMoney::PREFS_TAG() { return HashedKey(PREFS_SOURCE_TEXT); }

int32_t PlayerMoney::Money() const {
  // An absent key yields the encoded default and so takes the same decoding path as a stored
  // balance.
  mMoney = PlayerPrefs::GetString(PREFS_TAG(), mDefaultMoney);
  if (auto money = DecodeBalance(mMoney)) return *money;
  // Money() runs on every check and label refresh, so remembering the reported text keeps one bad
  // entry from filling the log.
  if (mMoney != lastUnreadable_) {
    lastUnreadable_ = mMoney;
    td::Application::Current().GetLog().Error("PlayerMoney: the stored balance '" + mMoney +
                                              "' cannot be read; it counts as 0 until the balance changes");
  }
  return 0;
}

bool PlayerMoney::SetMoney(int32_t value) {
  mMoney = EncodeBalance(value);
  return PlayerPrefs::SetString(PREFS_TAG(), mMoney);
}

bool PlayerMoney::TryToGetMoney(int value) { return debug || Money() >= value; }

bool PlayerMoney::GetMoney(int value) {
  if (!debug && Money() < value) return false;
  // With 500 stored, spending 200 stores 300 and raises onMoneyChanged with -200. A value of 0
  // that passes the check returns true without any event, because AddMoney ignores it.
  AddMoney(Negate(value), true);
  return true;
}

void PlayerMoney::AddMoney(int value, bool sound) {
  if (value == 0) return;
  // Adding as unsigned avoids signed overflow: 2147483647 plus 1 becomes -2147483648.
  SetMoney(static_cast<int32_t>(static_cast<uint32_t>(Money()) + static_cast<uint32_t>(value)));
  // Must follow SetMoney, because the label text is read back from the store.
  RaiseUpdate();
  onMoneyChanged.Invoke(value);
  if (withSound && sound) PlaySound();
}

void PlayerMoney::GetAll() {
  if (debug) return;
  // A balance that is already 0 makes the amount 0, so neither event is raised; a balance of -50
  // is brought up to 0 by adding 50.
  AddMoney(Negate(Money()), false);
}

// Raises only onMoneyUpdate, as no amount was added or spent. Re-encoding cuts a stored text of
// more than four bytes down to the four that count.
void PlayerMoney::LoadMoney() {
  const std::string tag = PREFS_TAG();
  mMoney = PlayerPrefs::GetString(tag, mDefaultMoney);
  if (PlayerPrefs::HasKey(tag)) {
    // Re-encode a readable balance; an unreadable text (or a value of another kind) is
    // left for the next real change to replace.
    if (auto money = DecodeBalance(PlayerPrefs::GetString(tag, ""))) SetMoney(*money);
  }
  RaiseUpdate();
}

void PlayerMoney::OnEnable() {
  // Set before LoadMoney, which reads with this default; it also replaces any text given to the
  // field earlier.
  mDefaultMoney = EncodeBalance(0);
  source = GetComponent<td::AudioSource>();
  if (withSound && !source) {
    td::AudioSource* added = gameObject()->AddComponent<td::AudioSource>();
    added->playOnAwake = false;
    source = added;
  }
  LoadMoney();
}

void PlayerMoney::RaiseUpdate() { onMoneyUpdate.Invoke(debug ? std::string(DEBUG_LABEL) : std::to_string(Money())); }

void PlayerMoney::PlaySound() {
  if (td::AudioSource* s = td::Alive(source)) s->Play();
}

}  // namespace game
