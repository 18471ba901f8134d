// SPDX-License-Identifier: MIT
// A front end set on the application sees, once per frame at the presentation point, what
// that frame has to draw.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderFrontEnd.h"
#include "engine/render/Renderer.h"

namespace td {
namespace {

using Lines = std::vector<std::string>;

// Records one text line for each presentation event and compares the whole log with the expected
// order of three frames. A front end, a service and a coroutine all append to the same list of
// lines, so the comparison checks their order within a frame as well as what was drawn. Scene
// changes run from a component's Update, ahead of presentation, and must therefore show in that
// same frame's line.
template <class T>
std::string Join(const std::vector<T*>& items) {
  std::string out;
  for (T* item : items) out += (out.empty() ? "" : ",") + item->GetName();
  return out;
}

class RecordingFrontEnd final : public RenderFrontEnd {
 public:
  // Keeps only a reference, so the list must outlive the front end; the test declares it before
  // the application that owns the front end.
  explicit RecordingFrontEnd(Lines& lines) : lines_(lines) {}
  void Present(const RenderList& list, const PresentedFrame& frame) override {
    // An empty list adds no names, which leaves two spaces in a row, as in the expected line for
    // frame 3. The settings pointer is tested before fog is read.
    lines_.push_back("frame " + std::to_string(frame.frameCount) + " cameras " + Join(list.Cameras()) +
                     " lights " + Join(list.Lights()) + " renderers " + Join(list.Renderers()) +
                     (frame.settings && frame.settings->fog ? " fog" : ""));
  }

 private:
  Lines& lines_;
};

// Records the presentation hooks around the front end, and changes the scene in Update.
class Stagehand final : public Behaviour {
  TD_TYPE(Stagehand, Behaviour)

 public:
  static void Register(TypeBuilder<Stagehand>&) {}
  Lines* lines = nullptr;
  std::vector<std::function<void()>> perFrame;  // the change made in frame i+1's Update
  void Start() override { StartRoutine(AfterEachFrame()); }
  void Update() override {
    size_t frame = GetApplication().GetTime().frameCount;
    // Frame 1 runs entry 0. Frames past the end of the list change nothing, so the test can step a
    // fourth time.
    if (frame >= 1 && frame <= perFrame.size()) perFrame[frame - 1]();
  }
  // Never finishes: each pass suspends until the end of a frame and then adds one line, so it logs
  // once per frame.
  Routine AfterEachFrame() {
    for (;;) {
      co_await EndOfFrame();
      lines->push_back("end of frame");
    }
  }
};

class PresentProbe final : public Service {
 public:
  Lines* lines = nullptr;
  void OnPresent() override { lines->push_back("service present"); }
  void OnEndOfFrame() override { lines->push_back("service end of frame"); }
};

TEST(RenderFrontEnd, SeesEachFramesCamerasLightsAndRenderersAtThePresentationPoint) {
  Lines lines;
  Application app;
  auto owned = std::make_unique<RecordingFrontEnd>(lines);
  // Ownership moves to the application on the next line, so the raw pointer is kept for
  // comparison.
  RecordingFrontEnd* frontEnd = owned.get();
  app.SetFrontEnd(std::move(owned));
  EXPECT_EQ(app.GetFrontEnd(), frontEnd);
  // The service's hooks use this pointer without a check, so it has to be set before the first
  // step.
  app.GetService<PresentProbe>().lines = &lines;

  Camera* chase = app.CreateGameObject("Chase")->AddComponent<Camera>();
  MeshRenderer* car = app.CreateGameObject("Car")->AddComponent<MeshRenderer>();
  app.CreateGameObject("Road")->AddComponent<MeshRenderer>();
  Light* sun = app.CreateGameObject("Sun")->AddComponent<Light>();
  Stagehand* hand = app.CreateGameObject("Hand")->AddComponent<Stagehand>();
  hand->lines = &lines;
  // The changes capture locals by reference, which holds because they run only inside the Step
  // calls of this test.
  hand->perFrame = {
      [] {},
      [&] { car->SetEnabled(false); },
      [&] {
        app.Destroy(chase);  // pending: not drawn in the frame it was destroyed in
        sun->SetEnabled(false);
        RenderSettings::Of(app).fog = true;
      },
  };
  for (int i = 0; i < 3; ++i) app.Step(0.02);
  EXPECT_EQ(lines, (Lines{
                       "service present", "frame 1 cameras Chase lights Sun renderers Car,Road",
                       "service end of frame", "end of frame",
                       "service present", "frame 2 cameras Chase lights Sun renderers Road",
                       "service end of frame", "end of frame",
                       "service present", "frame 3 cameras  lights  renderers Road fog",
                       "service end of frame", "end of frame",
                   }));

  // Without a front end the frame runs as before.
  app.SetFrontEnd(nullptr);
  // Clearing the log leaves just the fourth frame, where the service and coroutine lines must
  // remain and the front end's line must be gone.
  lines.clear();
  app.Step(0.02);
  EXPECT_EQ(lines, (Lines{"service present", "service end of frame", "end of frame"}));
}

}  // namespace
}  // namespace td
