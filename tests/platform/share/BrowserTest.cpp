// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Application.h"
#include "platform/share/Browser.h"

namespace td::share {
namespace {

// Checks how an address is judged and then opened: IsOpenableUrl accepts or rejects the text,
// Browser::OpenURL logs a refusal or passes the address to the installed opener, and
// DesktopUrlOpener starts a program with it. The opener sits in the Browser singleton, so the
// Browser test installs its own before opening anything. The desktop test calls its opener
// directly, without Browser's check in front.
TEST(UrlCheck, OnlyWellFormedWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://example.com", true},
      {"http://example.com/a?b=c#d", true},
      {"HTTPS://Example.com/path", true},
      {"https://user@example.com:8080/x", true},
      {"https://example.com/a;b$(id)`x`'\"|&", true},  // shell characters are only text here
      {"https://例え.jp/パス", true},
      {"", false},
      {"example.com", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://:80/", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"https://example.com/\x7f", false},
      {"https://example.com/\xff", false},
      {"-https://example.com", false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(IsOpenableUrl(c.url, &why), c.ok) << c.url << " " << why;
  }
  // 20 bytes of prefix plus MAX_URL_BYTES letters: well formed otherwise, so the length alone gets
  // it refused.
  EXPECT_FALSE(IsOpenableUrl("https://example.com/" + std::string(MAX_URL_BYTES, 'a')));
}

TEST(Browser, RefusedAddressesAreLoggedAndNotHandedOn) {
  Application app;
  auto recorder = std::make_unique<RecordingUrlOpener>();
  // Ownership moves to the Browser, so this pointer is kept to read the record; it is used only
  // until the opener is replaced below.
  RecordingUrlOpener* r = recorder.get();
  Browser::Instance().SetOpener(std::move(recorder));
  EXPECT_TRUE(Browser::OpenURL("https://example.com/x"));
  EXPECT_FALSE(Browser::OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(Browser::OpenURL("https://example.com/\nforged line"));
  EXPECT_EQ(r->opened, std::vector<std::string>{"https://example.com/x"});
  EXPECT_TRUE(app.GetLog().Contains("Browser: not opening 'file:///etc/passwd': only http and https addresses are opened"));
  // The newline comes out as '?', so an address cannot begin a log line of its own.
  EXPECT_TRUE(app.GetLog().Contains("Browser: not opening 'https://example.com/?forged line'"));

  Browser::Instance().SetOpener(std::make_unique<LogUrlOpener>(app.GetLog()));
  EXPECT_TRUE(Browser::OpenURL("https://example.com/logged"));
  EXPECT_TRUE(app.GetLog().Contains("Open URL: https://example.com/logged"));
}

TEST(DesktopOpener, HandsTheAddressOverAsOneArgumentWithoutAShell) {
  auto record = std::filesystem::temp_directory_path() /
                ("td-opener-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  ::setenv("TD_RECORD_FILE", record.c_str(), 1);
  DesktopUrlOpener opener(std::string(TOWNDRIVE_TEST_DATA) + "/record-args.sh");
  const std::string url = "https://example.com/a;touch${IFS}pwned$(id)`id`&x='1'|y";
  std::string error;
  ASSERT_TRUE(opener.Open(url, error)) << error;
  // The script may still be running when Open returns, so its file is polled for up to 500 x 10 ms
  // = 5 s.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::stringstream got;
  got << in.rdbuf();
  // A shell would split the address at ; & and | and expand ${IFS} and $(id); a count of 1 and the
  // unchanged text rule that out.
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  std::filesystem::remove(record);

  DesktopUrlOpener missing("/nonexistent/opener");
  EXPECT_FALSE(missing.Open(url, error));
  EXPECT_NE(error.find("cannot start /nonexistent/opener"), std::string::npos) << error;
}

}  // namespace
}  // namespace td::share
