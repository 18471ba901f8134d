// SPDX-License-Identifier: MIT
#include "platform/ads/AdNetworkTypes.h"

namespace td::ads {

// Turns show results into text and back, with the parser comparing against the names the first
// function gives so both directions agree.
const char* ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Finished: return "Finished";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Failed: return "Failed";
  }
  return "?";
}

std::optional<ShowResult> ParseShowResult(std::string_view name) {
  // The match is exact, including case: "finished" gives nothing.
  for (ShowResult r : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed})
    if (name == ShowResultName(r)) return r;
  return std::nullopt;
}

}  // namespace td::ads
