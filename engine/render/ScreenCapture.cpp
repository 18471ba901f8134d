// SPDX-License-Identifier: MIT
#include "engine/render/ScreenCapture.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"

namespace td {

namespace fs = std::filesystem;

namespace {

// True when `full` lies strictly below `base`; both lexically normal and absolute.
bool IsBelow(const fs::path& base, const fs::path& full) {
  // Empty parts stand for trailing separators.
  auto f = full.begin();
  // Compares whole parts, not characters: for base /data/app, the path /data/app/a.png matches,
  // while /data/apple/a.png fails at the third part, although it starts with the same text.
  for (const fs::path& part : base) {
    if (part.empty()) continue;
    if (f == full.end() || *f != part) return false;
    ++f;
  }
  // Base is used up here. At least one more non-empty part is needed, so base itself, with or
  // without a trailing separator, does not count as below.
  for (; f != full.end(); ++f)
    if (!f->empty()) return true;
  return false;
}

}  // namespace

ScreenCaptureService::~ScreenCaptureService() {
  // Callers may still hold these operations; without this they would see IsDone() false for ever.
  for (auto& op : pending_) op->Finish("the application closed before the end of the frame");
}

fs::path ScreenCaptureService::ResolvePath(std::string_view path, std::string& error) {
  if (path.empty()) {
    error = "the path is empty";
    return {};
  }
  // A string_view can carry a NUL, at which a C-string file call would end the path, so the name
  // checked and the name opened could differ.
  if (path.find('\0') != std::string_view::npos) {
    error = "the path holds a NUL character";
    return {};
  }
  std::error_code ec;
  fs::path base = fs::absolute(app_.PersistentDataPath(), ec).lexically_normal();
  if (ec || base.empty()) {
    error = "the persistent data folder is not available";
    return {};
  }
  fs::path given(path);
  // Normalising resolves ".." before the folder check: "shots/../../x" turns into a path beside
  // base and is refused.
  fs::path full = (given.is_absolute() ? given : base / given).lexically_normal();
  if (!IsBelow(base, full)) {
    error = "the path is not a file inside the persistent data folder";
    return {};
  }
  // A trailing separator survives normalising and leaves an empty filename, so "shots/" is refused
  // here.
  if (!full.has_filename() || full.filename() == "." || full.filename() == "..") {
    error = "the path names a folder, not a file";
    return {};
  }
  return full;
}

std::shared_ptr<CaptureOperation> ScreenCaptureService::CaptureScreenshot(std::string_view path) {
  auto op = std::make_shared<CaptureOperation>();
  std::string error;
  op->path_ = ResolvePath(path, error);
  if (op->path_.empty()) {
    app_.GetLog().Error("ScreenCapture: refused '" + std::string(path) + "': " + error);
    // Finished at once and never queued, so every operation in pending_ has a resolved path.
    op->Finish(std::move(error));
    return op;
  }
  pending_.push_back(op);
  return op;
}

std::shared_ptr<Texture2D> ScreenCaptureService::RenderFrame(std::string& error) {
  auto frame = std::make_shared<Texture2D>(app_.ScreenWidth(), app_.ScreenHeight(), TextureFormat::RGBA32, false);
  frame->name = "Screenshot";
  if (source_) {
    if (!source_(*frame)) {
      error = "the front end gave no frame";
      return nullptr;
    }
  } else {
    Camera* main = Camera::Main(app_);
    Color background = main ? main->backgroundColor : Color::Black();
    background.a = 1;  // the screen has no transparency
    std::vector<Color32> pixels(size_t(frame->Width()) * size_t(frame->Height()), Color32::FromColor(background));
    frame->SetPixels32(pixels);
  }
  // Checked last because the source may have resized the frame; a screen of zero width or height
  // ends here too.
  if (frame->Width() == 0 || frame->Height() == 0) {
    error = "the frame is empty";
    return nullptr;
  }
  return frame;
}

std::shared_ptr<Texture2D> ScreenCaptureService::CaptureScreenshotAsTexture() {
  std::string error;
  auto frame = RenderFrame(error);
  if (!frame) app_.GetLog().Error("ScreenCapture: no screenshot: " + error);
  return frame;
}

void ScreenCaptureService::OnEndOfFrame() {
  if (pending_.empty()) return;
  // Requests made while this runs (by the frame source) wait for the next frame.
  std::vector<std::shared_ptr<CaptureOperation>> batch;
  batch.swap(pending_);
  std::string error;
  std::vector<uint8_t> png;
  // One render and one encode serve the whole batch, so a failure in either fails every request in
  // it.
  if (auto frame = RenderFrame(error)) {
    png = frame->EncodeToPNG();
    if (png.empty()) error = "the frame could not be encoded";
  }
  for (auto& op : batch) {
    // An empty string means success all the way through: why stays empty only when the write
    // reported nothing, and Finish then leaves Succeeded() true.
    std::string why = error.empty() ? WriteFileAtomically(op->path_, png) : error;
    if (!why.empty()) app_.GetLog().Error("ScreenCapture: cannot write '" + op->path_.string() + "': " + why);
    op->Finish(std::move(why));
  }
}

std::shared_ptr<CaptureOperation> ScreenCapture::CaptureScreenshot(std::string_view path) {
  return Application::Current().GetService<ScreenCaptureService>().CaptureScreenshot(path);
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
  return Application::Current().GetService<ScreenCaptureService>().CaptureScreenshotAsTexture();
}

}  // namespace td
