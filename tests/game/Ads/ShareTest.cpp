// SPDX-License-Identifier: MIT
// The share button and the link opener: the shared text per store, the screenshot shared
// only once written, and the addresses a link button opens.

#include <filesystem>

#include "game/Ads/NativeShare.h"
#include "platform/share/Browser.h"
#include "platform/share/ShareSheet.h"
#include "tests/game/Ads/AdsFixture.h"

namespace game::Tarn::test {
namespace {

// The text is the format with {0} replaced, and on Google Play a line break and the link follow. A
// format without {0} passes through unchanged.
TEST(NativeShareText, MessageAndTheStoreLinkOnlyOnGooglePlay) {
  struct Case {
    const char* market;
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {"GooglePlay", "Share message", "Share message\nhttps://play.example.com/app"},
      {"Amazon", "Share message", "Share message"},
      {"AppStore", "Drive {0}!", "Drive towndrive!"},
      {"GooglePlay", "Drive {0}!", "Drive towndrive!\nhttps://play.example.com/app"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.market);
    // Both store links are set in each case, so the Amazon text lacks its link although the
    // settings have one.
    std::string json = std::string(R"({"type": "AdsSettingsV2", "appLinkGP": "https://play.example.com/app",
        "appLinkAmazon": "https://amazon.example.com/app", "market": ")") + c.market + "\"}";
    AdsWorld w(json.c_str());
    auto* share = w.app_.CreateGameObject("Share")->AddComponent<NativeShare>();
    // A value of its own lets the last check see whether sharing wrote over it: on Google Play the
    // link from the settings takes its place, elsewhere this one stays.
    share->url = "https://example.com/mine";
    share->messageFormat = c.format;
    share->Share();
    w.Frames(1);
    const auto& shared = w.app_.GetService<td::share::ShareSheet>().Shared();
    // Stops the test here if nothing was shared, before the first element is read.
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].text, c.text);
    EXPECT_EQ(share->url, std::string(c.market) == "GooglePlay" ? "https://play.example.com/app" : "https://example.com/mine");
  }
}

TEST(NativeShareImage, TheSheetOpensOnceThisFramesScreenshotIsWritten) {
  AdsWorld w;
  auto* share = w.app_.CreateGameObject("Share")->AddComponent<NativeShare>();
  auto& sheet = w.app_.GetService<td::share::ShareSheet>();
  std::filesystem::path file = w.app_.PersistentDataPath() / "screenshot.png";
  // A file left from an earlier run would make imageExisted true without a new capture. Removing a
  // file that is not there is no error.
  std::filesystem::remove(file);
  share->Share("Look");
  EXPECT_TRUE(sheet.Shared().empty()) << "not before the capture is written";
  w.Frames(1);
  ASSERT_EQ(sheet.Shared().size(), 1u);
  const td::share::SharedItem& item = sheet.Shared()[0];
  EXPECT_TRUE(item.imageExisted);
  // Both sides are compared in canonical form, since the data folder's path may itself contain
  // links or dots.
  EXPECT_EQ(item.imageFile, std::filesystem::weakly_canonical(file));
  EXPECT_EQ(item.action, td::share::Intent::ACTION_SEND);
  EXPECT_EQ(item.type, "image/png");
  EXPECT_EQ(item.chooserTitle, "Share with...");
  EXPECT_EQ(item.subject, "");
  // A search backwards from position 0 can match at the very start and nowhere else, which makes
  // this a prefix test.
  EXPECT_EQ(item.stream.text.rfind("content://", 0), 0u) << "a content link, not a file link";
  EXPECT_TRUE(item.readGrant);

  // A screenshot name that leaves the data folder shares nothing.
  share->ScreenshotName = "../outside.png";
  share->Share("Look");
  w.Frames(1);
  // The first item is still in the list, so a count of one means that the second share added
  // nothing.
  EXPECT_EQ(sheet.Shared().size(), 1u);
  EXPECT_TRUE(w.GetLog().Contains("NativeShare: nothing shared, the screenshot failed"));

  // MakeScreenShot calls back once the file is there.
  bool called = false, existed = false;
  std::filesystem::path other = w.app_.PersistentDataPath() / "shot2.png";
  share->StartRoutine(share->MakeScreenShot("shot2.png", [&] {
    called = true;
    // Taken inside the callback: a look at the disk after the frame would not tell whether the
    // file was there when the callback ran.
    existed = std::filesystem::exists(other);
  }));
  EXPECT_FALSE(called);
  w.Frames(1);
  EXPECT_TRUE(called);
  EXPECT_TRUE(existed);
}

// The first half maps files to content links and back. The second half builds up an intent until
// it meets the three conditions of StartActivity: a chooser, a content link of the sheet and a
// read grant.
TEST(ShareSheetLinks, OnlyFilesOfTheDataFolderWithAReadGrant) {
  AdsWorld w;
  auto& sheet = w.app_.GetService<td::share::ShareSheet>();
  std::string error;
  EXPECT_FALSE(sheet.ContentLinkFor("/etc/passwd", error));
  // This path begins with the data folder but leads out of it through "..", so comparing the
  // leading text would not be enough to refuse it.
  EXPECT_FALSE(sheet.ContentLinkFor(w.app_.PersistentDataPath() / ".." / "x.png", error));
  // The test does not create a.png: a link depends on where the file lies and not on whether it
  // exists.
  auto link = sheet.ContentLinkFor(w.app_.PersistentDataPath() / "a.png", error);
  ASSERT_TRUE(link);
  EXPECT_EQ(sheet.FileFor(*link), std::filesystem::weakly_canonical(w.app_.PersistentDataPath() / "a.png"));
  // A link the sheet did not make gives an empty path.
  EXPECT_TRUE(sheet.FileFor(td::share::Uri::Parse("file:///etc/passwd")).empty());

  using td::share::Intent;
  Intent send;
  send.SetAction(Intent::ACTION_SEND).SetType("image/png").PutExtra(Intent::EXTRA_STREAM, *link);
  EXPECT_FALSE(sheet.StartActivity(send)) << "not a chooser";
  EXPECT_FALSE(sheet.StartActivity(Intent::CreateChooser(send, "t"))) << "no read grant";
  // A copy, so send itself still lacks the grant. With the grant and a chooser in place, the file
  // link is what gets this one refused.
  Intent foreign = send;
  foreign.PutExtra(Intent::EXTRA_STREAM, td::share::Uri::Parse("file:///data/screenshot.png"))
      .AddFlags(Intent::FLAG_GRANT_READ_URI_PERMISSION);
  EXPECT_FALSE(sheet.StartActivity(Intent::CreateChooser(foreign, "t")));
  send.AddFlags(Intent::FLAG_GRANT_READ_URI_PERMISSION);
  EXPECT_TRUE(sheet.StartActivity(Intent::CreateChooser(send, "t")));
  // Of the four attempts the three refused ones left no entry.
  EXPECT_EQ(sheet.Shared().size(), 1u);
}

// The scheme decides: http and https reach the opener, while the other schemes tried and the empty
// string return false and open nothing.
TEST(UrlLinker, OpensWebAddressesOnly) {
  AdsWorld w;
  auto opener = std::make_unique<td::share::RecordingUrlOpener>();
  // The pointer is taken before the move that hands the opener to the browser service. From then
  // on the service owns it, and the test just reads its record.
  auto* opened = opener.get();
  w.app_.GetService<td::share::Browser>().SetOpener(std::move(opener));
  auto* linker = w.app_.CreateGameObject("Links")->AddComponent<URLLinker>();
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {{"https://example.com/x", true}, {"http://example.com", true},
                        {"market://details?id=x", false}, {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},   {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    size_t before = opened->opened.size();
    EXPECT_EQ(linker->OpenLink(c.url), c.opened);
    // The record grows over the cases, so the count is compared with the one taken before the call
    // and not with zero.
    EXPECT_EQ(opened->opened.size(), before + (c.opened ? 1 : 0));
  }
}

}  // namespace
}  // namespace game::Tarn::test
