// SPDX-License-Identifier: MIT
// The settings readers: JSON documents, and the network settings read from them. Neither
// may throw; a refused document says why.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/JsonFile.h"
#include "platform/network/NetworkSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const td::JsonFile parsed = td::JsonFile::Parse(text);
  if (!parsed && (parsed.reason.empty() || parsed.line == 0)) std::abort();
  std::string warning;
  const td::net::SettingsResult read = td::net::ParseNetworkSettings(text, &warning);
  if (!read.settings && read.error.empty()) std::abort();
  return 0;
}
