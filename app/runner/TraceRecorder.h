// SPDX-License-Identifier: MIT
#pragma once
// Writes one CSV row per frame: the frame number, the game time and each traced property
// of the first active instance of its component type (an empty cell while there is none),
// so a run can be plotted (scripts/plot_trace.py). With steps, a "step" column after the
// time holds the index of the scenario step that ran the frame. It is the runner's front
// end: the application calls it once per frame, after the frame's updates.

#include <fstream>
#include <string>
#include <vector>

#include "app/runner/Options.h"
#include "engine/core/FrontEnd.h"

namespace td::runner {

class TraceRecorder final : public FrontEnd {
 public:
  // Writes the header line at once; `out` must be open.
  TraceRecorder(std::ofstream out, std::vector<TraceColumn> columns, bool withSteps = false);
  void PresentFrame(Application& app) override;
  // The scenario step the next frames belong to.
  void SetStep(size_t index) { step_ = index; }

  // "" when every column names a registered type with that readable property, else the
  // first fault with the closest known name.
  static std::string Check(const std::vector<TraceColumn>& columns);

 private:
  std::ofstream out_;
  std::vector<TraceColumn> columns_;
  bool withSteps_;
  size_t step_ = 0;
};

}  // namespace td::runner
