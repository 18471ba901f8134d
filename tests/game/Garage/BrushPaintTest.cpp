// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/automation/InputDriver.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/Garage/BrushPaint.h"
#include "game/Garage/GarageRegistration.h"
#include "game/Garage/PaintObject.h"

namespace game {
namespace {

// The quad's uv runs from 0 to 1 across its 4 m, so the camera axis meets it at uv 0.5, which is
// texel 32, or SIZE / 2.
constexpr int SIZE = 64;

std::shared_ptr<td::Texture2D> Filled(int size, td::Color32 c) {
  auto t = std::make_shared<td::Texture2D>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->SetPixel32(x, y, c);
  return t;
}

// The painting camera at the origin looking along +z at a car whose body is a 4 x 4 quad
// 5 m ahead, facing the camera.
class BrushPaintTest : public ::testing::Test {
 protected:
  // The fields are filled in before the single frame at the end runs Start, so Start finds the
  // brush, projector and car complete.
  void SetUp() override {
    RegisterGarage(app);
    td::GameObject* cameraObject = app.CreateGameObject("PaintCamera");
    cameraObject->AddComponent<td::Camera>();
    td::GameObject* brushObject = app.CreateGameObject("Brush");
    td::GameObject* projectorObject = app.CreateGameObject("Projector", brushObject->transform());
    projector = projectorObject->AddComponent<td::Projector>();
    projector->material = std::make_shared<td::Material>(nullptr, "brush preview");
    projector->orthographic = true;
    // The brush sits on the camera's own object, so its transform is the painting position and
    // GetComponent reaches the camera from it.
    brush = cameraObject->AddComponent<BrushPaint>();
    brush->Brush = brushObject->transform();
    brush->brush = {Filled(4, {255, 255, 255, 255})};
    brush->target = td::Vector3(0, 0, 5);

    car = app.CreateGameObject("Car");
    td::GameObject* body = app.CreateGameObject("Body", car->transform());
    body->transform()->SetLocalPosition({0, 0, 5});
    auto mesh = std::make_shared<td::Mesh>();
    // Local x and y map to uv as (x + 2) / 4. The triangles below run clockwise as seen from the
    // origin, which turns the visible side to the camera.
    mesh->SetVertices({{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}});
    mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    body->AddComponent<td::MeshFilter>()->SetSharedMesh(mesh);
    paint = std::make_shared<td::Material>(nullptr, "paint");
    // A white base makes the green channel the marker: 255 where nothing was painted, 0 where the
    // red stamp landed.
    decals = Filled(SIZE, {255, 255, 255, 255});
    paint->SetTexture("_DecalTex", decals);
    body->AddComponent<td::MeshRenderer>()->SetSharedMaterial(paint);
    body->AddComponent<PaintObject>();
    driver.Frames(1);  // Start
  }

  // Looks the texture up afresh on each call, because targeting the car swaps the plain texture in
  // this slot for a render texture. While the plain one is still there the cast gives null and a
  // default colour comes back.
  td::Color32 Texel(int x, int y) {
    auto painted = std::dynamic_pointer_cast<td::RenderTexture>(paint->GetTexture("_DecalTex"));
    return painted ? painted->GetPixel32(x, y) : td::Color32();
  }

  td::Application app;
  // Declared after app, which it is built on: members are constructed in this order and destroyed
  // in reverse.
  td::InputDriver driver{app, 1.0 / 60};
  BrushPaint* brush = nullptr;
  td::Projector* projector = nullptr;
  td::GameObject* car = nullptr;
  std::shared_ptr<td::Material> paint;
  std::shared_ptr<td::Texture2D> decals;
};

TEST_F(BrushPaintTest, ANewTargetGetsASilentFirstStampOnItsPaintObject) {
  EXPECT_EQ(brush->StampCount(), 0);
  brush->Target(car);
  EXPECT_EQ(brush->Obj.Get(), car->transform()->Find("Body")->gameObject());
  EXPECT_EQ(brush->StampCount(), 1);
  EXPECT_FLOAT_EQ(brush->LastStamp().options.alpha, 0);
  // The paint texture is now a render texture made from the one that was there, unmarked.
  ASSERT_TRUE(std::dynamic_pointer_cast<td::RenderTexture>(paint->GetTexture("_DecalTex")));
  EXPECT_EQ(Texel(SIZE / 2, SIZE / 2).g, 255);

  // A model without a paintable body, or none at all, stops painting.
  for (td::GameObject* model : {app.CreateGameObject("Crate"), static_cast<td::GameObject*>(nullptr)}) {
    // Targeting the car again makes Obj alive before each switch. Otherwise the second round would
    // start with Obj already cleared by the first.
    brush->Target(car);
    brush->Target(model);
    EXPECT_FALSE(td::Alive(brush->Obj));
  }
}

TEST_F(BrushPaintTest, BrushSizeAndInversionSetProjectorAndStampSizes) {
  // Projector size is brushSize / 5 and stamp size is brushSize * 0.66, both negated when
  // inverted: 2.5 gives 0.5 and 1.65, hence -0.5 and -1.65.
  struct Case {
    float brushSize;
    bool inverted;
    float projectorSize, stampSize;
  } cases[] = {{5, false, 1, 3.3f}, {5, true, -1, -3.3f}, {1, false, 0.2f, 0.66f}, {2.5f, true, -0.5f, -1.65f}};
  brush->Target(car);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.brushSize << (c.inverted ? " inverted" : ""));
    brush->SetBrushSize(c.brushSize);
    brush->Inverted = c.inverted;
    driver.Frames(1);
    EXPECT_FLOAT_EQ(projector->orthographicSize, c.projectorSize);
    brush->DoPaint();
    EXPECT_NEAR(brush->LastStamp().options.size, c.stampSize, 1e-5f);
    EXPECT_GT(brush->LastStamp().result.texels, 0);
  }
  brush->Invert();
  EXPECT_FALSE(brush->Inverted);
}

TEST_F(BrushPaintTest, TheBrushAimsAtTheTargetAndRollsByRotationFactor) {
  // The roll about z is factor * -360 degrees, so 0.25 gives -90. The yaw follows the direction to
  // the target: (5, 0, 5) seen from the origin lies at 45 degrees.
  struct Case {
    td::Vector3 target;
    float factor;
    td::Vector3 euler;  // expected local rotation of the brush
  } cases[] = {
      {{0, 0, 5}, 0, {0, 0, 0}},
      {{0, 0, 5}, 0.25f, {0, 0, -90}},
      {{0, 0, 5}, 0.5f, {0, 0, -180}},
      {{5, 0, 5}, 0.25f, {0, 45, -90}},
  };
  brush->Target(car);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "factor " << c.factor);
    brush->target = c.target;
    brush->RotationFactor = c.factor;
    driver.Frames(1);
    // Compares the angle between the rotations, since Euler angles of -180 and 180 name the same
    // orientation.
    EXPECT_LT(td::Quaternion::Angle(brush->Brush->GetLocalRotation(), td::Quaternion::Euler(c.euler)), 0.05f);
    EXPECT_EQ(brush->Brush->GetPosition(), brush->transform()->GetPosition());
  }
}

TEST_F(BrushPaintTest, RandomRotationStampsAtWholeDegreesFrom0To179) {
  brush->Target(car);
  brush->DoPaint();
  EXPECT_EQ(brush->LastStamp().options.angle, 0);
  driver.Key(td::KeyCode::R);  // toggles RandomRotation
  ASSERT_TRUE(brush->RandomRotation);
  std::set<float> angles;
  // 400 even draws from 180 values should give about 160 different ones, so the bound of 100
  // leaves wide room for chance.
  for (int i = 0; i < 400; ++i) {
    brush->DoPaint();
    const float a = brush->LastStamp().options.angle;
    ASSERT_GE(a, 0);
    ASSERT_LE(a, 179);
    ASSERT_EQ(a, std::floor(a));
    angles.insert(a);
  }
  EXPECT_GT(angles.size(), 100u);
  EXPECT_TRUE(angles.contains(0) || angles.contains(179) || angles.size() > 150);
}

TEST_F(BrushPaintTest, HoldingThePointerPaintsEveryFrameOrOncePerPress) {
  brush->Target(car);
  brush->paintOnTouch = true;
  for (bool everyFrame : {true, false}) {
    SCOPED_TRACE(everyFrame ? "every frame" : "once per press");
    brush->everyFrame = everyFrame;
    // Counted as a difference, because targeting the car has already added its silent stamp.
    const int before = brush->StampCount();
    driver.HoldFrames(td::KeyCode::Mouse0, 6);
    // Two frames after the release show that painting stops, and they end the press so that the
    // next round begins with a new one.
    driver.Frames(2);
    EXPECT_EQ(brush->StampCount() - before, everyFrame ? 6 : 1);
  }
  // The stamps landed: red under the brush, white at the corner.
  EXPECT_EQ(Texel(SIZE / 2, SIZE / 2).g, 0);
  EXPECT_EQ(Texel(1, 1).g, 255);
}

TEST_F(BrushPaintTest, EraseRestoresWhatWasPaintedAndTheLockTimerRestarts) {
  brush->Target(car);
  brush->lockTime = 0.5f;
  brush->DoPaint();
  ASSERT_EQ(Texel(SIZE / 2, SIZE / 2).g, 0);
  EXPECT_TRUE(brush->positionLocked);
  driver.Seconds(0.3);
  driver.Key(td::KeyCode::E);  // toggles Erase
  ASSERT_TRUE(brush->Erase);
  brush->DoPaint();
  EXPECT_TRUE(brush->LastStamp().erase);
  EXPECT_EQ(Texel(SIZE / 2, SIZE / 2).g, 255);
  // This makes 0.6 s since the first stamp, past the 0.5 s lock. Still being locked therefore
  // proves that the second stamp restarted the timer.
  driver.Seconds(0.3);
  EXPECT_TRUE(brush->positionLocked);  // 0.3 s after the second stamp
  driver.Seconds(0.3);
  EXPECT_FALSE(brush->positionLocked);
}

TEST_F(BrushPaintTest, WithoutATargetOrABrushNothingIsPainted) {
  struct Case {
    const char* what;
    bool target;
    std::vector<std::shared_ptr<td::Texture>> brushes;
    int index;
  } cases[] = {
      {"no target", false, {Filled(4, {255, 255, 255, 255})}, 0},
      {"empty brush list", true, {}, 0},
      {"index outside the list", true, {Filled(4, {255, 255, 255, 255})}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the car left by the previous round, so the "no target" case holds wherever it stands
    // in the table.
    brush->Target(nullptr);
    brush->brush = c.brushes;
    brush->SetBrush(c.index);
    if (c.target) brush->Target(car);
    brush->paintOnTouch = true;
    // A marker value: the per-frame step would overwrite it with a size worked out from the brush
    // size.
    projector->orthographicSize = 7;
    const int before = brush->StampCount();
    driver.HoldFrames(td::KeyCode::Mouse0, 3);
    brush->DoPaint();
    EXPECT_EQ(brush->StampCount(), before);
    if (!c.target) EXPECT_FLOAT_EQ(projector->orthographicSize, 7);  // the per-frame step did not run
    else EXPECT_EQ(projector->material->GetMainTexture(), nullptr);  // "no brush" previews nothing
  }
}

TEST_F(BrushPaintTest, UpdateBrushPositionAimsAtThePointerThroughTheCamera) {
  td::Vector2 raised;
  brush->onPointerChanged.AddListener([&](td::Vector2 p) { raised = p; });
  app.GetInput().SetPointerPosition({300, 200});
  driver.Frames(1);
  brush->UpdateBrushPosition();
  EXPECT_EQ(raised, td::Vector2(300, 200));
  auto* camera = brush->GetComponent<td::Camera>();
  EXPECT_EQ(brush->target, camera->ScreenToWorldPoint({300, 200, camera->nearClipPlane}));
}

}  // namespace
}  // namespace game
