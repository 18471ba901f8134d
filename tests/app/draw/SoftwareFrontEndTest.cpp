// SPDX-License-Identifier: MIT
// The software front end draws what the render list and the canvases hold, headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/draw/SoftwareFrontEnd.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace td {
namespace {

// The bits of a corner's index pick its coordinates: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5
// (binary 101) is therefore (0.5, -0.5, 0.5).
std::shared_ptr<Mesh> UnitCube() {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector3> v;
  for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  mesh->SetVertices(v);
  // Two triangles a face, with every face wound the same way seen from outside. For 0, 2, 3 the
  // cross product of the edges 0-2 and 0-3 points to -z, out of the face at z = -0.5. A new
  // triangle has to keep this winding.
  mesh->SetTriangles({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                      2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
  return mesh;
}

// Each cube gets a mesh and a material of its own, so colouring one leaves the others alone.
GameObject* Cube(Application& app, const char* name, Vector3 at, Color colour) {
  GameObject* go = app.CreateGameObject(name);
  go->transform()->SetPosition(at);
  go->AddComponent<MeshFilter>()->SetSharedMesh(UnitCube());
  auto material = std::make_shared<Material>(nullptr, name);
  material->SetMainColor(colour);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  return go;
}

// The camera stays at the origin, unturned, so a positive z lies in front of it and x = y = 0
// lands on the middle of the picture. The solid background lets a test compare an untouched pixel
// exactly.
Camera* LookAlongZ(Application& app, Color background) {
  GameObject* go = app.CreateGameObject("Camera");
  go->SetTag("MainCamera");
  auto* camera = go->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SOLID_COLOR;
  camera->backgroundColor = background;
  return camera;
}

// The reference is taken before the pointer is moved into the application. The move hands over
// ownership but leaves the object where it is, so the reference holds while the application keeps
// this front end.
draw::SoftwareFrontEnd& Attach(Application& app) {
  auto front = std::make_unique<draw::SoftwareFrontEnd>(app);
  auto& ref = *front;
  app.SetFrontEnd(std::move(front));
  return ref;
}

TEST(SoftwareFrontEnd, NearerFacesHideFartherOnesWhateverTheirOrder) {
  // Both creation orders are tried because drawing in creation order alone would pass one of them
  // by luck.
  for (bool redFirst : {true, false}) {
    SCOPED_TRACE(redFirst ? "red created first" : "blue created first");
    Application app;
    LookAlongZ(app, Color::Black());
    if (redFirst) Cube(app, "Red", {0, 0, 5}, Color::Red());
    Cube(app, "Blue", {0, 0, 10}, Color::Blue());
    if (!redFirst) Cube(app, "Red", {0, 0, 5}, Color::Red());
    auto& front = Attach(app);
    app.Step(0.02f);
    // The middle of a 1280 x 720 picture, where both cubes project. Red's strength depends on the
    // lighting, so it only has to be present, while a single step of blue would mean the far cube
    // came through.
    const Color32 centre = front.Picture().At(640, 360);
    EXPECT_GT(centre.r, 0);
    EXPECT_EQ(centre.b, 0);
    // Far from both cubes: the background.
    EXPECT_EQ(front.Picture().At(5, 5), Color32(0, 0, 0, 255));
  }
}

TEST(SoftwareFrontEnd, PointsBehindTheCameraAreClippedAndFarOnesShrink) {
  Application app;
  LookAlongZ(app, Color::White());
  Cube(app, "Behind", {0, 0, -3}, Color::Red());
  GameObject* far = Cube(app, "Far", {0, 0, 50}, Color::Blue());
  auto& front = Attach(app);
  app.Step(0.02f);
  EXPECT_EQ(front.Picture().At(100, 100), Color32(255, 255, 255, 255));  // nothing behind shows
  EXPECT_GT(front.Picture().At(640, 360).b, 0);
  far->transform()->SetPosition({0, 0, 2000});  // beyond the far plane
  // The same application draws a second frame, so white in the middle also means that nothing of
  // the first picture was left behind.
  app.Step(0.02f);
  EXPECT_EQ(front.Picture().At(640, 360), Color32(255, 255, 255, 255));
}

TEST(SoftwareFrontEnd, InterfaceImagesAndTextsLieInsideTheirRectangles) {
  Application app;
  LookAlongZ(app, Color::Black());
  GameObject* canvasObject = app.CreateGameObject("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>();
  GameObject* panel = app.CreateGameObject("Panel", canvasObject->transform());
  auto* rect = panel->AddComponent<RectTransform>();
  // With both anchors on one point the size delta is the whole size: 400 x 100 around (640, 360),
  // which gives x 440 to 840 and y 310 to 410, the bounds of the counting loops below.
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetSizeDelta({400, 100});
  panel->AddComponent<Image>()->color = Color::Green();
  GameObject* label = app.CreateGameObject("Label", panel->transform());
  auto* labelRect = label->AddComponent<RectTransform>();
  // Anchors on opposite corners with a zero size delta stretch the label over exactly its parent's
  // rectangle.
  labelRect->SetAnchors({0, 0}, {1, 1});
  labelRect->SetSizeDelta({0, 0});
  auto* text = label->AddComponent<Text>();
  text->text = "PLAY";
  text->fontSize = 40;
  text->alignment = TextAnchor::MIDDLE_CENTER;
  text->color = Color::Black();
  auto& front = Attach(app);
  app.Step(0.02f);

  const auto& picture = front.Picture();
  int green = 0, dark = 0;
  for (int y = 310; y < 410; ++y)
    for (int x = 440; x < 840; ++x) {
      const Color32 p = picture.At(x, y);
      // Exact equality works because the panel's colour reaches the picture unshaded; pixels
      // touched by a glyph fall out of this count.
      if (p == Color32(0, 255, 0, 255)) ++green;
      if (p.g < 128) ++dark;
    }
  // At least half of the panel's 40000 pixels stay pure green, which leaves ample room for the
  // letters.
  EXPECT_GT(green, 400 * 100 / 2);
  EXPECT_GT(dark, 50);  // the label's glyphs
  // 20 pixels left of the panel's edge at 440; the next check is 10 pixels past its top at 410, as
  // y grows upwards.
  EXPECT_EQ(picture.At(420, 360), Color32(0, 0, 0, 255));   // left of the panel
  EXPECT_EQ(picture.At(640, 420), Color32(0, 0, 0, 255));   // above it
}

// A moving body (a car: a rigidbody with a box collider) whose child draws its mesh in the
// same place shows the mesh alone; drawn as well, the collider fought it into stripes.
TEST(SoftwareFrontEnd, ABodysColliderIsNotDrawnOverItsOwnMesh) {
  Application app;
  LookAlongZ(app, Color::Black());
  // White ambient light makes the red mesh visible without a sun and keeps its green and blue at
  // zero, which the count below relies on.
  RenderSettings::Of(app).ambientLight = Color::White();
  GameObject* car = app.CreateGameObject("Car");
  car->transform()->SetPosition({0, 0, 5});
  // Kinematic, so that gravity does not move the car during the step.
  car->AddComponent<Rigidbody>()->SetIsKinematic(true);
  car->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  GameObject* body = Cube(app, "Body", {0, 0, 5}, Color::Red());
  body->transform()->SetParent(car->transform());
  auto& front = Attach(app);
  app.Step(0.02f);
  int red = 0, other = 0;
  for (int y = 300; y < 420; ++y)
    for (int x = 580; x < 700; ++x) {
      const Color32 p = front.Picture().At(x, y);
      // Background pixels are skipped, so `other` counts only what was drawn in a colour that is
      // not pure red.
      if (p == Color32(0, 0, 0, 255)) continue;
      (p.g == 0 && p.b == 0 ? red : other)++;
    }
  // Without this an empty picture would pass the next check, since it has no wrong pixels either.
  EXPECT_GT(red, 2000);
  EXPECT_EQ(other, 0) << "no collider-coloured pixel between the mesh's";
}

// A card in the world (another player's name over their car) is drawn where the camera sees
// it, whole on the screen even when its car is off to the side, and not at all behind.
TEST(SoftwareFrontEnd, WorldCardsStayInsideTheScreen) {
  // A card 60 wide centred on 640 covers 610 to 670. The side cases sit six times as far sideways
  // as ahead, well out of view, and must end up within the outer 100 pixels on their side.
  const struct {
    const char* name;
    Vector3 at;
    bool shown;
    int minX, maxX;  // where its pixels must lie
  } cases[] = {{"ahead", {0, 0, 10}, true, 610, 670}, {"far to the right", {60, 0, 10}, true, 1180, 1280},
               {"far to the left", {-60, 0, 10}, true, 0, 100}, {"behind", {0, 0, -10}, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Application app;
    LookAlongZ(app, Color::Black());
    GameObject* card = app.CreateGameObject("NameCard");
    card->transform()->SetPosition(c.at);
    card->AddComponent<RectTransform>()->SetSizeDelta({60, 20});
    card->AddComponent<Canvas>()->renderMode = RenderMode::WORLD_SPACE;
    GameObject* face = app.CreateGameObject("Face", card->transform());
    auto* rect = face->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    face->AddComponent<Image>()->color = Color::Green();
    auto& front = Attach(app);
    app.Step(0.02f);
    // The whole screen is searched, not just the expected span, so a misplaced card is counted as
    // outside instead of being missed.
    int green = 0, outside = 0;
    for (int y = 0; y < 720; ++y)
      for (int x = 0; x < 1280; ++x)
        if (front.Picture().At(x, y) == Color32(0, 255, 0, 255)) {
          ++green;
          outside += x < c.minX || x >= c.maxX;
        }
    if (c.shown) {
      // 960 of the card's 1200 pixels: a card cut in half by the screen's edge would fail.
      EXPECT_GT(green, 60 * 20 * 8 / 10) << "the whole card";
      EXPECT_EQ(outside, 0);
    } else {
      EXPECT_EQ(green, 0);
    }
  }
}

// A text on no canvas (a number plate) shows in the world where its object is, read from
// the side it faces, and not through what stands in front of it.
TEST(SoftwareFrontEnd, PlateTextsShowInTheWorldFromTheirFront) {
  const struct {
    const char* name;
    float yaw;        // of the plate; 0 faces the camera (its -z towards it)
    bool wallBefore;  // a cube between the camera and the plate
    bool shown;
  } cases[] = {{"facing the camera", 0, false, true}, {"turned away", 180, false, false}, {"behind a cube", 0, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Application app;
    LookAlongZ(app, Color::White());
    GameObject* plate = app.CreateGameObject("Plate");
    plate->transform()->SetPosition({0, 0, 2});
    plate->transform()->SetEulerAngles({0, c.yaw, 0});
    auto* text = plate->AddComponent<Text>();
    text->text = "AB 123";
    text->color = Color::Black();
    RenderSettings::Of(app).ambientLight = Color::White();  // the cube light grey, not ink
    // The cube reaches from z = 0.7 to 1.7, between the camera at 0 and the plate at 2.
    if (c.wallBefore) Cube(app, "Wall", {0, 0, 1.2f}, Color::White());
    auto& front = Attach(app);
    app.Step(0.02f);
    int ink = 0;
    for (int y = 300; y < 420; ++y)
      for (int x = 500; x < 780; ++x) {
        // All three channels must be dark, which neither the white background nor the lit cube is.
        const Color32 p = front.Picture().At(x, y);
        ink += p.r < 80 && p.g < 80 && p.b < 80;
      }
    if (c.shown) EXPECT_GT(ink, 40);
    else EXPECT_EQ(ink, 0);
  }
}

TEST(SoftwareFrontEnd, ButtonsShowTheirState) {
  Application app;
  LookAlongZ(app, Color::Black());
  GameObject* canvasObject = app.CreateGameObject("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>();
  auto button = [&](const char* name, float x) {
    GameObject* go = app.CreateGameObject(name, canvasObject->transform());
    auto* rect = go->AddComponent<RectTransform>();
    // Both anchors sit on the canvas's lower left corner, so the position given is the button's
    // centre in screen pixels: x = 300 spans 250 to 350.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition({x, 100});
    rect->SetSizeDelta({100, 50});
    auto* b = go->AddComponent<Button>();
    b->targetGraphic = go->AddComponent<Image>();
    return b;
  };
  button("Normal", 100);
  button("Pressed", 300);
  button("Disabled", 500)->interactable = false;
  auto& front = Attach(app);
  // The pointer is placed and pressed before the step and not released, so the button is still
  // held when the frame is drawn.
  app.GetInput().SetPointerPosition({300, 100});
  app.GetInput().PressPointer(0);  // held: the middle button reads as pressed
  app.Step(0.02f);
  // Checks the button's own state first, so that a wrong pixel below points to the drawing and not
  // to the input.
  ASSERT_TRUE(app.FindObjectByName("Pressed", true)->GetComponent<Button>()->IsPressed());
  struct Case {
    int x;
    uint8_t level;  // white through the state's tint, over black
  } cases[] = {{100, 255}, {300, 200}, {500, 100}};
  for (const Case& c : cases) {
    const Color32 p = front.Picture().At(c.x, 100);
    // One level of tolerance allows for rounding in the tint; equal red and blue then show that
    // the tint is a neutral grey.
    EXPECT_NEAR(p.r, c.level, 1) << c.x;
    EXPECT_EQ(p.r, p.b) << c.x;
  }
}

TEST(SoftwareFrontEnd, ScreenCaptureWritesThePixelsDrawn) {
  const auto profile = std::filesystem::temp_directory_path() / "towndrive-draw-capture";
  // Clears what an earlier run may have left, since a failed assertion returns before the removal
  // at the end. An old frame.png could otherwise pass for the new one.
  std::filesystem::remove_all(profile);
  ApplicationOptions options;
  options.profileDir = profile;
  Application app(options);
  // Three different channel values, so that swapped channels in the file would show.
  LookAlongZ(app, Color(0.1f, 0.2f, 0.9f, 1));
  Cube(app, "Red", {0, 0, 5}, Color::Red());
  auto& front = Attach(app);
  // The capture is requested before the frame and is expected to be complete once the step
  // returns.
  auto shot = app.GetService<ScreenCaptureService>().CaptureScreenshot("shots/frame.png");
  app.Step(0.02f);
  ASSERT_TRUE(shot->Succeeded()) << shot->Error();
  std::ifstream in(shot->Path(), std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PngDecodeResult png = DecodePng(bytes, 4096, 4096);
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.image.width, 1280);
  EXPECT_EQ(png.image.height, 720);
  // Compares every pixel, so row order, channel order and alpha all have to survive the trip
  // through the file.
  EXPECT_EQ(png.image.pixels, front.Picture().color);
  std::filesystem::remove_all(profile);
}

}  // namespace
}  // namespace td
