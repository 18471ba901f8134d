// SPDX-License-Identifier: MIT
// RectTransform placement: anchors, pivot, size, the canvas scale factor, screen resizes,
// and the Transform that carries the result.

#include <cmath>

#include "UiFixture.h"
#include "engine/math/Quaternion.h"

namespace td {
namespace {

using test::UiScene;

void ExpectRect(Rect got, Rect want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

struct PlacementCase {
  const char* name;
  float scale;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect screen;  // expected screen rectangle, pixels
};

TEST(UiLayout, ScreenRectangleFollowsAnchorsPivotAndScaleFactor) {
  // Screen 1280 x 720; at scale 2 the canvas is 640 x 360 units.
  const PlacementCase cases[] = {
      {"bottom-left corner, pivot at the corner", 2, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {20, 40, 200, 100}},
      {"stretched with a 10-unit margin", 2, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {20, 20, 1240, 680}},
      {"top-right corner, pivot at its own top-right", 2, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50},
       {1170, 610, 100, 100}},
      {"centre, default pivot, scale 1", 1, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100},
       {590, 310, 100, 100}},
      {"top stripe stretched horizontally", 1, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 640, 1280, 80}},
  };
  for (const auto& c : cases) {
    UiScene ui(c.scale);
    auto* r = CreateUiObject(ui.app, "Element", ui.Root())->GetComponent<RectTransform>();
    r->SetAnchors(c.anchorMin, c.anchorMax);
    r->SetPivot(c.pivot);
    r->SetSizeDelta(c.sizeDelta);
    r->SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(r->GetScreenRect(), c.screen, c.name);
    // World corners run bottom-left, top-left, top-right, bottom-right.
    auto corners = r->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.screen.XMin(), 1e-3f) << c.name;
    EXPECT_NEAR(corners[0].y, c.screen.YMin(), 1e-3f) << c.name;
    EXPECT_NEAR(corners[1].y, c.screen.YMax(), 1e-3f) << c.name;
    EXPECT_NEAR(corners[2].x, c.screen.XMax(), 1e-3f) << c.name;
    EXPECT_NEAR(corners[3].y, c.screen.YMin(), 1e-3f) << c.name;
  }
}

TEST(UiLayout, NestedRectanglesComposeAndTheWorldPositionIsThePivotInPixels) {
  UiScene ui(2);
  // A panel of 200 x 100 units centred on the canvas, a child in its top-right quarter.
  auto* panel = CreateUiObject(ui.app, "Panel", ui.Root())->GetComponent<RectTransform>();
  panel->SetSizeDelta({200, 100});
  auto* child = CreateUiObject(ui.app, "Child", panel->transform())->GetComponent<RectTransform>();
  child->SetAnchors({0.5f, 0.5f}, {1, 1});
  child->SetSizeDelta({0, 0});
  ExpectRect(child->GetRect(), {-50, -25, 100, 50}, "child rect in own units");
  // Panel spans pixels (440, 260)-(840, 460); its top-right quarter (640, 360)-(840, 460).
  ExpectRect(child->GetScreenRect(), {640, 360, 200, 100}, "child on screen");
  Vector2 pivot = child->GetScreenPosition();
  EXPECT_NEAR(pivot.x, 740, 1e-3f);
  EXPECT_NEAR(pivot.y, 410, 1e-3f);
  EXPECT_NEAR(child->transform()->GetPosition().x, 740, 1e-3f);
  EXPECT_NEAR(child->transform()->GetPosition().y, 410, 1e-3f);
  // Local position: the pivot relative to the parent's pivot, in the parent's units.
  EXPECT_NEAR(child->transform()->GetLocalPosition().x, 50, 1e-3f);
  EXPECT_NEAR(child->transform()->GetLocalPosition().y, 25, 1e-3f);
}

TEST(UiLayout, AnchoredLayoutFollowsAScreenResizeAndAScaleChange) {
  UiScene ui;
  auto* r = CreateUiObject(ui.app, "CloseButton", ui.Root())->GetComponent<RectTransform>();
  r->SetAnchors({1, 1}, {1, 1});
  r->SetPivot({1, 1});
  r->SetSizeDelta({40, 40});
  r->SetAnchoredPosition({-10, -10});
  ExpectRect(r->GetScreenRect(), {1230, 670, 40, 40}, "1280 x 720");
  ui.app.SetScreenSize(800, 600);
  ExpectRect(r->GetScreenRect(), {750, 550, 40, 40}, "800 x 600");
  EXPECT_EQ(r->GetAnchoredPosition(), Vector2(-10, -10));
  ui.canvas->SetScaleFactor(2);
  ExpectRect(r->GetScreenRect(), {700, 500, 80, 80}, "800 x 600 at scale 2");
}

TEST(UiLayout, MovingTheTransformMovesTheAnchoredPositionAndScaleWorksAboutThePivot) {
  UiScene ui;
  auto* panel = CreateUiObject(ui.app, "Panel", ui.Root())->GetComponent<RectTransform>();
  panel->SetAnchors({0.5f, 1}, {0.5f, 1});
  panel->SetPivot({0.5f, 1});
  panel->SetSizeDelta({300, 100});
  // A sliding panel writes the Transform's local position directly.
  panel->transform()->SetLocalPosition({0, 360 + 60, 0});
  EXPECT_NEAR(panel->GetAnchoredPosition().x, 0, 1e-3f);
  EXPECT_NEAR(panel->GetAnchoredPosition().y, 60, 1e-3f);
  ExpectRect(panel->GetScreenRect(), {490, 680, 300, 100}, "60 units above its place");
  // The moved placement survives a resize as an anchored position.
  ui.app.SetScreenSize(1280, 800);
  ExpectRect(panel->GetScreenRect(), {490, 760, 300, 100}, "after resize");

  // Local scale about the pivot (top centre): the rectangle grows downwards and sideways.
  panel->SetAnchoredPosition({0, 0});
  panel->transform()->SetLocalScale({2, 2, 1});
  ExpectRect(panel->GetScreenRect(), {340, 600, 600, 200}, "scaled 2x on 1280 x 800");
  // A rectangle made before it was parented keeps a position set on its Transform first.
  GameObject* early = ui.app.CreateGameObject("Early", ui.Root());
  early->transform()->SetLocalPosition({100, -50, 3});
  auto* er = early->AddComponent<RectTransform>();
  EXPECT_EQ(er->GetAnchoredPosition(), Vector2(100, -50));
  EXPECT_EQ(er->transform()->GetLocalPosition().z, 3);
}

TEST(UiLayout, RotatedRectangleContainsPointsOfItsQuadOnly) {
  UiScene ui;
  auto* r = CreateUiObject(ui.app, "Wheel", ui.Root())->GetComponent<RectTransform>();
  r->SetSizeDelta({100, 100});
  r->transform()->SetLocalRotation(Quaternion::Euler(Vector3(0, 0, 45)));
  EXPECT_TRUE(r->ContainsScreenPoint({640, 360}));
  EXPECT_TRUE(r->ContainsScreenPoint({640, 360 + 69}));   // along the diagonal, inside
  EXPECT_FALSE(r->ContainsScreenPoint({640 + 48, 360 + 48}));  // an unrotated corner, now outside
  Rect bounds = r->GetScreenRect();
  EXPECT_NEAR(bounds.width, 100 * std::sqrt(2.0f), 1e-2f);
  // Shared edges of unrotated neighbours: the point belongs to one of them only.
  auto* left = CreateUiObject(ui.app, "Left", ui.Root())->GetComponent<RectTransform>();
  auto* right = CreateUiObject(ui.app, "Right", ui.Root())->GetComponent<RectTransform>();
  left->SetAnchoredPosition({-50, 0});
  right->SetAnchoredPosition({50, 0});
  EXPECT_FALSE(left->ContainsScreenPoint({640, 360}));
  EXPECT_TRUE(right->ContainsScreenPoint({640, 360}));
  // A rectangle scaled to nothing maps no point back.
  r->transform()->SetLocalScale({0, 1, 1});
  Vector2 local;
  EXPECT_FALSE(r->ScreenPointToLocalPoint({640, 360}, local));
  EXPECT_FALSE(r->ContainsScreenPoint({640, 360}));
}

TEST(UiLayout, ScalerAndScaleFactorRules) {
  UiScene ui;
  auto* scaler = ui.canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::SCALE_WITH_SCREEN_SIZE;
  scaler->referenceResolution = {640, 360};
  EXPECT_FLOAT_EQ(ui.canvas->GetScaleFactor(), 2.0f);  // follows the width
  ui.app.SetScreenSize(1280, 360);
  scaler->matchWidthOrHeight = 0.5f;  // width ratio 2, height ratio 1
  EXPECT_NEAR(ui.canvas->GetScaleFactor(), std::sqrt(2.0f), 1e-5f);
  scaler->referenceResolution = {0, 360};  // unusable data: no scaling rather than infinity
  EXPECT_FLOAT_EQ(ui.canvas->GetScaleFactor(), 1.0f);
  scaler->SetEnabled(false);

  ui.canvas->SetScaleFactor(1.5f);
  for (float bad : {0.0f, -1.0f, NAN, INFINITY}) ui.canvas->SetScaleFactor(bad);
  EXPECT_FLOAT_EQ(ui.canvas->GetScaleFactor(), 1.5f);
  EXPECT_TRUE(ui.app.GetLog().Contains("scale factor"));
  // Non-finite layout values are ignored too.
  auto* r = CreateUiObject(ui.app, "E", ui.Root())->GetComponent<RectTransform>();
  r->SetSizeDelta({NAN, 5});
  r->SetAnchoredPosition({INFINITY, 0});
  EXPECT_EQ(r->GetSizeDelta(), Vector2(100, 100));
  EXPECT_EQ(r->GetAnchoredPosition(), Vector2(0, 0));
}

}  // namespace
}  // namespace td
