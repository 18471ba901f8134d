// SPDX-License-Identifier: MIT
#include "platform/network/NetworkSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace td::net {
namespace {

// Reads the real settings file, so changing its streamRate means changing the 10 expected here.
TEST(NetworkSettings, ShippedFileLoads) {
  SettingsResult r = LoadNetworkSettings(DefaultNetworkSettingsPath());
  // Fatal, because the lines below dereference settings, which is empty when loading fails.
  ASSERT_TRUE(r.settings) << r.error;
  EXPECT_FALSE(r.settings->applicationId.empty());
  EXPECT_FALSE(r.settings->serverAddress.empty());
  EXPECT_EQ(r.settings->streamRate, 10);
}

// A number outside its range does not refuse the text: it is pulled to the nearest bound and
// reported in the warning. The unknown field "extra" is let through as well.
TEST(NetworkSettings, OptionalFieldsDefaultAndOutOfRangeValuesClamp) {
  std::string warning;
  SettingsResult r = ParseNetworkSettings(
      R"({"applicationId":"secret-id","serverAddress":"inproc://x","streamRate":500,
          "maxMessageBytes":10,"extra":[1,2]})", &warning);
  ASSERT_TRUE(r.settings) << r.error;
  // The upper bound: 500 becomes 60.
  EXPECT_EQ(r.settings->streamRate, 60);
  // The lower bound: 10 is raised to the minimum.
  EXPECT_EQ(r.settings->limits.maxMessageBytes, MIN_MESSAGE_BYTES);
  // The text does not set this limit, yet it has to end up below the message limit that was just
  // clamped.
  EXPECT_LT(r.settings->limits.maxPlayerPropertyBytes, MIN_MESSAGE_BYTES);
  EXPECT_NE(warning.find("streamRate"), std::string::npos);
  // Warnings may name fields but must not repeat the application id.
  EXPECT_EQ(warning.find("secret-id"), std::string::npos);
}

// What one peer may cost the server: defaults that hold a free ride room, and a Connect
// deadline kept in a range where honest clients still make it.
TEST(NetworkSettings, TheServersPeerLimitsReadDefaultAndClamp) {
  // Just the two required fields, so each value checked below is a default.
  SettingsResult plain = ParseNetworkSettings(R"({"applicationId":"id","serverAddress":"inproc://x"})");
  ASSERT_TRUE(plain.settings) << plain.error;
  EXPECT_EQ(plain.settings->maxObjectsPerPlayer, 32u);
  EXPECT_EQ(plain.settings->maxObjectsPerRoom, 256u);
  EXPECT_EQ(plain.settings->connectWithinMs, 5000u);
  EXPECT_EQ(plain.settings->maxLinksPerAddress, 16u);
  EXPECT_EQ(plain.settings->lobbyAddress, "");
  std::string warning;
  SettingsResult set = ParseNetworkSettings(
      R"({"applicationId":"id","serverAddress":"inproc://x","maxObjectsPerPlayer":4,"maxObjectsPerRoom":40,
          "connectWithinMs":10,"maxLinksPerAddress":3,"lobbyAddress":"redis://10.0.0.9:6379"})", &warning);
  ASSERT_TRUE(set.settings) << set.error;
  EXPECT_EQ(set.settings->maxObjectsPerPlayer, 4u);
  EXPECT_EQ(set.settings->maxObjectsPerRoom, 40u);
  // 10 lies under the floor and is raised to 500; the other numbers are in range and kept as
  // given.
  EXPECT_EQ(set.settings->connectWithinMs, 500u);
  EXPECT_EQ(set.settings->maxLinksPerAddress, 3u);
  EXPECT_EQ(set.settings->lobbyAddress, "redis://10.0.0.9:6379");
  EXPECT_NE(warning.find("connectWithinMs clamped to 500"), std::string::npos);
  // Zero objects per room is refused outright, unlike the too small connectWithinMs above, which
  // is only raised.
  EXPECT_FALSE(ParseNetworkSettings(R"({"applicationId":"id","serverAddress":"inproc://x","maxObjectsPerRoom":0})").settings);
}

TEST(NetworkSettings, InvalidTextIsRefusedWithoutThrowingOrLeakingTheId) {
  // The reason is a part of the error, not all of it. For wrong types and values it is just the
  // name of the offending field.
  struct Case {
    const char* json;
    const char* reason;
  } cases[] = {
      {"", "not valid JSON at line 1, column 1"},
      {"{\"applicationId\":", "not valid JSON at line 1, column 18"},
      {"[1]", "not a JSON object"},
      {R"({"applicationId":"secret-id","serverAddress":"a","streamRate":1e999})",
       "not valid JSON at line 1, column 67: a number too large to hold"},
      {R"({"serverAddress":"a"})", "applicationId"},
      {R"({"applicationId":"secret-id","serverAddress":""})", "serverAddress"},
      {R"({"applicationId":7,"serverAddress":"a"})", "applicationId"},
      {R"({"applicationId":"secret-id","serverAddress":"a","lobbyAddress":6379})", "lobbyAddress"},
      {R"({"applicationId":"secret-id","serverAddress":"a","streamRate":"fast"})", "streamRate"},
      {R"({"applicationId":"secret-id","serverAddress":"a","maxMessageBytes":-1})", "maxMessageBytes"},
      {R"({"applicationId":"secret-id","serverAddress":"a","maxRoomPropertyBytes":1e99})",
       "maxRoomPropertyBytes"},
  };
  // Columns count from 1. Text that ends too early is reported one past its end: the second case
  // has 17 characters and breaks at column 18. The number too large to hold fills columns 63 to 67
  // and is reported at its last digit.
  for (const Case& c : cases) {
    SettingsResult r = ParseNetworkSettings(c.json);
    EXPECT_FALSE(r.settings) << c.json;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.json << " -> " << r.error;
    EXPECT_EQ(r.error.find("secret-id"), std::string::npos) << r.error;
  }
  EXPECT_FALSE(LoadNetworkSettings("/nonexistent/NetworkSettings.json").settings);
}

// A file that does not parse is refused with where and why it breaks, but nothing the
// parser read from it.
TEST(NetworkSettings, AMalformedFileIsRefusedWithThePositionAndWithoutTheId) {
  // The name carries the run's gtest seed, and the file lies in the system's temporary directory.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("td_network_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
  std::ofstream(file, std::ios::binary) << "{\n  \"applicationId\": \"secret-id\" \"serverAddress\": \"a\"}";
  SettingsResult r = LoadNetworkSettings(file.string());
  // Removed before the checks; the result no longer needs the file.
  std::filesystem::remove(file);
  EXPECT_FALSE(r.settings);
  EXPECT_NE(r.error.find("is malformed at line 2, column 46: syntax error"), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find("secret-id"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace td::net
