// SPDX-License-Identifier: MIT
// The scenario parser: any text gives a scenario or an error, never both, never neither.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/scenario/ScenarioParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const td::scenario::ScenarioParse parsed =
      td::scenario::ParseScenario(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed.scenario.has_value() == !parsed.error.empty()) std::abort();
  return 0;
}
