// SPDX-License-Identifier: MIT
#pragma once
// A front end that draws each presented frame in software into a framebuffer of the
// screen's size: the world from the cameras, then the interface on top. It becomes the
// application's screen-capture source, so a screenshot taken while it draws holds the
// pixels drawn. A window shows Picture(); headless runs and tests read it or save it.
//
// Another front end (the runner's trace) may be chained after it; it is presented after
// the drawing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/draw/Framebuffer.h"
#include "app/draw/UiPainter.h"
#include "app/draw/WorldPainter.h"
#include "engine/render/RenderFrontEnd.h"

namespace td::draw {

// The font texts are drawn with unless a front end is given another.
std::string DefaultFontFile();

class SoftwareFrontEnd final : public RenderFrontEnd {
 public:
  SoftwareFrontEnd(Application& app, std::string fontFile = DefaultFontFile());
  ~SoftwareFrontEnd() override;

  void SetNext(std::unique_ptr<FrontEnd> next) { next_ = std::move(next); }
  void Present(const RenderList& list, const PresentedFrame& frame) override;

  const Framebuffer& Picture() const { return picture_; }
  uint64_t FramesDrawn() const { return frames_; }
  // Triangles of the last frame, world and interface.
  uint64_t TrianglesDrawn() const { return world_.TrianglesDrawn() + ui_.TrianglesDrawn(); }

  // Writes the last picture as a PNG file (side file renamed into place). False, with
  // the reason, when there is no picture yet or the file cannot be written.
  bool SavePng(const std::filesystem::path& file, std::string& error) const;

 private:
  Application& app_;
  Framebuffer picture_;
  WorldPainter world_;
  UiPainter ui_;
  uint64_t frames_ = 0;
  std::unique_ptr<FrontEnd> next_;
};

}  // namespace td::draw
