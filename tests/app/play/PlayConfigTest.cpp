// SPDX-License-Identifier: MIT
// The window's config file and command line: what each accepts, the line a fault names, and
// that the command line wins over the file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/play/PlayConfig.h"
#include "app/play/PlayOptions.h"

namespace td::play {
namespace {

// The sample mixes what a hand-written file may hold: a whole-line comment, an empty line, a
// comment after a value, yes for true, and an equals sign with or without blanks around it.
TEST(PlayConfig, ReadsEverySettingAndSkipsCommentsAndBlankLines) {
  std::string error;
  auto config = ParsePlayConfig(
      "# settings\n\nsize = 1600x900\nfullscreen = yes   # on the big screen\nserver = 10.0.0.2:5055\n"
      "key.I = UpArrow\nkey.k=DownArrow\n",
      "towndrive.conf", error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->size, (WindowSize{1600, 900}));
  EXPECT_EQ(config->fullscreen, true);
  EXPECT_EQ(config->server, "10.0.0.2:5055");
  // The key in the name is the map's key and the one after the equals sign its value. The file
  // writes key.k in lower case, yet the entry is found under KeyCode::K. at() throws on a missing
  // entry, which also fails the test.
  EXPECT_EQ(config->keys.at(KeyCode::I), KeyCode::UpArrow);
  EXPECT_EQ(config->keys.at(KeyCode::K), KeyCode::DownArrow);
}

TEST(PlayConfig, AFaultNamesTheFileAndLine) {
  // The text is a std::string because one case holds a NUL, where a plain C string would end. That
  // literal is split after \0 so that the zeros behind it are not read as part of the octal
  // escape, and its length of 15 takes in the NUL and stops before the newline.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"size = 800x600\nfullscreen\n", "c.conf:2: expected key = value, found 'fullscreen'"},
      {"size =\n", "c.conf:1: expected key = value"},
      {"\n\nsize = 800 by 600\n", "c.conf:3: size needs WIDTHxHEIGHT"},
      {"size = 10x10\n", "c.conf:1: size needs WIDTHxHEIGHT (64 to 16384 each), not '10x10'"},
      {"fullscreen = maybe\n", "c.conf:1: fullscreen needs true or false, not 'maybe'"},
      {"server = nowhere\n", "c.conf:1: server needs HOST:PORT, not 'nowhere'"},
      {"key.Up = W\n", "c.conf:1: no key named 'Up'"},
      {"key.W = Jump\n", "c.conf:1: no key named 'Jump'"},
      {"sise = 800x600\n", "c.conf:1: unknown setting 'sise'"},
      {"size = 800x600\nsize = 900x600\n", "c.conf:2: size is set twice"},
      {std::string("size = 8\0""00x600\n", 15), "c.conf:1: not a text line"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParsePlayConfig(c.text, "c.conf", error)) << c.text;
    // rfind with position 0 matches at the start and nowhere else, so an entry may leave off the
    // end of a message but must have the file name and line right.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
  }
}

TEST(PlayConfig, TheCommandLineOverridesTheFileAndTheFileTheDefaults) {
  std::string error;
  auto config = ParsePlayConfig("size = 1600x900\nfullscreen = true\nserver = 10.0.0.2:5055\n", "c.conf", error);
  ASSERT_TRUE(config) << error;
  auto options = ParsePlayOptions({"--size", "800x600", "--server=127.0.0.1:6000"}, error);
  ASSERT_TRUE(options) << error;
  // The options are parsed first and the config is applied to them afterwards: a value already set
  // stays, and an unset one is filled in. Here size and server stay, and fullscreen is filled.
  ApplyConfig(*config, *options);
  EXPECT_EQ(options->size, (WindowSize{800, 600}));
  EXPECT_EQ(options->server, "127.0.0.1:6000");
  EXPECT_EQ(options->fullscreen, true) << "what the command line leaves unsaid comes from the file";

  auto plain = ParsePlayOptions({}, error);
  ASSERT_TRUE(plain);
  ApplyConfig(PlayConfig{}, *plain);
  EXPECT_FALSE(plain->size) << "neither says: the window's own default";
  EXPECT_FALSE(plain->fullscreen);
}

TEST(PlayConfig, AMissingDefaultFileIsNoErrorButANamedOneIs) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("towndrive-play-config-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string error;
  // The flag tells whether the file must exist: false for the default path, true for one the user
  // named. It excuses a missing file and nothing else, as the folder and the bad line below still
  // fail with false.
  EXPECT_TRUE(LoadPlayConfig(dir / "none.conf", false, error)) << error;
  EXPECT_FALSE(LoadPlayConfig(dir / "none.conf", true, error));
  EXPECT_NE(error.find("cannot read the config file"), std::string::npos) << error;
  EXPECT_FALSE(LoadPlayConfig(dir, false, error)) << "a folder is not a config file";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load.
  std::ofstream(dir / "bad.conf") << "size = 800x600\nfull screen = true\n";
  EXPECT_FALSE(LoadPlayConfig(dir / "bad.conf", false, error));
  EXPECT_EQ(error, (dir / "bad.conf").string() + ":2: unknown setting 'full screen' (settings: size, fullscreen, server, key.NAME)");
  std::filesystem::remove_all(dir);

  setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(DefaultConfigFile(), std::filesystem::path("/tmp/xdg/towndrive/towndrive.conf"));
  unsetenv("XDG_CONFIG_HOME");
}

TEST(PlayOptions, AcceptsItsOptionsAndNamesWhatItRefuses) {
  const struct {
    std::vector<std::string> args;
    const char* error;  // "" when accepted
  } cases[] = {
      {{"--fullscreen", "--size=1920x1080", "--server", "host:5055", "--start-scene", "Level2", "--car", "car_01"}, ""},
      {{"--version"}, ""},
      {{"--size", "1920"}, "--size needs WIDTHxHEIGHT (64 to 16384 each), not '1920'"},
      {{"--server", "host"}, "--server needs HOST:PORT, not 'host'"},
      {{"--fullscreen=no"}, "--fullscreen takes no value"},
      {{"--car", "car_01"}, "--car needs --start-scene"},
      {{"--config"}, "--config needs a value"},
      {{"--bogus"}, "unknown option '--bogus'"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto o = ParsePlayOptions(c.args, error);
    // The whole message is compared, so an accepted command line must also leave the error empty.
    EXPECT_EQ(error, c.error) << c.args.front();
    // The first character of an empty string is its terminating zero, so !*c.error is true just
    // for the accepted cases.
    EXPECT_EQ(o.has_value(), !*c.error) << c.args.front();
  }
}

}  // namespace
}  // namespace td::play
