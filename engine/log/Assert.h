// SPDX-License-Identifier: MIT
#pragma once
// Checks an invariant of the engine's own code: a failure is a bug here, never bad input
// (outside data is checked and reported as an error, see the parsers). A failed check
// prints the condition, the message and the place to stderr and aborts, in every build,
// so a broken invariant stops at its cause instead of corrupting state further on.
//
//   TD_ASSERT(slot != nullptr, "the touch queue only holds fingers that are down");

namespace td {

[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace td

// The file's own name, not the path it was compiled from: no folder of the build machine
// goes into the binaries.
#ifdef __FILE_NAME__
#define TD_SOURCE_FILE __FILE_NAME__
#else
#define TD_SOURCE_FILE __FILE__
#endif

#define TD_ASSERT(condition, message)                                                      \
  do {                                                                                     \
    if (!(condition)) ::td::AssertionFailed(#condition, message, TD_SOURCE_FILE, __LINE__); \
  } while (false)
