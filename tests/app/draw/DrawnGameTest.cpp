// SPDX-License-Identifier: MIT
// The game's own screens as the software front end draws them at 1280 x 720, headless: the
// menu's buttons where the interface places them, a level's road and sky, and a tap aimed
// at what was drawn reaching the interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/draw/SoftwareFrontEnd.h"
#include "app/draw/WorldPainter.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/Driving/Gauges.h"
#include "game/Environment/EnvironmentController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/spline/SplineMove.h"
#include "game/UI/ScreenKit.h"
#include "game/Missions/DeliveryMission.h"
#include "game/scenes/LevelScenes.h"
#include "game/scenes/MissionScenery.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/Missions/CpController.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

using td::Color32;
using td::draw::Framebuffer;

td::draw::SoftwareFrontEnd& Attach(td::Application& app) {
  auto front = std::make_unique<td::draw::SoftwareFrontEnd>(app);
  auto& ref = *front;
  app.SetFrontEnd(std::move(front));
  return ref;
}

Color32 Bytes(td::Color c) {
  auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return Color32(b(c.r), b(c.g), b(c.b), 255);
}

bool Near(Color32 a, Color32 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Pixels inside `r` (screen pixels, inset by one) that satisfy `pick`.
template <class Pick>
int Count(const Framebuffer& picture, td::Rect r, Pick pick) {
  int n = 0;
  for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.y + r.height) - 1; ++y)
    for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.width) - 1; ++x)
      if (x >= 0 && y >= 0 && x < picture.width && y < picture.height && pick(picture.At(x, y))) ++n;
  return n;
}

void ToMenu(Game& g) {
  g.app.LoadSceneNow(0);
  for (int i = 0; i < 1200 && g.app.GetActiveScene().name != "Menu"; ++i) g.Frames(1);
  ASSERT_EQ(g.app.GetActiveScene().name, "Menu");
  g.Frames(2);
}

// The menu's visible buttons: each with its rectangle and its caption.
std::vector<td::Button*> VisibleButtons(Game& g) {
  std::vector<td::Button*> out;
  for (td::Button* b : g.app.FindObjectsOfType<td::Button>())
    if (b->gameObject()->IsActiveInHierarchy() && td::Alive(b->targetGraphic)) out.push_back(b);
  return out;
}

TEST(DrawnGame, TheMenuShowsEveryButtonWhereTheInterfacePlacesIt) {
  Game g;
  ToMenu(g);
  auto& front = Attach(g.app);  // drawing from here on: the logo before the menu need not be
  g.Frames(1);
  const Framebuffer& picture = front.Picture();
  ASSERT_EQ(picture.width, 1280);
  ASSERT_EQ(picture.height, 720);
  const auto buttons = VisibleButtons(g);
  ASSERT_GE(buttons.size(), 4u);
  for (td::Button* b : buttons) {
    SCOPED_TRACE(b->gameObject()->GetName());
    const td::Rect r = b->GetComponent<td::RectTransform>()->GetScreenRect();
    const Color32 face = Bytes(b->targetGraphic->color);
    const int area = static_cast<int>((r.width - 2) * (r.height - 2));
    // The face covers most of the rectangle (the caption takes the rest) ...
    EXPECT_GT(Count(picture, r, [&](Color32 p) { return Near(p, face, 2); }), area * 6 / 10);
    // ... and just outside it the screen behind shows.
    const td::Rect ring{r.x - 6, r.y + r.height / 2, 3, 3};
    EXPECT_EQ(Count(picture, ring, [&](Color32 p) { return Near(p, face, 2); }), 0);
    // The caption's glyphs, in the caption's colour, lie inside the button.
    auto* caption = b->transform()->Find(ScreenKit::CAPTION_NAME);
    ASSERT_NE(caption, nullptr);
    auto* text = caption->gameObject()->GetComponent<td::Text>();
    ASSERT_FALSE(text->text.empty());
    const Color32 ink = Bytes(text->color);
    EXPECT_GT(Count(picture, r, [&](Color32 p) { return Near(p, ink, 40); }), 15) << text->text;
  }
}

TEST(DrawnGame, ATapAimedAtTheDrawnPlayButtonReachesTheMenu) {
  Game g;
  ToMenu(g);
  auto& front = Attach(g.app);  // drawing from here on: the logo before the menu need not be
  g.Frames(1);
  auto* play = g.app.FindObjectByName("BtnPlay");
  ASSERT_NE(play, nullptr);
  // Aim at the middle of the drawn face around the button's place, found from the pixels.
  const td::Rect r = play->GetComponent<td::RectTransform>()->GetScreenRect();
  const Color32 face = Bytes(play->GetComponent<td::Button>()->targetGraphic->color);
  int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
  for (int y = static_cast<int>(r.y) - 5; y < static_cast<int>(r.y + r.height) + 5; ++y)
    for (int x = static_cast<int>(r.x) - 5; x < static_cast<int>(r.x + r.width) + 5; ++x)
      if (Near(front.Picture().At(x, y), face, 2)) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  ASSERT_GE(maxX, minX);
  EXPECT_NEAR(minX, r.x, 1);
  EXPECT_NEAR(maxX + 1, r.x + r.width, 1);
  g.driver.Tap(td::Vector2((minX + maxX + 1) / 2.0f, (minY + maxY + 1) / 2.0f));
  for (int i = 0; i < 600 && g.app.GetActiveScene().name != "SelectLevel"; ++i) g.Frames(1);
  EXPECT_EQ(g.app.GetActiveScene().name, "SelectLevel");
}

TEST(DrawnGame, ALevelShowsTheRoadUnderTheCarAndTheSkyAboveTheHorizon) {
  Game g;
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);  // on the north-south road
  g.Seconds(1);
  auto& front = Attach(g.app);
  // The world alone: the interface would cover parts of it.
  for (td::Canvas* c : g.app.FindObjectsOfType<td::Canvas>()) c->SetEnabled(false);
  g.Frames(1);
  td::Camera* camera = td::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Framebuffer& picture = front.Picture();

  // Beside the car's wheels, on the road, seen by the camera behind the car.
  td::Transform* car = g.Car()->transform();
  const td::Color road = td::draw::PrimitiveColour("Road0");
  for (float side : {-1.6f, 1.6f}) {
    const td::Vector3 at = car->GetPosition() + car->GetRight() * side + car->GetForward() * 0.5f;
    const td::Vector3 s = camera->WorldToScreenPoint({at.x, 0.0f, at.z});
    ASSERT_GT(s.z, 0);
    const Color32 p = picture.At(static_cast<int>(s.x), static_cast<int>(s.y));
    SCOPED_TRACE(testing::Message() << side << " m beside the car at " << s.x << ", " << s.y << ": " << int(p.r) << ","
                                    << int(p.g) << "," << int(p.b));
    // Asphalt is grey however it is lit; the ground is green.
    EXPECT_LE(std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}), static_cast<int>((road.b - road.r) * 255) + 8);
    EXPECT_LT(p.g, p.b + 8);
  }
  // Across the road's left half, from beside the car to far ahead: asphalt everywhere, no
  // ground showing through along the seams of the road's faces.
  int sampled = 0;
  for (float ahead = 0; ahead <= 40; ahead += 0.5f)
    for (float x = -4.6f; x <= 0.6f; x += 0.2f) {
      const td::Vector3 s = camera->WorldToScreenPoint({x, 0.0f, car->GetPosition().z + ahead});
      if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= 1280 || s.y >= 720) continue;
      if (s.x > 480 && s.x < 800 && s.y > 200 && s.y < 460) continue;  // where the car itself is drawn
      const Color32 p = picture.At(static_cast<int>(s.x), static_cast<int>(s.y));
      ASSERT_LT(p.g, p.b + 8) << "ground at " << x << ", " << ahead << " m ahead (" << s.x << ", " << s.y << ")";
      ++sampled;
    }
  EXPECT_GT(sampled, 500);
  // Above the horizon the sky, of the sky's tint at the top, paler towards the horizon;
  // below it, no sky.
  const td::Vector3 horizon = camera->WorldToScreenPoint(car->GetPosition() + car->GetForward() * 500.0f);
  ASSERT_LT(horizon.y, 700);
  const td::Color tint = td::RenderSettings::Of(g.app).skybox->GetColor(td::draw::SKY_TINT_PROPERTY);
  const Color32 top = picture.At(640, 719), low = picture.At(640, static_cast<int>(horizon.y) + 10);
  EXPECT_GT(top.b, top.r + 40) << "a blue sky by day";
  EXPECT_LT(std::abs(top.b - Bytes(tint).b), std::abs(low.b - Bytes(tint).b) + 1) << "the tint is strongest at the top";
  EXPECT_GT(low.r, top.r) << "paler at the horizon";
  EXPECT_FALSE(Near(picture.At(640, static_cast<int>(horizon.y) - 20), low, 4));
}

// Every HUD button that has an icon shows it: the icon's shape in the icon's colour where
// its picture is solid, the button's face where it is clear.
TEST(DrawnGame, TheHudButtonsShowTheirIcons) {
  Game g;
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
  g.Seconds(1);
  auto& front = Attach(g.app);
  g.Frames(1);
  const Framebuffer& picture = front.Picture();
  std::vector<std::string> seen;
  for (td::Image* icon : g.app.FindObjectsOfType<td::Image>()) {
    if (icon->gameObject()->GetName() != ScreenKit::ICON_NAME || !icon->gameObject()->IsActiveInHierarchy()) continue;
    const std::string holder = icon->transform()->GetParent()->gameObject()->GetName();
    SCOPED_TRACE(holder);
    ASSERT_NE(icon->sprite, nullptr);
    const auto& art = *icon->sprite->GetTexture();
    const td::Rect r = icon->GetComponent<td::RectTransform>()->GetScreenRect();
    const Color32 ink = Bytes(icon->color);
    int solid = 0, clear = 0, wrong = 0;
    for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.y + r.height) - 1; ++y)
      for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.width) - 1; ++x) {
        const int u = static_cast<int>((x + 0.5f - r.x) / r.width * art.Width());
        const int v = static_cast<int>((y + 0.5f - r.y) / r.height * art.Height());
        const uint8_t a = art.GetPixel32(std::clamp(u, 0, art.Width() - 1), std::clamp(v, 0, art.Height() - 1)).a;
        const bool inked = Near(picture.At(x, y), ink, 24);
        if (a == 255) ++solid, wrong += !inked;
        else if (a == 0) ++clear, wrong += inked;
      }
    EXPECT_GT(solid, 40) << "the icon has a shape";
    EXPECT_GT(clear, 40);
    EXPECT_LT(wrong, (solid + clear) / 50);
    seen.push_back(holder);
  }
  for (const char* button : {"BtnPause", "BtnLeftLight", "BtnEmergency", "BtnRightLight", "BtnFrontLight", "BtnHorn",
                             "BtnCamera", "BtnMap", "BtnRefuel"})  // the siren's shows once the siren is taken
    EXPECT_NE(std::find(seen.begin(), seen.end(), button), seen.end()) << button << " shows an icon";
}

// The HUD's one pair of dials, inside the dashboard: their needles rest while the car
// stands and turn up the scale as it drives.
TEST(DrawnGame, TheDashboardNeedlesFollowTheCar) {
  Game g;
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
  g.Seconds(1);
  const auto speedometers = g.app.FindObjectsOfType<Speedometr>();
  const auto tachometers = g.app.FindObjectsOfType<Tachometr>();
  ASSERT_EQ(speedometers.size(), 1u) << "one speed needle";
  ASSERT_EQ(tachometers.size(), 1u) << "one rpm needle";
  Speedometr& speed = *speedometers.front();
  Tachometr& rpm = *tachometers.front();
  for (td::Transform* needle : {speed.transform(), rpm.transform()})
    EXPECT_EQ(needle->GetParent()->GetParent()->gameObject()->GetName(), "Dashboard") << "on a dial in the dashboard";
  const float rest = static_cast<float>(speed.minAnglePointer);
  auto rpmAngle = [&] { return NeedleAngle(rpm.CurrentRPM, rpm.topRPM, rest, static_cast<float>(rpm.maxAnglePointer)); };
  EXPECT_NEAR(speed.NeedleAngleNow(), rest, 3);
  g.driver.Hold(td::KeyCode::W, 3);
  EXPECT_GT(speed.NeedleAngleNow(), rest + 20) << "driving turns the speed needle";
  EXPECT_GT(rpmAngle(), rest + 20);
  EXPECT_NEAR(speed.transform()->GetLocalEulerAngles().z, std::fmod(360.0f - speed.NeedleAngleNow(), 360.0f), 0.5f)
      << "and the needle's picture with it";
  // The scale's ends: nothing below rest, nothing past the end.
  const float full = static_cast<float>(speed.maxAnglePointer);
  EXPECT_EQ(NeedleAngle(-30, 220, rest, full), NeedleAngle(30, 220, rest, full)) << "reversing shows the speed's size";
  EXPECT_EQ(NeedleAngle(1000, 220, rest, full), full);
  EXPECT_EQ(NeedleAngle(NAN, 220, rest, full), rest);
}

// Seen on foot from a corner of the crossing, the ground, roads and pavements leave no gap:
// nothing of the sky shows below the horizon.
TEST(DrawnGame, TheGroundAroundACrossingHasNoHoles) {
  Game g;
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
  g.Seconds(1);
  g.Controller().PlayerExitcar();
  g.Seconds(1);
  td::GameObject* player = g.app.FindObjectByName("Player");
  ASSERT_NE(player, nullptr);
  player->transform()->SetPosition({14, 0, -18});
  player->transform()->SetEulerAngles({0, -35, 0});
  auto& front = Attach(g.app);
  for (td::Canvas* c : g.app.FindObjectsOfType<td::Canvas>()) c->SetEnabled(false);
  g.Frames(3);
  const Framebuffer& picture = front.Picture();
  const td::Color tint = td::RenderSettings::Of(g.app).skybox->GetColor(td::draw::SKY_TINT_PROPERTY);
  ASSERT_GT(tint.b, tint.r + 0.2f) << "a blue sky by day, told apart from the town's colours";
  int sky = 0;
  for (int y = 0; y < 300; ++y)  // well below the horizon, at the middle of the picture
    for (int x = 0; x < 1280; ++x) {
      const Color32 p = picture.At(x, y);
      sky += p.b > p.r + 50 && p.b > p.g + 20;
    }
  EXPECT_EQ(sky, 0);
}

// The same first town at noon and at night: the sky and the lit faces darken, the street
// lights come on and glow, the windows light up.
TEST(DrawnGame, NightDarkensTheTownAndLightsItsLamps) {
  Game g;
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
  g.Seconds(1);
  auto& front = Attach(g.app);
  for (td::Canvas* c : g.app.FindObjectsOfType<td::Canvas>()) c->SetEnabled(false);
  EnvironmentController* day = EnvironmentController::Instance();
  ASSERT_NE(day, nullptr);
  td::Camera* camera = td::Camera::Main();
  ASSERT_NE(camera, nullptr);
  // The town's traffic leaves, so nothing drives through the lamp's pixel between the two pictures.
  for (auto* mover : g.app.FindObjectsOfType<td::spline::SplineMove>()) mover->gameObject()->SetActive(false);
  // A street light brought into view, ahead of the car and above the road.
  td::Transform* lamp = g.app.FindObjectByName("StreetLight0")->transform();
  td::Transform* car = g.Car()->transform();
  lamp->SetPosition(car->GetPosition() + car->GetForward() * 12.0f + td::Vector3(0, 2, 0));

  struct Look {
    int sky = 0, road = 0, glow = 0;
  };
  auto look = [&](float sunAngle) {
    day->SetSunAngle(sunAngle);
    g.Frames(2);
    const Framebuffer& p = front.Picture();
    Look l;
    l.sky = p.At(640, 719).r + p.At(640, 719).g + p.At(640, 719).b;
    const Color32 road = p.At(640, 80);
    l.road = road.r + road.g + road.b;
    const td::Vector3 s = camera->WorldToScreenPoint(lamp->GetPosition());
    if (s.z > 0 && s.x >= 0 && s.y >= 0 && s.x < 1280 && s.y < 720) {
      const Color32 c = p.At(static_cast<int>(s.x), static_cast<int>(s.y));
      l.glow = std::min({c.r, c.g, c.b});
    }
    return l;
  };
  const Look noon = look(90);
  EXPECT_FALSE(day->IsLightsEnabled());
  const Look night = look(-90);
  EXPECT_TRUE(day->IsLightsEnabled());
  EXPECT_LT(night.sky * 3, noon.sky) << "the night sky is dark";
  EXPECT_LT(night.road, noon.road) << "the road in the dark";
  EXPECT_GT(night.glow, 200) << "the street light glows when on";
  EXPECT_LT(noon.glow, 200) << "and not by day";
}

// Drawing from here on, the world alone (the interface would cover parts of it).
td::draw::SoftwareFrontEnd& AttachWorldOnly(td::Application& app) {
  for (td::Canvas* c : app.FindObjectsOfType<td::Canvas>()) c->SetEnabled(false);
  return Attach(app);
}

// A camera of the test's own, drawn after the level's, `back` metres from `at` and a little
// above it, looking at it; returns where `at` lands on the picture.
td::Vector3 LookFrom(td::Application& app, td::Vector3 at, td::Vector3 back) {
  auto* eye = app.CreateGameObject("TestEye");
  eye->transform()->SetPosition(at + back);
  eye->transform()->LookAt(at);
  auto* camera = eye->AddComponent<td::Camera>();
  camera->depth = 100;
  return camera->WorldToScreenPoint(at);
}

// Yellow to orange, as the start marker's colour is however it is lit.
bool MarkerColoured(Color32 p) { return p.r > 150 && p.g > 90 && p.b < p.g / 2; }

// A mission's start marker is seen in the town (a column of light over a ring) while the
// mission can be started, and is gone while it runs.
TEST(DrawnGame, AStartMarkerShowsOnlyWhileItsMissionIsAvailable) {
  Game g;
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
  g.Frames(1);
  auto* delivery = g.app.FindObjectOfType<DeliveryMission>();
  ASSERT_NE(delivery, nullptr);
  td::Transform* marker = delivery->transform()->Find("StartMarker");
  ASSERT_NE(marker, nullptr);
  const td::Vector3 ground = marker->GetPosition() - td::Vector3(0, MissionScenery::START_ZONE_SIZE.y / 2, 0);
  auto& front = AttachWorldOnly(g.app);
  const td::Vector3 column = LookFrom(g.app, ground + td::Vector3(0, 3, 0), {0, 1, -14});
  ASSERT_GT(column.z, 0);
  g.Frames(1);
  const td::Rect around{column.x - 3, column.y - 3, 7, 7};
  EXPECT_GT(Count(front.Picture(), around, MarkerColoured), 20) << "the column, where the marker stands";
  // Only the marker: beside the column the town shows.
  EXPECT_EQ(Count(front.Picture(), {column.x + 60, column.y - 3, 7, 7}, MarkerColoured), 0);

  PlayerPrefs::SetInt(delivery->missionID + "_tutorial", 1);
  delivery->StartMission();
  ASSERT_EQ(delivery->GetState(), Mission::State::RUNNING);
  g.Frames(1);
  EXPECT_EQ(Count(front.Picture(), around, MarkerColoured), 0) << "gone while the mission runs";
}

// A race gate shows a banner across the top of its posts, with the road clear beneath it.
TEST(DrawnGame, ARaceGateHasABannerBetweenItsPosts) {
  Game g;
  g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
  g.Frames(1);
  td::GameObject* race = g.app.FindObjectByName(std::string(LevelScenes::RACE) + "0");
  ASSERT_NE(race, nullptr);
  td::Transform* found = race->transform()->Find(std::string("Layouts/Layout0/") + CpController::CHAIN_CHILD_NAME + "/Gate0");
  ASSERT_NE(found, nullptr);
  td::GameObject* gate = found->gameObject();
  for (td::Transform* up = gate->transform(); up != nullptr; up = up->GetParent()) up->gameObject()->SetActive(true);
  auto& front = AttachWorldOnly(g.app);
  td::Transform* t = gate->transform();
  const float top = LevelScenes::RACE_GATE_HEIGHT - 0.5f;
  const td::Vector3 banner = LookFrom(g.app, t->GetPosition() + td::Vector3(0, top, 0), t->GetForward() * 12.0f);
  ASSERT_GT(banner.z, 0);
  g.Frames(1);
  auto red = [](Color32 p) { return p.r > 120 && p.g < p.r / 2 && p.b < p.r / 2; };
  EXPECT_GT(Count(front.Picture(), {banner.x - 3, banner.y - 3, 7, 7}, red), 20) << "the banner over the middle";
  EXPECT_EQ(Count(front.Picture(), {banner.x - 3, banner.y - 120, 7, 7}, red), 0) << "nothing hangs down into the road";
}

}  // namespace
}  // namespace game::test
