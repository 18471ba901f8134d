// SPDX-License-Identifier: MIT
// The room server's command line: what it accepts and the one-line reason for what it refuses.

#include <gtest/gtest.h>

#include "app/server/ServerOptions.h"

namespace td::server {
namespace {

TEST(ServerOptions, AcceptsItsOptionsAndNamesWhatItRefuses) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // "" when accepted
    uint16_t port;
    size_t maxPeers;
  };
  const Case cases[] = {
      {{}, "", 5055, 512},
      {{"--port", "0", "--max-peers=4000", "--bind", "127.0.0.1", "--log", "s.log", "--settings", "n.json"}, "", 0, 4000},
      {{"--port=65535"}, "", 65535, 512},
      {{"--port", "65536"}, "--port takes a port number 0..65535", 0, 0},
      {{"--port", "-1"}, "--port takes a port number 0..65535", 0, 0},
      {{"--port", "5055x"}, "--port takes a port number 0..65535", 0, 0},
      {{"--max-peers", "0"}, "--max-peers takes a number 1..4000", 0, 0},
      {{"--max-peers", "4001"}, "--max-peers takes a number 1..4000", 0, 0},
      {{"--port"}, "--port needs a value", 0, 0},
      {{"--bogus"}, "unknown option '--bogus'", 0, 0},
      {{"--help=1"}, "--help takes no value", 0, 0},
      {{"--lobby", "redis://127.0.0.1:6379/2", "--public-address", "10.0.0.5:5055", "--lobby-expiry=5", "--metrics",
        "127.0.0.1:0"}, "", 5055, 512},
      {{"--lobby", "redis://h"}, "--lobby: the lobby address \"redis://h\" is not redis://HOST:PORT[/DB]", 0, 0},
      {{"--lobby", "redis://h:1", "--public-address", "h"}, "--public-address takes HOST:PORT", 0, 0},
      {{"--lobby", "redis://h:1", "--lobby-expiry", "0"}, "--lobby-expiry takes seconds 1..3600", 0, 0},
      {{"--public-address", "10.0.0.5:5055"}, "--public-address and --lobby-expiry need --lobby", 0, 0},
      {{"--metrics", "9100"}, "--metrics takes HOST:PORT", 0, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<ServerOptions> o = ParseServerOptions(c.args, error);
    EXPECT_EQ(error, c.error) << c.args.size();
    if (!*c.error) {
      ASSERT_TRUE(o) << error;
      EXPECT_EQ(o->port, c.port);
      EXPECT_EQ(o->maxPeers, c.maxPeers);
    } else {
      EXPECT_FALSE(o);
    }
  }
}

}  // namespace
}  // namespace td::server
