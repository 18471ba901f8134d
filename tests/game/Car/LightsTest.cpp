// SPDX-License-Identifier: MIT
// The lamps of a car: the blink cycle, every light operation with its button look, the
// blinking parts beside them (indicator target, emissive pulse, indicator zones).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/Car/CarLights.h"
#include "game/Car/CarRegistration.h"
#include "game/Car/Indicators.h"
#include "platform/vehicle/CarController.h"

namespace game {
namespace {

// A power of two is exact in binary floating point, so adding up frames gathers no rounding error:
// 0.125 s is 8 frames and 0.25 s is 16.
constexpr double FRAME = 1.0 / 64;  // quarter seconds are whole frames

// The name is what the tests read back through Lamp(), so each material of the fixture needs a
// different one.
std::shared_ptr<td::Material> Named(const char* name) { return std::make_shared<td::Material>(nullptr, name); }

class LightsTest : public ::testing::Test {
 protected:
  // Every reference, colour and material is set before the one Step at the end, because Start runs
  // in that step and works from what it finds. A material assigned later would miss the copying.
  void SetUp() override {
    RegisterCar(app);
    app.MakeCurrent();
    car = app.CreateGameObject("Car");
    lights = car->AddComponent<CarLights>();
    // One full blink period in seconds. The expected traces below rest on it: half a second dark,
    // then half a second lit.
    lights->delay = 1;
    lights->lightOnMaterial = Named("On");
    lights->lightOnMaterialPovorot = Named("Povorot");
    lights->lightStopMaterial = Named("Stop");
    lights->lightOffMaterial = Named("Off");
    // The loop goes over the addresses of the fields so that it can fill them in. Each lamp gets a
    // renderer of its own, which Lamp() dereferences without a check.
    for (auto* lamp : {&lights->backLeftLight, &lights->frontLeftLight, &lights->backRightLight,
                       &lights->frontRightLight, &lights->frontLight, &lights->rearLight, &lights->stopLight}) {
      td::GameObject* go = app.CreateGameObject("Lamp", car->transform());
      go->AddComponent<td::MeshRenderer>();
      *lamp = go;
    }
    lights->backLeftLightSprite = app.CreateGameObject("SpriteBL", car->transform());
    lights->frontRightLightSprite = app.CreateGameObject("SpriteFR", car->transform());
    // The other two sprites and one list entry are missing: skipped.
    lights->stopLightSprite = {app.CreateGameObject("StopSprite", car->transform()), nullptr};
    lights->rearLightSprite = {app.CreateGameObject("RearSprite", car->transform())};
    lights->spotlight1 = app.CreateGameObject("Spot1", car->transform());
    lights->spotlight2 = app.CreateGameObject("Spot2", car->transform());
    for (auto* button : {&lights->btnLeftLight, &lights->btnRightLight, &lights->btnEmergencyLight,
                         &lights->btnFrontLight})
      *button = app.CreateGameObject("Button")->AddComponent<td::Image>();
    // The alpha of 0.3 in these colours differs from both button alphas below, so a button that
    // took its alpha from the colour would fail ExpectButton.
    lights->leftLightColor = td::Color(0, 1, 0, 0.3f);
    lights->rightLightColor = td::Color(0, 0, 1, 0.3f);
    lights->emergencyLightColor = td::Color(1, 0, 0, 0.3f);
    lights->frontLightColor = td::Color(1, 1, 0, 0.3f);
    lights->alphaBtnOff = 0.4f;
    lights->alphaBtnOn = 0.9f;
    lights->horn = td::AudioClip::Create("Beep", 1);
    app.Step(FRAME);  // Start: buttons off, materials copied
  }
  // Gives the name of the material the lamp wears now, or "none" when it has none. The lamp must
  // exist and carry a renderer.
  std::string Lamp(const td::Ref<td::GameObject>& lamp) {
    auto m = lamp->GetComponent<td::Renderer>()->GetSharedMaterial();
    return m ? m->name : "none";
  }
  // "L" or "." per left lamp pair, then the same for the right pair.
  std::string Sides() {
    // Both lamps of a pair must wear the same material; the answer is then read from the first.
    // Only "Povorot" counts as lit, so a lamp wearing "On" would show as dark.
    auto lit = [&](const td::Ref<td::GameObject>& a, const td::Ref<td::GameObject>& b) {
      EXPECT_EQ(Lamp(a), Lamp(b));
      return Lamp(a) == "Povorot" ? "L" : ".";
    };
    // The first part is turned into a std::string because two plain character pointers cannot be
    // added.
    return std::string(lit(lights->backLeftLight, lights->frontLeftLight)) +
           lit(lights->backRightLight, lights->frontRightLight);
  }
  // Samples the lamps every quarter second (mid-quarter) for `seconds`.
  std::string Trace(double seconds) {
    // Each sample adds three characters, two sides and a space, so 3 seconds give 12 samples and
    // 36 characters. Sampling 8 frames into a quarter keeps every reading clear of the phase
    // changes, which fall on quarter boundaries.
    std::string out;
    for (int q = 0; q < seconds * 4; ++q) {
      app.RunFor(0.125, FRAME);
      out += Sides() + " ";
      app.RunFor(0.125, FRAME);
    }
    return out;
  }
  // The alpha is passed on its own and the one inside rgb is ignored, so callers can hand in
  // White() or a configured colour as it is.
  static void ExpectButton(const td::Image* b, td::Color rgb, float alpha) {
    EXPECT_FLOAT_EQ(b->color.r, rgb.r);
    EXPECT_FLOAT_EQ(b->color.g, rgb.g);
    EXPECT_FLOAT_EQ(b->color.b, rgb.b);
    EXPECT_FLOAT_EQ(b->color.a, alpha);
  }

  td::Application app;
  td::GameObject* car = nullptr;
  CarLights* lights = nullptr;
};

TEST_F(LightsTest, AtStartEveryButtonIsOffAndTheMaterialsAreCopies) {
  for (auto* b : {&lights->btnLeftLight, &lights->btnRightLight, &lights->btnEmergencyLight, &lights->btnFrontLight})
    ExpectButton(b->Get(), td::Color::White(), 0.4f);
  ASSERT_TRUE(lights->lightOnMaterialPovorotInst);
  // The copy is another object with the same name, so Sides() recognises the lit material
  // whichever of the two a lamp wears.
  EXPECT_NE(lights->lightOnMaterialPovorotInst, lights->lightOnMaterialPovorot);
  EXPECT_EQ(lights->lightOnMaterialPovorotInst->name, "Povorot");
  // The fixture never sets audioS: the component provides it and gives it the horn clip.
  ASSERT_TRUE(lights->audioS);
  EXPECT_EQ(lights->audioS->GetClip()->name, "Beep");
  lights->Horn();
  EXPECT_TRUE(lights->audioS->IsPlaying());
}

TEST_F(LightsTest, OneSideStartsDarkThenAlternatesHalfPeriods) {
  lights->OnLeftLight();
  // Dark for 0.5 s, lit for 0.5 s; the reset frame at each period's end keeps the lamps.
  EXPECT_EQ(Trace(3), ".. .. L. L. .. .. L. L. .. .. L. L. ") << "samples from 0.125 s, every 0.25 s";
}

TEST_F(LightsTest, HazardLightsFlashBothSidesInPhaseOverManyPeriods) {
  lights->EmergencyLight();
  // No frame has run since the press, so the button look must come from the call itself and not
  // from a later update.
  ExpectButton(lights->btnEmergencyLight.Get(), td::Color(1, 0, 0, 0), 0.9f);
  const std::string trace = Trace(6);
  // The stride of 3 steps from sample to sample: i is the left side, i + 1 the right, i + 2 the
  // space.
  for (size_t i = 0; i < trace.size(); i += 3)
    EXPECT_EQ(trace[i], trace[i + 1]) << "sample " << i / 3 << " of " << trace;
  EXPECT_EQ(trace.substr(0, 12), ".. .. LL LL ");
  // Six seconds give 24 samples, and the last 12 characters are samples 20 to 23, the sixth
  // period. Matching the first period shows that the cycle has not drifted.
  EXPECT_EQ(trace.substr(trace.size() - 12), ".. .. LL LL ");
}

TEST_F(LightsTest, SideButtonsToggleEndHazardAndShowTheirLook) {
  struct Step {
    const char* press;
    bool left, right, hazard;
  };
  // The rows form one sequence, each starting from the flags the row before left. A side press
  // ends the other side and the hazard lights; a second press of the same side turns it off.
  // Hazard sets both side flags, yet "left" after it leaves left on alone instead of toggling it
  // off.
  const Step steps[] = {
      {"left", true, false, false},  {"right", false, true, false}, {"right", false, false, false},
      {"hazard", true, true, true},  {"left", true, false, false},  {"hazard", true, true, true},
      {"right", false, true, false}, {"hazard", true, true, true},  {"hazard", false, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.press);
    // Comparing the const char* directly would compare addresses, not text.
    const std::string p = s.press;
    if (p == "left") lights->OnLeftLight();
    if (p == "right") lights->OnRightLight();
    if (p == "hazard") lights->EmergencyLight();
    EXPECT_EQ(lights->leftLightOn, s.left);
    EXPECT_EQ(lights->rightLightOn, s.right);
    EXPECT_EQ(lights->emergencyLightOn, s.hazard);
    // The value equals delay, and it is expected after presses that switch something off too, such
    // as the third and the last row.
    EXPECT_FLOAT_EQ(lights->time, 1) << "every press restarts the cycle";
    EXPECT_EQ(Sides(), "..") << "every press darkens the indicator lamps";
    // The left button looks off even right after "left" was pressed, because a side begins with
    // its dark half.
    ExpectButton(lights->btnLeftLight.Get(), td::Color::White(), 0.4f);
    if (s.hazard) ExpectButton(lights->btnEmergencyLight.Get(), lights->emergencyLightColor, 0.9f);
    else ExpectButton(lights->btnEmergencyLight.Get(), td::Color::White(), 0.4f);
  }
  // The lit phase of a side shows its button on.
  lights->OnLeftLight();
  // 0.75 s after the press is the middle of the lit half, which runs from 0.5 s to 1 s.
  app.RunFor(0.75, FRAME);
  ExpectButton(lights->btnLeftLight.Get(), lights->leftLightColor, 0.9f);
  EXPECT_TRUE(lights->backLeftLightSprite->IsActiveSelf());
  lights->OffLeftRightLight();
  ExpectButton(lights->btnLeftLight.Get(), td::Color::White(), 0.4f);
  EXPECT_FALSE(lights->backLeftLightSprite->IsActiveSelf());
  EXPECT_TRUE(lights->leftLightOn) << "flags stay";
}

TEST_F(LightsTest, FrontReverseAndBrakeLamps) {
  // FrontLight takes no argument and toggles, so the second call below switches off. RearMove and
  // StopMove are told the wanted state instead.
  lights->FrontLight();
  EXPECT_EQ(Lamp(lights->frontLight), "On");
  EXPECT_TRUE(lights->spotlight1->IsActiveSelf() && lights->spotlight2->IsActiveSelf());
  ExpectButton(lights->btnFrontLight.Get(), lights->frontLightColor, 0.9f);
  lights->FrontLight();
  EXPECT_EQ(Lamp(lights->frontLight), "Off");
  EXPECT_FALSE(lights->spotlight1->IsActiveSelf() || lights->spotlight2->IsActiveSelf());
  ExpectButton(lights->btnFrontLight.Get(), td::Color::White(), 0.4f);

  lights->RearMove(true);
  EXPECT_EQ(Lamp(lights->rearLight), "On");
  EXPECT_TRUE(lights->rearLightSprite[0]->IsActiveSelf());
  lights->StopMove(true);
  EXPECT_EQ(Lamp(lights->stopLight), "Stop");
  // Entry 0 is the only real sprite in this list; the null entry after it has to be stepped over
  // on each StopMove call.
  EXPECT_TRUE(lights->stopLightSprite[0]->IsActiveSelf());
  lights->StopMove(false);
  lights->RearMove(false);
  EXPECT_EQ(Lamp(lights->stopLight), "Off");
  EXPECT_EQ(Lamp(lights->rearLight), "Off");
  EXPECT_FALSE(lights->stopLightSprite[0]->IsActiveSelf());
  // Without the optional lamps nothing fails.
  lights->rearLight = nullptr;
  lights->stopLight = nullptr;
  // No expectation follows these calls: the test passes if they return with the lamps gone.
  lights->RearMove(true);
  lights->StopMove(true);
}

// ---------------------------------------------------------------- blinking parts

TEST_F(LightsTest, PovorotShowsItsTargetHalfASecondStartingLit) {
  td::GameObject* lamp = app.CreateGameObject("Blink");
  lamp->SetActive(false);
  td::GameObject* holder = app.CreateGameObject("Holder");
  // The holder stays inactive until the target is assigned, so the component is first enabled with
  // its target in place.
  holder->SetActive(false);
  auto* povorot = holder->AddComponent<Povorot>();
  povorot->target = lamp;
  holder->SetActive(true);
  std::string trace;
  app.RunFor(0.125, FRAME);
  for (int i = 0; i < 8; ++i) {
    trace += povorot->isLightsEnabled() ? "L" : ".";
    app.RunFor(0.25, FRAME);
  }
  EXPECT_EQ(trace, "LL..LL..") << "sampled every 0.25 s from 0.125 s";
  // By now 2.125 s have passed, which falls in a lit half of the pattern, so the lamp is hidden by
  // the disabling and not by the blink.
  holder->SetActive(false);
  EXPECT_FALSE(lamp->IsActiveSelf());
}

TEST_F(LightsTest, EmissivePulseIsATriangleWaveAndRestoresTheColour) {
  // The wave has a period of 2 and a peak of 1. For 5.25, two whole periods leave 1.25, which is
  // past the peak, so the value is 2 - 1.25 = 0.75.
  for (auto [t, v] : {std::pair{0.0, 0.0f}, {0.5, 0.5f}, {1.0, 1.0f}, {1.5, 0.5f}, {2.0, 0.0f}, {3.0, 1.0f},
                      {4.0, 0.0f}, {5.25, 0.75f}})
    EXPECT_NEAR(EmissiveIndicator::Pulse(t), v, 1e-6) << t;

  td::GameObject* lamp = app.CreateGameObject("Emissive");
  lamp->SetActive(false);
  auto* renderer = lamp->AddComponent<td::MeshRenderer>();
  auto body = Named("Body");
  auto glass = Named("Glass");
  glass->SetColor(EmissiveIndicator::EMISSION_COLOR, td::Color(0.1f, 0.2f, 0.3f, 1));
  // Glass sits at index 1, matching materialIndex below; Body is there so that the index matters.
  renderer->SetSharedMaterials({body, glass});
  auto* pulse = lamp->AddComponent<EmissiveIndicator>();
  pulse->materialIndex = 1;
  pulse->emissionColor = td::Color(1, 0.5f, 0, 1);
  lamp->SetActive(true);
  ASSERT_TRUE(pulse->emitMaterial);
  EXPECT_NE(pulse->emitMaterial, glass) << "the renderer's own instance is pulsed";
  // The pulse follows the application's clock, which SetUp has already moved on, so only the time
  // left until 1.0, the peak, is run.
  const double start = td::Time::GetTimeAsDouble();
  app.RunFor(1.0 - start, 0.05);
  // The tolerances allow for being one 0.05 s frame off the peak: red then changes by 0.05, and
  // green, at half strength, by 0.025.
  EXPECT_NEAR(pulse->emitMaterial->GetColor(EmissiveIndicator::EMISSION_COLOR).r, 1, 0.06);
  EXPECT_NEAR(pulse->emitMaterial->GetColor(EmissiveIndicator::EMISSION_COLOR).g, 0.5f, 0.03);
  // Disabling clears emitMaterial, so a second reference is kept to look at the restored colour
  // afterwards.
  auto pulsed = pulse->emitMaterial;
  lamp->SetActive(false);
  EXPECT_EQ(pulsed->GetColor(EmissiveIndicator::EMISSION_COLOR), td::Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_FALSE(pulse->emitMaterial);

  pulse->materialIndex = 5;  // out of range: nothing is taken or touched
  lamp->SetActive(true);
  EXPECT_FALSE(pulse->emitMaterial);
  // An update with no material taken must also pass without failing.
  app.Step(FRAME);
}

TEST_F(LightsTest, IndicatorZoneSetsTheCarsIndicatorAndSkipsOtherColliders) {
  auto* controller = car->AddComponent<td::vehicle::CarController>();
  // The collider sits on a child of the car, so the zone has to look upwards from it to reach the
  // controller.
  td::GameObject* body = app.CreateGameObject("Body", car->transform());
  body->SetLayer(8);
  auto* collider = body->AddComponent<td::BoxCollider>();
  td::GameObject* crate = app.CreateGameObject("Crate");
  crate->SetLayer(8);
  auto* loose = crate->AddComponent<td::BoxCollider>();

  auto* zone = app.CreateGameObject("Zone")->AddComponent<BlinkerEnabler>();
  zone->collisionMask = 1 << 8;
  zone->direction = BlinkerDirection::LEFT;
  // The trigger methods are called directly, so no physics step or overlap is needed.
  zone->OnTriggerEnter(collider);
  EXPECT_EQ(controller->indicatorsOn, td::vehicle::IndicatorsOn::LEFT);
  zone->OnTriggerExit(collider);
  EXPECT_EQ(controller->indicatorsOn, td::vehicle::IndicatorsOn::OFF);
  zone->direction = BlinkerDirection::RIGHT;
  zone->OnTriggerEnter(collider);
  EXPECT_EQ(controller->indicatorsOn, td::vehicle::IndicatorsOn::RIGHT);
  // The crate is on layer 8 and passes the mask, so it is the absent controller that makes the
  // zone skip it.
  zone->OnTriggerEnter(loose);  // no vehicle controller above it
  zone->OnTriggerExit(loose);
  zone->OnTriggerEnter(nullptr);
  EXPECT_EQ(controller->indicatorsOn, td::vehicle::IndicatorsOn::RIGHT);
  // Layer 0 gives bit 1, and 1 & 256 is 0, so the exit is ignored. Had it counted, the indicator
  // would have gone to OFF as it did above.
  body->SetLayer(0);
  zone->OnTriggerExit(collider);
  EXPECT_EQ(controller->indicatorsOn, td::vehicle::IndicatorsOn::RIGHT) << "layer outside the mask";
}

}  // namespace
}  // namespace game
