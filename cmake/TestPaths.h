// SPDX-License-Identifier: MIT
#pragma once
// Included into every test source: the folders a test reads, defined per test executable
// in a generated file (see td_test in Modules.cmake).
//   TOWNDRIVE_TEST_DATA    the test folder's data/ folder
//   TOWNDRIVE_BINARY_DIR   the build folder
//   TOWNDRIVE_CONTENT_DIR  the source tree's content folder

namespace td_test {
const char* DataDir();
const char* BinaryDir();
const char* ContentDir();
}  // namespace td_test

#define TOWNDRIVE_TEST_DATA (::td_test::DataDir())
#define TOWNDRIVE_BINARY_DIR (::td_test::BinaryDir())
#define TOWNDRIVE_CONTENT_DIR (::td_test::ContentDir())
