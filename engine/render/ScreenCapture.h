// SPDX-License-Identifier: MIT
#pragma once
// Screen capture: the finished picture of a frame as a texture, or as a PNG file written
// at the end of the frame (the share button's screenshot).
//
// The pixels come from a frame source. A front end sets one that renders the frame it
// presents; without one (headless runs) the frame is the screen's size in the main
// camera's background colour, made opaque, or opaque black when there is no main camera.
// Frames are textures, so a screen beyond the texture size limit is captured at the limit.
//
// Files. A path names a file inside the application's persistent data folder: relative
// paths are taken from that folder, absolute ones must lie inside it, and a path that
// leaves it (through "..", or an absolute path elsewhere) is refused with an Error line
// before anything is written. Missing sub-folders are created. The file is written to a
// side file and renamed into place, so a reader never sees half a PNG and a failed write
// leaves an older file intact. Every failure is logged as an Error line and reported on
// the request.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Service.h"

namespace td {

class Application;
class Texture2D;

// One screenshot request. Done at the end of the frame it was made in (at once when the
// path is refused); awaitable from a routine with td::Await(operation).
class CaptureOperation {
 public:
  bool IsDone() const { return done_; }
  bool Succeeded() const { return done_ && error_.empty(); }
  // Why it failed; empty while pending and on success.
  const std::string& Error() const { return error_; }
  // The file the request writes; empty when the path was refused.
  const std::filesystem::path& Path() const { return path_; }

 private:
  friend class ScreenCaptureService;
  void Finish(std::string error) {
    error_ = std::move(error);
    done_ = true;
  }
  std::filesystem::path path_;
  std::string error_;
  bool done_ = false;
};

class ScreenCaptureService final : public Service {
 public:
  // Renders the presented frame into `frame`, which arrives sized to the screen (the
  // source may resize it). Returns false when it has no frame to give.
  using FrameSource = std::function<bool(Texture2D& frame)>;

  explicit ScreenCaptureService(Application& app) : app_(app) {}
  // Requests still pending fail ("the application closed before the end of the frame").
  ~ScreenCaptureService() override;
  ScreenCaptureService(const ScreenCaptureService&) = delete;
  ScreenCaptureService& operator=(const ScreenCaptureService&) = delete;

  // An empty source returns to the headless frame.
  void SetFrameSource(FrameSource source) { source_ = std::move(source); }
  bool HasFrameSource() const { return static_cast<bool>(source_); }

  // Writes the frame as a PNG file at the end of this frame (see the header comment for
  // the path rules). Never null.
  std::shared_ptr<CaptureOperation> CaptureScreenshot(std::string_view path);
  // The frame as the source gives it now (call it from an end-of-frame routine for the
  // finished picture). Null, with an Error line, when the source gives no frame.
  std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();

  // Where a screenshot path leads. Empty, with the reason in `error`, when the path is
  // empty, holds a NUL character, names a folder or leaves the persistent data folder.
  std::filesystem::path ResolvePath(std::string_view path, std::string& error);

  size_t PendingCount() const { return pending_.size(); }
  void OnEndOfFrame() override;

 private:
  std::shared_ptr<Texture2D> RenderFrame(std::string& error);

  Application& app_;
  FrameSource source_;
  std::vector<std::shared_ptr<CaptureOperation>> pending_;
};

// The capture operations on the current application (Application::Current()).
struct ScreenCapture {
  static std::shared_ptr<CaptureOperation> CaptureScreenshot(std::string_view path);
  static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
};

}  // namespace td
