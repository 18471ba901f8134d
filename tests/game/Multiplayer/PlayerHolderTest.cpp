// SPDX-License-Identifier: MIT
// Player properties: cutting the tuning state into chunks and joining them back, the
// holder's snapshot and live reads with their defaults, publishing for the local player,
// and the name card and player panel components.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Multiplayer/MultiplayerRegistration.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/Network.h"
#include "platform/network/NetworkService.h"

namespace game {
namespace {

using td::net::NetValue;
using td::net::PropertyTable;

// Joins n copies of unit. Unlike the std::string fill constructor, which repeats one char, it can
// repeat a character that takes several bytes in UTF-8.
std::string Repeat(const std::string& unit, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += unit;
  return s;
}

// Builds a player with actor number 2 and just the given properties, so a holder can be read from
// a hand-made table without a room or a second client. Saving through a holder made from it
// publishes nothing.
td::net::Player RemoteWith(PropertyTable properties) {
  td::net::Player p;
  p.actorNumber = 2;
  p.properties = std::move(properties);
  return p;
}

// Each state goes through the full round trip: split, stored under its chunk keys as published
// properties, then read back through With. chunkCharacters gives the expected length of each chunk
// in characters, not bytes. The non-ASCII state has 2 + 300 + 5 + 1 = 308 characters in 621 bytes,
// so it must give chunks of 255 and 53; cutting at 255 bytes would give three chunks and could
// split a character.
TEST(TuningStateChunks, CutOnCharactersAndJoinBack) {
  td::Application app;
  td::Application::Scope scope(app);
  const struct {
    const char* name;
    std::string state;
    std::vector<size_t> chunkCharacters;
  } cases[] = {
      {"empty", "", {}},
      {"exactly one chunk", std::string(255, 'a'), {255}},
      {"one over", std::string(256, 'a'), {255, 1}},
      {"two full", std::string(510, 'a'), {255, 255}},
      // Two-, three- and four-byte characters: no chunk splits one.
      {"non-ASCII", "2|" + Repeat("\xC3\xA9", 300) + Repeat("\xE2\x82\xAC", 5) + "\xF0\x9F\x9A\x97", {255, 53}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> chunks = PhotonPlayerHolder::SplitTuningState(c.state);
    // Must be an ASSERT: the loop below indexes chunkCharacters by chunk, so a surplus chunk would
    // read past its end.
    ASSERT_EQ(chunks.size(), c.chunkCharacters.size());
    PropertyTable published;
    for (size_t i = 0; i < chunks.size(); ++i) {
      EXPECT_EQ(PhotonPlayerHolder::CharacterCount(chunks[i]), c.chunkCharacters[i]);
      published[PhotonPlayerHolder::ChunkKey(i)] = NetValue(chunks[i]);
    }
    // The empty state publishes no chunk at all, and the missing chunk 0 reads back as an empty
    // string.
    EXPECT_EQ(PhotonPlayerHolder::With(RemoteWith(published)).tuningState, c.state);
  }
  EXPECT_EQ(PhotonPlayerHolder::ChunkKey(0), "tuning_state_part0");
}

// Joining reads part0, part1 and so on, and ends at the first key that is missing or not a string,
// keeping what it has so far; part2 is not picked up after a hole. The limit counts characters, so
// two two-byte characters pass a limit of 2. A state over the limit is dropped whole: "abc" with
// limit 2 gives "", not "ab".
TEST(TuningStateChunks, JoiningStopsAtAGapANonStringOrTheLengthLimit) {
  td::Application app;
  td::Application::Scope scope(app);
  const struct {
    const char* name;
    PropertyTable properties;
    size_t limit;
    std::string want;
  } cases[] = {
      {"gap", {{"tuning_state_part0", NetValue("ab")}, {"tuning_state_part2", NetValue("cd")}}, 100, "ab"},
      {"non-string chunk",
       {{"tuning_state_part0", NetValue("ab")}, {"tuning_state_part1", NetValue(int32_t{7})},
        {"tuning_state_part2", NetValue("cd")}},
       100,
       "ab"},
      {"no chunk 0", {{"tuning_state", NetValue("whole")}}, 100, ""},
      {"at the limit", {{"tuning_state_part0", NetValue("\xC3\xA9\xC3\xA9")}}, 2, "\xC3\xA9\xC3\xA9"},
      {"over the limit", {{"tuning_state_part0", NetValue("abc")}}, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PhotonPlayerHolder::JoinTuningState(c.properties, c.limit), c.want);
  }
  // The limit appears in the message, so this matches the cases run with limit 2, of which just
  // the last goes over it.
  EXPECT_TRUE(app.GetLog().Contains("PhotonPlayerHolder: tuning state over 2 characters ignored"));
}

TEST(PlayerHolder, ReadsDefaultsForMissingOrMistypedProperties) {
  td::Application app;
  td::Application::Scope scope(app);
  PhotonPlayerHolder none = PhotonPlayerHolder::With(RemoteWith({}));
  EXPECT_EQ(none.carId, "");
  EXPECT_EQ(none.carColorIndex, -1);  // though a new holder starts at 0
  EXPECT_EQ(none.nickname, "Blaster!");
  EXPECT_EQ(none.carNumber, "PLAYER");
  EXPECT_EQ(none.tuningState, "");
  EXPECT_EQ(PhotonPlayerHolder().carColorIndex, 0);

  // Every property is present but has the wrong type. None is converted, so the number 3 does not
  // become the car id "3"; each falls back to the same default as a missing one.
  PhotonPlayerHolder wrong = PhotonPlayerHolder::With(RemoteWith({{"player_car", NetValue(int32_t{3})},
                                                                  {"nickname", NetValue(1.5f)},
                                                                  {"car_color", NetValue("red")},
                                                                  {"car_number", NetValue(true)}}));
  EXPECT_EQ(wrong.carId, "");
  EXPECT_EQ(wrong.nickname, "Blaster!");
  EXPECT_EQ(wrong.carColorIndex, -1);
  EXPECT_EQ(wrong.carNumber, "PLAYER");

  PhotonPlayerHolder bob = PhotonPlayerHolder::With(RemoteWith(
      {{"player_car", NetValue("car_02")}, {"nickname", NetValue("Bob")}, {"car_color", NetValue(int32_t{4})},
       {"car_number", NetValue("B0B")}}));
  EXPECT_EQ(bob.carId, "car_02");
  EXPECT_EQ(bob.nickname, "Bob");
  EXPECT_EQ(bob.carColorIndex, 4);
  EXPECT_EQ(bob.carNumber, "B0B");
  bob.SetNickname("Robert");  // the setters change the snapshot only
  EXPECT_EQ(bob.nickname, "Robert");
  // Nickname() reads the player's properties, while the nickname field holds the holder's own
  // copy. The two differ from a setter call until the change is published.
  EXPECT_EQ(bob.Nickname(), "Bob");
}

// No connection is made here: what Save publishes can be read back through LocalPlayer outside a
// room.
TEST(PlayerHolder, SavePublishesForTheLocalPlayerOnly) {
  td::Application app;
  td::Application::Scope scope(app);
  RegisterMultiplayer(app);
  app.GetService<td::net::NetworkService>().UseServer(std::make_shared<td::net::LocalRoomServer>());

  PhotonPlayerHolder holder = PhotonPlayerHolder::With(td::net::Network::LocalPlayer());
  holder.SetCar("car_02");
  holder.SetNickname("Ann");
  holder.SetCarColor(3);
  holder.SetCarNumber("ANN");
  // 600 characters make chunks of 255, 255 and 90, so the highest key is tuning_state_part2.
  holder.SetTuningState(std::string(600, 'x'));
  holder.Save();
  td::net::Player local = td::net::Network::LocalPlayer();
  EXPECT_EQ(PhotonPlayerHolder::With(local).tuningState, std::string(600, 'x'));
  EXPECT_NE(td::net::FindProperty(local.properties, "tuning_state_part2"), nullptr);
  EXPECT_EQ(td::net::FindProperty(local.properties, "car_color"), nullptr);  // never published
  EXPECT_EQ(td::net::FindProperty(local.properties, "car_number"), nullptr);
  // The state exists in chunks only; the undivided key is neither written by Save nor read when
  // joining.
  EXPECT_EQ(td::net::FindProperty(local.properties, "tuning_state"), nullptr);

  // A shorter state after a longer one reads back as itself: the old higher chunks go.
  PhotonPlayerHolder again = PhotonPlayerHolder::With(td::net::Network::LocalPlayer());
  // These 20 characters fit in part0 alone. If part1 and part2 stayed behind, joining would run on
  // into them and append 345 old x characters.
  again.SetTuningState("2|ANN|0|0.5|[False-]");
  again.Save();
  // local is a value taken before the second Save, so it has to be fetched again to see the new
  // properties.
  local = td::net::Network::LocalPlayer();
  EXPECT_EQ(PhotonPlayerHolder::With(local).TuningState(), "2|ANN|0|0.5|[False-]");
  EXPECT_EQ(td::net::FindProperty(local.properties, "tuning_state_part1"), nullptr);
  // The second holder was filled from the published properties, so saving it with a new tuning
  // state keeps the nickname.
  EXPECT_EQ(PhotonPlayerHolder::With(local).Nickname(), "Ann");

  // Another player's holder publishes nothing.
  PhotonPlayerHolder other = PhotonPlayerHolder::With(RemoteWith({}));
  other.SetNickname("Mallory");
  other.Save();
  EXPECT_EQ(PhotonPlayerHolder::With(td::net::Network::LocalPlayer()).Nickname(), "Ann");
  EXPECT_TRUE(app.GetLog().Contains("Player properties can be published for the local player only"));
}

TEST(ProfileCards, SecondHolderTakesItsCardFromTheProfileCanvas) {
  td::Application app;
  td::Application::Scope scope(app);
  RegisterMultiplayer(app);
  td::GameObject* car = app.CreateGameObject("Car");
  // The car stays inactive while the card and its fields are put together, so the holder finds a
  // complete card when activation starts it.
  car->SetActive(false);
  td::GameObject* cardObject = td::CreateUiObject(app, "Card", car->transform());
  auto* card = cardObject->AddComponent<ProfileCanvas>();
  card->nickname = td::CreateUiObject(app, "Nick", cardObject->transform())->AddComponent<td::Text>();
  card->icon = td::CreateUiObject(app, "Icon", cardObject->transform())->AddComponent<td::Image>();
  auto* holder = car->AddComponent<ProfileHolderV2>();
  car->SetActive(true);
  EXPECT_EQ(holder->profileCanvas.Get(), card);
  EXPECT_EQ(holder->billboardCanvas.Get(), card);
  EXPECT_EQ(holder->nicknameText.Get(), card->nickname.Get());
  EXPECT_EQ(holder->avatarImage.Get(), card->icon.Get());
  // The card's object follows the holder's enabled state, although the card sits on a child
  // object.
  holder->SetEnabled(false);
  EXPECT_FALSE(cardObject->IsActiveSelf());
  holder->SetEnabled(true);
  EXPECT_TRUE(cardObject->IsActiveSelf());

  // Without a card below it, the holder keeps what the scene set.
  td::GameObject* bare = app.CreateGameObject("Bare");
  bare->SetActive(false);
  auto* plain = bare->AddComponent<ProfileHolderV2>();
  // Assigned before activation, as a scene would supply it, so the holder starts with the
  // reference already in place. A failed search must not overwrite it with null.
  plain->billboardCanvas = card;
  bare->SetActive(true);
  EXPECT_EQ(plain->billboardCanvas.Get(), card);
  EXPECT_EQ(plain->profileCanvas.Get(), nullptr);
}

TEST(ProfileCards, PlayerPanelClearsWhatIsSet) {
  td::Application app;
  td::Application::Scope scope(app);
  td::GameObject* panel = app.CreateGameObject("Panel");
  auto* info = panel->AddComponent<PlayerInfoHolder>();
  td::GameObject* main = app.CreateGameObject("Main");
  td::GameObject* placeholder = app.CreateGameObject("Placeholder");
  // The objects start in the opposite state to the one Clear should leave, and the icon and texts
  // start filled, so each check below can fail if Clear skips its target.
  placeholder->SetActive(false);
  td::GameObject* ready = app.CreateGameObject("Ready");
  auto* icon = td::CreateUiObject(app, "Icon")->AddComponent<td::Image>();
  icon->sprite = td::Sprite::FromTexture(std::make_shared<td::Texture2D>(4, 4));
  auto text = [&](const char* name) {
    auto* t = td::CreateUiObject(app, name)->AddComponent<td::Text>();
    t->text = "x";
    return t;
  };
  info->mainPanel = main;
  info->placeholderObject = placeholder;
  info->readyObject = ready;
  info->CarIcon = icon;
  info->NameText = text("Name");
  info->levelText = text("Level");
  info->wins = text("Wins");
  // looses and winLooseRate stay unset: skipped.
  info->Clear();
  EXPECT_TRUE(placeholder->IsActiveSelf());
  EXPECT_FALSE(main->IsActiveSelf());
  EXPECT_FALSE(ready->IsActiveSelf());
  EXPECT_EQ(icon->sprite, nullptr);
  EXPECT_EQ(info->NameText->text, "");
  // Counters are reset to "0", whereas the name becomes empty.
  EXPECT_EQ(info->levelText->text, "0");
  EXPECT_EQ(info->wins->text, "0");

  // Without a placeholder the main panel stays as it is.
  main->SetActive(true);
  info->placeholderObject = td::Ref<td::GameObject>();
  info->Clear();
  EXPECT_TRUE(main->IsActiveSelf());
}

}  // namespace
}  // namespace game
