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
//   CHUNK_LENGTH characters (code points, so a chunk never splits a character); reading
//   joins the chunks from part0 up to the first missing one. "tuning_state" itself is
//   never sent.
// The fields are a snapshot taken by With (and what Save publishes); the getters read the
// player's current properties; the setters change only the fields.
//
// ProfileHolder sits on every car model and owns the car's name card: the card's object
// is shown exactly while the holder is enabled. The level disables it on the player's own
// car.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "platform/network/NetTypes.h"

namespace td {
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

  // "tuning_state_part<index>".
  static std::string ChunkKey(size_t index);
  // The chunks Save publishes for `state` (none for an empty state).
  static std::vector<std::string> SplitTuningState(const std::string& state);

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

}  // namespace game
