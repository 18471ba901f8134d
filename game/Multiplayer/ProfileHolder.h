// SPDX-License-Identifier: MIT
#pragma once
// Player properties and profile cards.
//
// PhotonPlayerHolder wraps one networked player: it reads the properties a player
// published and publishes new ones for the local player. Keys (PhotonMatchmaker):
//   "player_car"  string  the car id           absent: ""
//   "nickname"    string                       absent: "Blaster!"
//   "car_color"   int32   (read only)          absent: -1
//   "car_number"  string  (read only)          absent: "PLAYER"
//   "tuning_state_part0", "_part1", ...: the tuning state cut into chunks of at most
//   CHUNK_LENGTH characters; reading joins the chunks from part0 up to the first missing
//   or non-string one. "tuning_state" itself is never sent. A character is a Unicode code
//   point of the UTF-8 text, for cutting, for reading and for the length limit alike, so a
//   chunk never splits one and a plate in any script survives the trip. The chunks come
//   from peers: a state longer than the multiplayer settings' maxTuningStateLength reads
//   as "" with a Warning (the car then shows its default look).
// The fields are a snapshot taken by With (and what Save publishes); the getters read the
// player's current properties; the setters change only the fields.
//
// ProfileHolder sits on every car model and owns the car's name card: the card's object
// is shown exactly while the holder is enabled. The level disables it on the player's own
// car. ProfileHolderV2 first takes its card from an active ProfileCanvas on its object or
// below it (the card, its nickname text and icon); without one it keeps the references
// the scene set. PlayerInfoHolder is a player panel whose only operation is Clear.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/Environment/Billboards.h"
#include "platform/network/NetTypes.h"

namespace td {
class GameObject;
class Image;
class Text;
}  // namespace td

namespace game {

class PhotonPlayerHolder {
 public:
  static constexpr size_t CHUNK_LENGTH = 255;
  static constexpr const char* DEFAULT_NICKNAME = "Blaster!";
  static constexpr const char* DEFAULT_CAR_NUMBER = "PLAYER";
  static constexpr int32_t DEFAULT_CAR_COLOR = -1;

  std::string carId;
  int32_t carColorIndex = 0;
  std::string nickname = DEFAULT_NICKNAME;
  std::string carNumber = DEFAULT_CAR_NUMBER;
  std::string tuningState;

  // A holder of the player (or of none: every getter then gives its default), with the
  // fields read from the player's properties.
  static PhotonPlayerHolder With(std::optional<td::net::Player> player);

  const std::optional<td::net::Player>& Player() const { return player_; }

  std::string Car() const;
  void SetCar(std::string value) { carId = std::move(value); }
  int32_t CarColor() const;
  void SetCarColor(int32_t value) { carColorIndex = value; }
  std::string Nickname() const;
  void SetNickname(std::string value) { nickname = std::move(value); }
  std::string CarNumber() const;
  void SetCarNumber(std::string value) { carNumber = std::move(value); }
  std::string TuningState() const;
  void SetTuningState(std::string value) { tuningState = std::move(value); }

  // Publishes "player_car", "nickname" and the tuning state chunks in one property
  // update. Chunk keys the player still holds from a longer state published earlier are
  // deleted in the same update, so reading back gives exactly this state. Only the local
  // player can publish: for another player, or when the client refuses, nothing changes
  // and a Warning is logged.
  PhotonPlayerHolder& Save();

  // The table Save publishes: "player_car", "nickname" and the tuning state's chunks.
  static td::net::PropertyTable PublishedProperties(const std::string& car, const std::string& nickname,
                                                    const std::string& tuningState);
  // "tuning_state_part<index>".
  static std::string ChunkKey(size_t index);
  // The chunks Save publishes for `state` (none for an empty state).
  static std::vector<std::string> SplitTuningState(const std::string& state);
  // Characters (code points) of UTF-8 text; a byte that leads no sequence counts as one.
  static size_t CharacterCount(std::string_view text);
  // The state joined from the chunks of `properties`: "" when it would be longer than
  // `maxCharacters`.
  static std::string JoinTuningState(const td::net::PropertyTable& properties, size_t maxCharacters);

 private:
  std::optional<td::net::Player> player_;
};

class ProfileHolder : public td::Behaviour {
  TD_TYPE(ProfileHolder, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ProfileHolder>& t);

  td::Ref<td::Text> nicknameText;
  td::Ref<td::Image> avatarImage;
  // The name card (a camera-facing object); its object follows the holder's enabled state.
  td::Ref<td::Component> billboardCanvas;

  void OnEnable() override;
  void OnDisable() override;
};

// The name card itself: a camera-facing object with the player's icon and nickname.
class ProfileCanvas : public BillboardObject {
  TD_TYPE(ProfileCanvas, BillboardObject)

 public:
  static void Register(td::TypeBuilder<ProfileCanvas>& t);

  td::Ref<td::Image> icon;
  td::Ref<td::Text> nickname;
};

class ProfileHolderV2 : public ProfileHolder {
  TD_TYPE(ProfileHolderV2, ProfileHolder)

 public:
  static void Register(td::TypeBuilder<ProfileHolderV2>& t);

  td::Ref<ProfileCanvas> profileCanvas;

  void OnEnable() override;
};

class PlayerInfoHolder : public td::Behaviour {
  TD_TYPE(PlayerInfoHolder, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<PlayerInfoHolder>& t);

  td::Ref<td::GameObject> mainPanel;
  td::Ref<td::GameObject> placeholderObject;
  td::Ref<td::Image> CarIcon;
  td::Ref<td::Text> NameText;
  td::Ref<td::Image> ratingStar;
  td::Ref<td::Text> levelText;
  td::Ref<td::Text> wins;
  td::Ref<td::Text> looses;
  td::Ref<td::Text> winLooseRate;
  td::Ref<td::GameObject> readyObject;

  // Shows the placeholder instead of the panel (when both are set), clears the car icon,
  // empties the name, zeroes the figures and hides the ready mark; unset parts are skipped.
  void Clear();
};

}  // namespace game
