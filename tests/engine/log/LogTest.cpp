// SPDX-License-Identifier: MIT
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace td {

// Drives one Log through both of its outputs, the sinks called for each line and the lines it
// keeps for Contains and Count. The sink's level filters only what the sink sees, so "quiet" is
// still kept.
TEST(Log, KeepsLinesAndFeedsSinksThatMayUnsubscribeThemselves) {
  Log log;
  std::vector<std::string> seen;
  int id = 0;
  // The lambda holds id by reference and reads it when called, after AddSink has returned and set
  // it.
  id = log.AddSink([&](LogLevel, std::string_view m) {
    seen.emplace_back(m);
    log.RemoveSink(id);
  }, LogLevel::Warning);
  log.Info("quiet");
  log.Warning("first");
  log.Error("second");
  EXPECT_EQ(seen, std::vector<std::string>{"first"});
  EXPECT_TRUE(log.Contains("quiet"));
  EXPECT_EQ(log.Count("s"), 2u);  // "first" and "second"
  log.SetKeepLimit(4);
  // Ten lines against a limit of 4 push out the older ones.
  for (int i = 0; i < 10; ++i) log.Info("line " + std::to_string(i));
  EXPECT_TRUE(log.Contains("line 9"));
  EXPECT_FALSE(log.Contains("first"));
}

}  // namespace td
