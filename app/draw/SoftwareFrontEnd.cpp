// SPDX-License-Identifier: MIT
#include "app/draw/SoftwareFrontEnd.h"

#include <algorithm>

#include "app/draw/ColorGrading.h"
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/render/PngCodec.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"

#ifndef TOWNDRIVE_DEFAULT_FONT
// Runs the world painter, the saturation pass and the interface painter over one shared picture_,
// in that order, then counts the frame and presents it to the chained front end. The frame count
// doubles as the sign that a picture exists: the capture callback and SavePng both refuse while it
// is zero. The capture callback holds `this`, so the destructor withdraws it.
#define TOWNDRIVE_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace td::draw {

std::string DefaultFontFile() { return TOWNDRIVE_DEFAULT_FONT; }

SoftwareFrontEnd::SoftwareFrontEnd(Application& app, std::string fontFile)
    : app_(app), ui_(std::move(fontFile), app.GetLog()) {
  app_.GetService<ScreenCaptureService>().SetFrameSource([this](Texture2D& frame) {
    if (frames_ == 0) return false;
    if (frame.Width() != picture_.width || frame.Height() != picture_.height)
      if (!frame.Reinitialize(picture_.width, picture_.height)) return false;
    return frame.SetPixels32(picture_.color);
  });
}

SoftwareFrontEnd::~SoftwareFrontEnd() {
  // The lookup may give null, in which case there is no callback left to withdraw.
  if (auto* capture = app_.FindService<ScreenCaptureService>()) capture->SetFrameSource({});
}

void SoftwareFrontEnd::Present(const RenderList& list, const PresentedFrame& frame) {
  if (picture_.width != std::max(1, frame.screenWidth) || picture_.height != std::max(1, frame.screenHeight))
    picture_.Resize(frame.screenWidth, frame.screenHeight);
  world_.Draw(app_, list, frame, picture_);
  // Done before the interface is painted, so its colours keep their full saturation.
  ApplySaturation(picture_, ScreenSaturation(list));
  ui_.Draw(app_, picture_);
  ++frames_;
  if (next_) next_->PresentFrame(app_);
}

bool SoftwareFrontEnd::SavePng(const std::filesystem::path& file, std::string& error) const {
  if (frames_ == 0) {
    error = "no frame has been drawn yet";
    return false;
  }
  std::vector<uint8_t> bytes = EncodePng(picture_.width, picture_.height, picture_.color);
  if (bytes.empty()) {
    error = "the picture could not be encoded";
    return false;
  }
  // The returned string is the reason for a failure; empty means the file was written.
  if (std::string why = WriteFileAtomically(file, bytes); !why.empty()) {
    error = file.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace td::draw
