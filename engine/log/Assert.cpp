// SPDX-License-Identifier: MIT
#include "engine/log/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace td {

// Writes the failed check as one line and flushes it first, since abort need not flush open
// streams.
void AssertionFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: engine invariant broken: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace td
