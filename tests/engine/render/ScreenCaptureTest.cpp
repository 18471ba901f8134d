// SPDX-License-Identifier: MIT
// Screen capture: PNG files written at the end of the frame, frame sources, path rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/PngCodec.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"

namespace td {
namespace {

namespace fs = std::filesystem;

// These tests run whole frames to follow a capture request: the call returns an operation, the end
// of the frame supplies the pixels, a PNG is written and the operation is completed. Pixels come
// from the main camera unless a frame source is set. A refused path completes its operation at
// once, while a failed write is reported after the step, on the operation and in the log. The
// helpers give a 16 by 8 screen, decode the written file, and let a test act in Update, LateUpdate
// or a routine of the same frame.
ApplicationOptions SmallScreen() {
  ApplicationOptions options;
  options.screenWidth = 16;
  options.screenHeight = 8;
  return options;
}

// A file that cannot be opened does not throw here: the stream yields no bytes and the decoder
// gets an empty buffer.
PngDecodeResult ReadPng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodePng(bytes, 4096, 4096);
}

// Runs hooks the test gives it, and a routine that waits for its screenshot.
class Shooter : public Behaviour {
  TD_TYPE(Shooter, Behaviour)

 public:
  static void Register(TypeBuilder<Shooter>&) {}
  std::function<void()> onUpdate, onLateUpdate;
  bool fileThereAtEndOfFrame = true;
  // Starts false, so a routine that never gets past its last wait fails the test.
  bool fileThereAfterAwait = false;

  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
  // The name is taken by value because a coroutine copies its parameters into its own frame; a
  // reference could outlive the caller's string once the routine is suspended.
  Routine ShootAndWait(std::string name) {
    auto op = ScreenCapture::CaptureScreenshot(name);
    co_await EndOfFrame();
    fileThereAtEndOfFrame = fs::exists(op->Path());  // the capture comes after this point
    co_await Await(op);
    fileThereAfterAwait = op->Succeeded() && fs::exists(op->Path());
  }
};

TEST(ScreenCapture, WritesTheMainCamerasColourAsItIsAtTheEndOfTheFrame) {
  Application app(SmallScreen());
  GameObject* camObject = app.CreateGameObject("Camera");
  camObject->SetTag("MainCamera");
  Camera* camera = camObject->AddComponent<Camera>();
  camera->backgroundColor = Color(1, 0, 0, 0);  // alpha is not the screen's

  Shooter* shooter = app.CreateGameObject("Share")->AddComponent<Shooter>();
  std::shared_ptr<CaptureOperation> op;
  // Starts true, so the check below also fails if LateUpdate never runs.
  bool fileBeforeEndOfFrame = true;
  shooter->onUpdate = [&] {
    // Update runs every frame, so the guard keeps this to a single request.
    if (!op) op = ScreenCapture::CaptureScreenshot("screenshot.png");
  };
  // This hook dereferences op, which relies on Update having made the request earlier in the same
  // frame.
  shooter->onLateUpdate = [&] {
    fileBeforeEndOfFrame = fs::exists(op->Path());
    // The request was made while the background was red. Finding blue in the file shows that the
    // pixels are taken after LateUpdate, not at the call.
    camera->backgroundColor = Color(0, 0, 1, 1);  // later in the same frame
  };
  app.Step(0.02);

  ASSERT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Succeeded()) << op->Error();
  EXPECT_FALSE(fileBeforeEndOfFrame);
  EXPECT_EQ(op->Path(), app.PersistentDataPath() / "screenshot.png");
  PngDecodeResult png = ReadPng(op->Path());
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.image.width, 16);
  EXPECT_EQ(png.image.height, 8);
  EXPECT_EQ(png.image.pixels[0], Color32(0, 0, 255, 255));
  EXPECT_EQ(png.image.pixels.back(), Color32(0, 0, 255, 255));
  EXPECT_FALSE(fs::exists(app.PersistentDataPath() / "screenshot.png.part"));

  // A routine can wait for the file itself, or for the end of the frame: the capture is
  // written before end-of-frame routines resume.
  shooter->onUpdate = nullptr;
  shooter->onLateUpdate = nullptr;
  // The test never creates the shots folder, so the capture has to create it before writing.
  shooter->StartRoutine(shooter->ShootAndWait("shots/second.png"));
  // Steps of 0.02 over 0.1 seconds give the routine several frames to start, wait and resume.
  app.RunFor(0.1, 0.02);
  EXPECT_TRUE(shooter->fileThereAtEndOfFrame);
  EXPECT_TRUE(shooter->fileThereAfterAwait);

  // Without a camera the frame is black.
  app.Destroy(camObject);
  app.Step(0.02);
  auto dark = ScreenCapture::CaptureScreenshot("dark.png");
  app.Step(0.02);
  ASSERT_TRUE(dark->Succeeded());
  EXPECT_EQ(ReadPng(dark->Path()).image.pixels[5], Color32(0, 0, 0, 255));
}

TEST(ScreenCapture, TheFrontEndSuppliesThePixelsWhenItSetsASource) {
  Application app(SmallScreen());
  auto& capture = app.GetService<ScreenCaptureService>();
  capture.SetFrameSource([](Texture2D& frame) {
    EXPECT_EQ(frame.Width(), 16);
    frame.SetPixel32(3, 2, Color32(10, 20, 30, 255));
    return true;
  });
  // This call returns the pixels directly, with no step in between, unlike the file request below.
  std::shared_ptr<Texture2D> shot = capture.CaptureScreenshotAsTexture();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->GetPixel32(3, 2), Color32(10, 20, 30, 255));

  auto op = capture.CaptureScreenshot("front.png");
  app.Step(0.02);
  ASSERT_TRUE(op->Succeeded()) << op->Error();
  PngDecodeResult png = ReadPng(op->Path());
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.image.pixels[2 * 16 + 3], Color32(10, 20, 30, 255));  // row 2 from the bottom

  // A source with nothing to give: no texture, a failed request, both logged.
  capture.SetFrameSource([](Texture2D&) { return false; });
  EXPECT_EQ(capture.CaptureScreenshotAsTexture(), nullptr);
  auto failed = capture.CaptureScreenshot("none.png");
  app.Step(0.02);
  ASSERT_TRUE(failed->IsDone());
  EXPECT_FALSE(failed->Succeeded());
  EXPECT_FALSE(fs::exists(failed->Path()));
  // One entry comes from the direct call and one from the queued request.
  EXPECT_EQ(app.GetLog().Count("the front end gave no frame"), 2u);
}

TEST(ScreenCapture, PathsStayInsideThePersistentDataFolder) {
  Application app(SmallScreen());
  auto& capture = app.GetService<ScreenCaptureService>();
  const fs::path base = app.PersistentDataPath();
  // This file is a sibling of the data folder whose name begins with the folder's own name: for a
  // folder data it is data-escaped.png. A plain text prefix test would wrongly take it for a path
  // inside.
  const fs::path outside = base.parent_path() / (base.filename().string() + "-escaped.png");

  struct Case {
    std::string path;
    const char* why;
  };
  // In the second case shots/ goes down one level and ../../ goes up two, which ends outside. The
  // last case passes the length 7 because a string built from the bare literal would stop at the
  // NUL and become just "a".
  const Case refused[] = {
      {"../" + base.filename().string() + "-escaped.png", "not a file inside the persistent data folder"},
      {"shots/../../" + base.filename().string() + "-escaped.png", "not a file inside the persistent data folder"},
      {outside.string(), "not a file inside the persistent data folder"},
      {"", "the path is empty"},
      {"shots/", "names a folder"},
      {".", "not a file inside the persistent data folder"},
      {std::string("a\0b.png", 7), "NUL character"},
  };
  for (const Case& c : refused) {
    // Cleared for each case, so that the log check cannot match the refusal of an earlier one.
    app.GetLog().Clear();
    auto op = capture.CaptureScreenshot(c.path);
    EXPECT_TRUE(op->IsDone()) << c.path;  // at once, nothing is queued
    EXPECT_FALSE(op->Succeeded()) << c.path;
    EXPECT_NE(op->Error().find(c.why), std::string::npos) << c.path << ": " << op->Error();
    EXPECT_TRUE(app.GetLog().Contains("ScreenCapture: refused")) << c.path;
  }
  EXPECT_EQ(capture.PendingCount(), 0u);
  // A step is run so that a request queued by mistake would have its chance to write the outside
  // file.
  app.Step(0.02);
  EXPECT_FALSE(fs::exists(outside));

  // Inside the folder: ".." that stays inside, absolute paths under it.
  auto folded = capture.CaptureScreenshot("shots/../inside.png");
  auto absolute = capture.CaptureScreenshot((base / "abs.png").string());
  app.Step(0.02);
  EXPECT_TRUE(folded->Succeeded());
  EXPECT_EQ(folded->Path(), base / "inside.png");
  EXPECT_TRUE(absolute->Succeeded());
  EXPECT_TRUE(fs::exists(base / "abs.png"));
}

TEST(ScreenCapture, AnUnwritableFolderIsLoggedAndReported) {
  Application app(SmallScreen());
  const fs::path base = app.PersistentDataPath();
  // The temporary stream closes at the end of this statement, so a regular file already holds the
  // name when the capture needs a folder there.
  std::ofstream(base / "blocker") << "a file where a folder should be";
  auto op = ScreenCapture::CaptureScreenshot("blocker/shot.png");
  auto fine = ScreenCapture::CaptureScreenshot("fine.png");  // one failure does not stop the others
  app.Step(0.02);
  ASSERT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Succeeded());
  EXPECT_NE(op->Error().find("cannot create the folder"), std::string::npos) << op->Error();
  EXPECT_TRUE(app.GetLog().Contains("ScreenCapture: cannot write '" + (base / "blocker/shot.png").string()));
  EXPECT_TRUE(fine->Succeeded());

  // A request still pending when the application closes is told so.
  std::shared_ptr<CaptureOperation> orphan;
  {
    Application closing;
    // No Scope is opened, yet the request goes to closing and not to app: constructing an
    // application makes it the current one.
    orphan = ScreenCapture::CaptureScreenshot("late.png");
  }
  // The shared pointer keeps the operation readable after its application is gone.
  ASSERT_TRUE(orphan->IsDone());
  EXPECT_FALSE(orphan->Succeeded());
}

}  // namespace
}  // namespace td
