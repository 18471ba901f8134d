// SPDX-License-Identifier: MIT
// PlayerMoney: the stored form, changes with their events and sound, debug mode, and a
// stored balance that cannot be read.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "game/Profile/PlayerMoney.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/Profile/ProfileRegistration.h"

namespace game {
namespace {

// Runs PlayerMoney in a small scene and watches four results: the stored text, the labels shown,
// the amounts reported as changes, and the number of sounds played. MoneyScene leaves the money
// object inactive, so a test can first put a balance into the prefs; Enable() then wakes the
// component, which loads that balance and shows its first label. Later changes go through the
// component's own methods. Stored balances are written with EncodeBalance, or as literal text
// where the exact form is what matters.
constexpr const char* KEY = "929481820";  // hash of "player_money"

constexpr const char* CLIP = "coins";

// The scene's money object, inactive until Enable(); by default with an audio source
// that holds the money sound.
struct MoneyScene {
  // The order counts. The audio source is added ahead of PlayerMoney so that it is there to be
  // found on waking, and the listeners are attached while the object is inactive so that the label
  // raised by loading is recorded too.
  explicit MoneyScene(bool withSound = true, bool debug = false, bool audio = true) {
    RegisterProfile(app);
    td::GameObject* go = app.CreateGameObject("Money");
    go->SetActive(false);
    if (audio) {
      auto* source = go->AddComponent<td::AudioSource>();
      // Otherwise the source could play the clip as the object wakes and spoil the count in
      // Sounds().
      source->playOnAwake = false;
      source->SetClip(td::AudioClip::Create(CLIP, 0.5f));
    }
    money = go->AddComponent<PlayerMoney>();
    money->withSound = withSound;
    money->debug = debug;
    // The listeners capture this, so a MoneyScene must stay where it was built and not be copied
    // or moved.
    money->onMoneyUpdate.AddListener([this](std::string s) { labels.push_back(s); });
    money->onMoneyChanged.AddListener([this](int v) { changes.push_back(v); });
  }
  void Enable() { money->gameObject()->SetActive(true); }
  // The marker tells a missing key from a stored empty text, which counts as an unreadable
  // balance.
  std::string Stored() const { return PlayerPrefs::GetString(KEY, "<absent>"); }
  size_t Sounds() { return app.GetService<td::AudioSystem>().PlayCount(CLIP); }

  td::Application app;
  PlayerMoney* money = nullptr;
  std::vector<std::string> labels;
  std::vector<int> changes;
};

// Takes 1500 as 0x000005DC, whose bytes in little-endian order are DC 05 00 00, and Base64 makes
// "3AUAAA==" of them. Negative amounts are stored in two's complement, so -1 is four FF bytes.
TEST(PlayerMoneyStoredForm, Base64OfFourLittleEndianBytes) {
  struct Case {
    int32_t money;
    const char* text;
  };
  const Case cases[] = {{0, "AAAAAA=="},      {1, "AQAAAA=="},         {1500, "3AUAAA=="},
                        {-1500, "JPr//w=="},  {-1, "/////w=="},        {INT_MAX, "////fw=="},
                        {INT_MIN, "AAAAgA=="}};
  MoneyScene scene;
  EXPECT_EQ(PlayerMoney::PREFS_TAG(), KEY);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    EXPECT_EQ(PlayerMoney::EncodeBalance(c.money), c.text);
    EXPECT_EQ(PlayerMoney::DecodeBalance(c.text), c.money);
    // The scene has not been enabled here, so storing and reading a balance must work before the
    // component wakes.
    ASSERT_TRUE(scene.money->SetMoney(c.money));
    EXPECT_EQ(scene.Stored(), c.text);
    EXPECT_EQ(scene.money->Money(), c.money);
  }
  // Unreadable forms; extra bytes after the first four are ignored.
  for (const char* bad : {"", "AAA", "AAAA", "AAA=", "AAAAAA=", "!!!!!!!!", "AAAAAA==\n", "AAAA AA=="})
    EXPECT_EQ(PlayerMoney::DecodeBalance(bad), std::nullopt) << '"' << bad << '"';
  // Eight characters give six bytes, and the first four, 01 00 00 00, are the balance. "AAAA" in
  // the list above is well-formed Base64 but holds three bytes, which is too few.
  EXPECT_EQ(PlayerMoney::DecodeBalance("AQAAAAAA"), 1);
}

// Loading with no stored key still raises one label, but it must not create the key. Debug mode
// changes the label and not the balance.
TEST(PlayerMoney, FreshInstallShowsZeroOrInfWithoutStoringAnything) {
  for (bool debug : {false, true}) {
    MoneyScene scene(true, debug);
    scene.Enable();
    EXPECT_EQ(scene.money->mDefaultMoney, "AAAAAA==");
    EXPECT_EQ(scene.money->Money(), 0);
    EXPECT_EQ(scene.labels, std::vector<std::string>{debug ? "INF" : "0"});
    EXPECT_FALSE(PlayerPrefs::HasKey(KEY));
  }
}

TEST(PlayerMoney, AddMoneyStoresRaisesBothEventsAndPlaysTheSound) {
  MoneyScene scene;
  PlayerPrefs::SetString(KEY, PlayerMoney::EncodeBalance(1000));
  scene.Enable();
  // Loading a balance shows it but plays nothing, and the changes list below proves that it raises
  // no change event either.
  EXPECT_EQ(scene.Sounds(), 0u);
  ASSERT_TRUE(td::CallByName(scene.money, "AddMoney", td::Value(500)));  // as a mission pays
  EXPECT_EQ(scene.Stored(), "3AUAAA==");
  EXPECT_EQ(scene.labels, (std::vector<std::string>{"1000", "1500"}));
  EXPECT_EQ(scene.changes, std::vector<int>{500});
  EXPECT_EQ(scene.Sounds(), 1u);

  scene.money->AddMoney(0);
  // The second argument holds back the sound alone; both events are still raised.
  scene.money->AddMoney(7, false);
  EXPECT_EQ(scene.labels.size(), 3u) << "0 is silent, the quiet change is not";
  EXPECT_EQ(scene.changes, (std::vector<int>{500, 7}));
  EXPECT_EQ(scene.Sounds(), 1u);
  EXPECT_EQ(scene.money->Money(), 1507);
}

TEST(PlayerMoney, NoSoundWithoutWithSound) {
  MoneyScene scene(false);
  scene.Enable();
  scene.money->AddMoney(10);
  EXPECT_EQ(scene.Sounds(), 0u);
}

// The source is created on waking, when sound is wanted and the object has none. With sound turned
// off the object is left without one.
TEST(PlayerMoney, WithSoundAddsASilentSourceWhenTheObjectHasNone) {
  MoneyScene bare(true, false, false);
  bare.Enable();
  auto* added = bare.money->GetComponent<td::AudioSource>();
  ASSERT_NE(added, nullptr);
  EXPECT_FALSE(added->playOnAwake);
  EXPECT_EQ(bare.money->source.Get(), added);

  MoneyScene quiet(false, false, false);
  quiet.Enable();
  EXPECT_EQ(quiet.money->GetComponent<td::AudioSource>(), nullptr);
}

TEST(PlayerMoney, GetMoneyRefusesWhatThePlayerDoesNotHave) {
  MoneyScene scene;
  PlayerPrefs::SetString(KEY, PlayerMoney::EncodeBalance(100));
  scene.Enable();
  // Drops the label raised by loading, so that what follows sees just the effects of the refused
  // calls.
  scene.labels.clear();
  EXPECT_FALSE(scene.money->TryToGetMoney(200));
  EXPECT_FALSE(scene.money->GetMoney(200));
  EXPECT_EQ(scene.Stored(), PlayerMoney::EncodeBalance(100));
  EXPECT_TRUE(scene.labels.empty());
  EXPECT_TRUE(scene.changes.empty());
  EXPECT_EQ(scene.Sounds(), 0u);

  // Written straight to the prefs while the component is live: the balance is read from there
  // again and not kept in a member.
  PlayerPrefs::SetString(KEY, PlayerMoney::EncodeBalance(300));
  // Having exactly the amount asked for is enough. This call just asks; the single change of -200
  // below shows that it took nothing.
  EXPECT_TRUE(scene.money->TryToGetMoney(300));
  EXPECT_TRUE(scene.money->GetMoney(200));
  EXPECT_EQ(scene.money->Money(), 100);
  EXPECT_EQ(scene.labels, std::vector<std::string>{"100"});
  EXPECT_EQ(scene.changes, std::vector<int>{-200});
  EXPECT_EQ(scene.Sounds(), 1u);
}

// Payments are still subtracted in debug mode, so 100 less 500 is stored as -400 although the
// label stays "INF". GetAll then does nothing: no new label, no change event.
TEST(PlayerMoney, DebugModeAlwaysPaysShowsInfAndKeepsGetAllFromEmptying) {
  MoneyScene scene(true, true);
  PlayerPrefs::SetString(KEY, PlayerMoney::EncodeBalance(100));
  scene.Enable();
  EXPECT_TRUE(scene.money->TryToGetMoney(INT_MAX));
  EXPECT_TRUE(scene.money->GetMoney(500));
  EXPECT_EQ(scene.money->Money(), -400);
  scene.money->GetAll();
  EXPECT_EQ(scene.money->Money(), -400);
  EXPECT_EQ(scene.labels, (std::vector<std::string>{"INF", "INF"}));
  EXPECT_EQ(scene.changes, std::vector<int>{-500});
}

// Silent refers to the sound; the label and the change event, with the whole balance as a negative
// amount, are still raised.
TEST(PlayerMoney, GetAllEmptiesSilently) {
  MoneyScene scene;
  PlayerPrefs::SetString(KEY, PlayerMoney::EncodeBalance(750));
  scene.Enable();
  scene.money->GetAll();
  EXPECT_EQ(scene.money->Money(), 0);
  EXPECT_EQ(scene.Stored(), "AAAAAA==");
  EXPECT_EQ(scene.changes, std::vector<int>{-750});
  EXPECT_EQ(scene.labels.back(), "0");
  EXPECT_EQ(scene.Sounds(), 0u);
}

// Going past the int32 maximum wraps around to the minimum instead of being refused or clamped.
TEST(PlayerMoney, ArithmeticWrapsAt32Bits) {
  MoneyScene scene;
  PlayerPrefs::SetString(KEY, PlayerMoney::EncodeBalance(INT_MAX));
  scene.Enable();
  scene.money->AddMoney(1);
  EXPECT_EQ(scene.money->Money(), INT_MIN);
  scene.money->GetAll();  // negating INT_MIN must not overflow
  EXPECT_EQ(scene.money->Money(), 0);
  // Taking away INT_MIN would be a change of plus 2147483648, which does not fit in 32 bits and
  // wraps back to INT_MIN.
  EXPECT_EQ(scene.changes, (std::vector<int>{1, INT_MIN}));
}

// The balance is unchanged, but loading writes it back in the exact four-byte form.
TEST(PlayerMoney, LoadMoneyReencodesAReadableStoredBalance) {
  MoneyScene scene;
  PlayerPrefs::SetString(KEY, "AQAAAAAA");  // six bytes: 1 and two extra zero bytes
  scene.Enable();
  EXPECT_EQ(scene.Stored(), "AQAAAA==");
  EXPECT_EQ(scene.labels, std::vector<std::string>{"1"});
}

TEST(PlayerMoney, UnreadableBalanceCountsAsZeroIsLoggedAndStaysUntilARealChange) {
  for (const char* bad : {"not base64!", "AAA=", ""}) {
    SCOPED_TRACE(bad);
    MoneyScene scene;
    PlayerPrefs::SetString(KEY, bad);
    scene.Enable();
    EXPECT_EQ(scene.money->Money(), 0);
    EXPECT_EQ(scene.money->Money(), 0);
    EXPECT_EQ(scene.labels, std::vector<std::string>{"0"});
    // The balance has been read several times by now, yet the problem is logged once.
    EXPECT_EQ(scene.app.GetLog().Count("stored balance"), 1u);
    // None of the next four calls is a real change: a reload, an addition of 0, emptying a balance
    // of 0, and a payment refused for lack of money. None may overwrite the damaged text, which
    // would destroy what is left of it.
    scene.money->LoadMoney();
    scene.money->AddMoney(0);
    scene.money->GetAll();  // 0 to take: no change
    EXPECT_FALSE(scene.money->GetMoney(1));
    EXPECT_EQ(scene.Stored(), bad) << "left as it is";
    EXPECT_TRUE(scene.changes.empty());

    // The first real change starts from 0 and replaces the text: 50 is 0x32, stored as "MgAAAA==".
    scene.money->AddMoney(50);
    EXPECT_EQ(scene.Stored(), "MgAAAA==");
    EXPECT_EQ(scene.labels.back(), "50");
  }
}

// The key exists but holds an integer. It must not be taken for a balance of 1234, and loading
// must leave it in place.
TEST(PlayerMoney, BalanceOfAnotherKindReadsAsZeroAndIsNotOverwrittenOnLoad) {
  MoneyScene scene;
  PlayerPrefs::SetInt(KEY, 1234);
  scene.Enable();
  EXPECT_EQ(scene.money->Money(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(KEY, 0), 1234);
}

}  // namespace
}  // namespace game
