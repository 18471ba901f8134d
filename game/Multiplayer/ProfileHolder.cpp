// SPDX-License-Identifier: MIT
#include "game/Multiplayer/ProfileHolder.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Multiplayer/MultiplayerSettings.h"
#include "game/Multiplayer/PhotonMatchmaker.h"
#include "game/Profile/TuningStateText.h"
#include "platform/network/Network.h"
#include "platform/network/NetworkService.h"

namespace game {
namespace {

using td::net::NetValue;
using td::net::PropertyTable;

// Reads and publishes the properties of a networked player, and shows or hides the name card on a
// car. With copies a player and fills the fields through the getters, which look up the stored
// copy and fall back to defaults. Save goes the other way: it cuts the tuning state into numbered
// chunks, sends them with the car and nickname, then takes a fresh copy of the local player. On
// the card side, ProfileHolderV2 picks its card first and then lets ProfileHolder switch it on.
const NetValue* Property(const std::optional<td::net::Player>& player, std::string_view key) {
  return player ? td::net::FindProperty(player->properties, key) : nullptr;
}

// A property of another type is treated like a missing one, so a peer publishing a number under a
// text key yields the default. The default must not be null, since it is turned into a
// std::string.
std::string StringProperty(const std::optional<td::net::Player>& player, std::string_view key, const char* def) {
  const NetValue* v = Property(player, key);
  const std::string* s = v ? v->Get<std::string>() : nullptr;
  return s ? *s : std::string(def);
}

}  // namespace

PhotonPlayerHolder PhotonPlayerHolder::With(std::optional<td::net::Player> player) {
  PhotonPlayerHolder h;
  // Set before the getters below run, because they read player_.
  h.player_ = std::move(player);
  h.carId = h.Car();
  h.carColorIndex = h.CarColor();
  h.nickname = h.Nickname();
  h.carNumber = h.CarNumber();
  h.tuningState = h.TuningState();
  return h;
}

std::string PhotonPlayerHolder::Car() const {
  return StringProperty(player_, PhotonMatchmaker::PLAYER_CAR_PROPERTY, "");
}

int32_t PhotonPlayerHolder::CarColor() const {
  const NetValue* v = Property(player_, PhotonMatchmaker::PLAYER_CAR_COLOR_PROPERTY);
  const int32_t* i = v ? v->Get<int32_t>() : nullptr;
  return i ? *i : DEFAULT_CAR_COLOR;
}

std::string PhotonPlayerHolder::Nickname() const {
  return StringProperty(player_, PhotonMatchmaker::PLAYER_NICKNAME_PROPERTY, DEFAULT_NICKNAME);
}

std::string PhotonPlayerHolder::CarNumber() const {
  return StringProperty(player_, PhotonMatchmaker::PLAYER_CARNUMBER_PROPERTY, DEFAULT_CAR_NUMBER);
}

std::string PhotonPlayerHolder::ChunkKey(size_t index) {
  return std::string(PhotonMatchmaker::PLAYER_TUNING_STATE_PROPERTY) + "_part" + std::to_string(index);
}

size_t PhotonPlayerHolder::CharacterCount(std::string_view text) { return TuningStateLength(text); }

// Stops at the first gap: with part0 and part2 present, the result is part0 alone. An empty chunk
// is not a gap and the search goes on past it.
std::string PhotonPlayerHolder::JoinTuningState(const PropertyTable& properties, size_t maxCharacters) {
  std::string out;
  size_t characters = 0;
  for (size_t i = 0;; ++i) {
    const NetValue* v = td::net::FindProperty(properties, ChunkKey(i));
    const std::string* s = v ? v->Get<std::string>() : nullptr;
    if (!s) return out;
    characters += CharacterCount(*s);
    // Checked before the chunk is appended, so the text never grows past the limit. With a limit
    // of 300 and chunks of 255 and 100 characters, the second brings the count to 355 and the
    // whole state is dropped rather than cut short; a count of exactly 300 would pass.
    if (characters > maxCharacters) {
      if (td::Application* app = td::Application::CurrentOrNull())
        app->GetLog().Warning("PhotonPlayerHolder: tuning state over " + std::to_string(maxCharacters) +
                              " characters ignored");
      return {};
    }
    out += *s;
  }
}

std::string PhotonPlayerHolder::TuningState() const {
  if (!player_) return {};
  auto settings = MultiplayerSettings::Instance();
  return JoinTuningState(player_->properties,
                         settings ? settings->maxTuningStateLength : MultiplayerSettings::DEFAULT_MAX_TUNING_STATE_LENGTH);
}

// Positions are byte offsets while the inner loop counts characters, so a chunk can hold more than
// 255 bytes. 600 ASCII characters give chunks of 255, 255 and 90. Joined in order, the chunks
// restore the input byte for byte.
std::vector<std::string> PhotonPlayerHolder::SplitTuningState(const std::string& state) {
  std::vector<std::string> chunks;
  size_t pos = 0;
  while (pos < state.size()) {
    size_t end = pos;
    // The clamp to the text's size handles a sequence cut off at the end: a lead byte announcing
    // three bytes with one left would otherwise move the position past the text.
    for (size_t n = 0; n < CHUNK_LENGTH && end < state.size(); ++n)
      end = std::min(state.size(), end + Utf8SequenceLength(static_cast<unsigned char>(state[end])));
    chunks.push_back(state.substr(pos, end - pos));
    pos = end;
  }
  return chunks;
}

PropertyTable PhotonPlayerHolder::PublishedProperties(const std::string& car, const std::string& nickname,
                                                      const std::string& tuningState) {
  PropertyTable table;
  table[PhotonMatchmaker::PLAYER_CAR_PROPERTY] = NetValue(car);
  table[PhotonMatchmaker::PLAYER_NICKNAME_PROPERTY] = NetValue(nickname);
  std::vector<std::string> chunks = SplitTuningState(tuningState);
  // An empty state adds no chunk keys here; removing keys published earlier is left to Save.
  for (size_t i = 0; i < chunks.size(); ++i) table[ChunkKey(i)] = NetValue(chunks[i]);
  return table;
}

PhotonPlayerHolder& PhotonPlayerHolder::Save() {
  td::Application* app = td::Application::CurrentOrNull();
  if (!app) return *this;
  // Checked before anything is sent, because the calls below act on the local player whichever
  // player this holder wraps.
  if (!player_ || !player_->isLocal) {
    app->GetLog().Warning("Player properties can be published for the local player only");
    return *this;
  }
  PropertyTable changes = PublishedProperties(carId, nickname, tuningState);
  const size_t chunks = SplitTuningState(tuningState).size();
  // The current properties, not the snapshot: another holder may have published since.
  td::net::Player current = td::net::Network::LocalPlayer();
  // Starts at the first index the new state does not use. If three chunks were published and the
  // new state needs one, part1 and part2 are set to null, which deletes them, and the scan ends at
  // part3. Left in place, they would be joined onto the new state by the next reader.
  for (size_t i = chunks; td::net::FindProperty(current.properties, ChunkKey(i)); ++i)
    changes[ChunkKey(i)] = NetValue(nullptr);
  td::net::OpResult result = td::net::Network::SetPlayerCustomProperties(changes);
  if (result != td::net::OpResult::OK) {
    app->GetLog().Warning(std::string("Publishing the player properties failed: ") + td::net::OpResultName(result));
    return *this;
  }
  // Replaces the copy taken by With, so the getters stop reading the player as it was before
  // publishing.
  player_ = td::net::Network::LocalPlayer();
  return *this;
}

void ProfileHolder::Register(td::TypeBuilder<ProfileHolder>& t) {
  t.Field("nicknameText", &ProfileHolder::nicknameText);
  t.Field("avatarImage", &ProfileHolder::avatarImage);
  t.Field("billboardCanvas", &ProfileHolder::billboardCanvas);
  t.Property("Nickname", [](const ProfileHolder& p) {
    const td::Text* text = td::Alive(p.nicknameText);
    return text ? text->text : std::string();
  });
  // Looks at the whole hierarchy, so a card that is switched on under a switched-off parent counts
  // as not shown.
  t.Property("CardShown", [](const ProfileHolder& p) {
    const td::Component* card = td::Alive(p.billboardCanvas);
    return card && card->gameObject()->IsActiveInHierarchy();
  });
}

void ProfileHolder::OnEnable() {
  if (td::Component* card = billboardCanvas.Get()) card->gameObject()->SetActive(true);
}

void ProfileHolder::OnDisable() {
  if (td::Component* card = billboardCanvas.Get()) card->gameObject()->SetActive(false);
}

void ProfileCanvas::Register(td::TypeBuilder<ProfileCanvas>& t) {
  t.Field("icon", &ProfileCanvas::icon);
  t.Field("nickname", &ProfileCanvas::nickname);
}

void ProfileHolderV2::Register(td::TypeBuilder<ProfileHolderV2>& t) {
  t.Field("profileCanvas", &ProfileHolderV2::profileCanvas);
}

namespace {

// The first card on `root` or below it whose objects up to `root` are all switched on (the
// hierarchy may be waking parent first, so "active in the hierarchy" is not known yet).
ProfileCanvas* ActiveCardBelow(td::GameObject& root) {
  for (ProfileCanvas* card : root.GetComponentsInChildren<ProfileCanvas>(true)) {
    bool on = true;
    // Climbs from the card's own object and stops before the root, whose own state is not tested.
    // A card on the root passes without a step; a card that is on but sits under a switched-off
    // child of the root is rejected.
    for (td::Transform* t = card->transform(); on && t && t != root.transform(); t = t->GetParent())
      on = t->gameObject()->IsActiveSelf();
    if (on) return card;
  }
  return nullptr;
}

}  // namespace

// The references are replaced before the base call, which switches on whatever billboardCanvas
// points to. They move together, so the inherited OnDisable hides the same card and the Nickname
// property reads its text.
void ProfileHolderV2::OnEnable() {
  if (ProfileCanvas* card = ActiveCardBelow(*gameObject())) {
    profileCanvas = card;
    billboardCanvas = card;
    nicknameText = card->nickname;
    avatarImage = card->icon;
  }
  ProfileHolder::OnEnable();
}

void PlayerInfoHolder::Register(td::TypeBuilder<PlayerInfoHolder>& t) { t.Method("Clear", &PlayerInfoHolder::Clear); }

void PlayerInfoHolder::Clear() {
  td::GameObject* placeholder = td::Alive(placeholderObject);
  td::GameObject* panel = td::Alive(mainPanel);
  // Swapped as a pair: with just one of them set, neither is touched, so the panel is not hidden
  // with nothing to take its place.
  if (placeholder && panel) {
    placeholder->SetActive(true);
    panel->SetActive(false);
  }
  if (td::Image* image = td::Alive(CarIcon)) image->sprite = nullptr;
  // Holds pointers to the references, so one loop can reset the texts and skip those that are
  // unset or gone.
  const std::pair<td::Ref<td::Text>*, const char*> texts[] = {
      {&NameText, ""}, {&levelText, "0"}, {&wins, "0"}, {&looses, "0"}, {&winLooseRate, "0.0"}};
  for (const auto& [ref, value] : texts)
    if (td::Text* text = td::Alive(*ref)) text->text = value;
  if (td::GameObject* ready = td::Alive(readyObject)) ready->SetActive(false);
}

}  // namespace game
