// SPDX-License-Identifier: MIT
// The brush catalogue as designers hand it over: any JSON document is either read into
// categories the studio can offer (ids present and unique, lockedFrom -1 or more, every
// brush a decoded picture within the size limit) or refused with a reason and nothing
// changed. Brush paths name files of the shipped content folder.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/JsonFile.h"
#include "game/Garage/PaintSettings.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "brush catalogue: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static td::Application app;
  td::Application::Scope scope(app);
  const td::JsonFile parsed = td::JsonFile::Parse(std::string(reinterpret_cast<const char*>(data), size));
  if (!parsed) return 0;  // the settings target covers the JSON reader
  game::PaintSettings out;
  out.categories.push_back({});
  out.categories.back().id = "sentinel";
  std::string error;
  if (!game::PaintSettings::FromJson(parsed.value, out, error)) {
    Require(!error.empty(), "refused without a reason");
    Require(out.categories.size() == 1 && out.categories[0].id == "sentinel", "a refused asset changed the catalogue");
    return 0;
  }
  Require(error.empty(), "read with an error");
  std::set<std::string> ids;
  for (const auto& c : out.categories) {
    Require(!c.id.empty() && ids.insert(c.id).second, "an empty or repeated id was read");
    Require(c.lockedFrom >= -1, "a lockedFrom below -1 was read");
    for (const auto& brush : c.brushes)
      Require(brush && brush->Width() <= game::PaintSettings::MAX_BRUSH_SIDE &&
                  brush->Height() <= game::PaintSettings::MAX_BRUSH_SIDE,
              "a brush without a usable picture was read");
  }
  return 0;
}
