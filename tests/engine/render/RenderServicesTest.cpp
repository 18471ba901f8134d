// SPDX-License-Identifier: MIT
// Per-application render state (shaders, render targets, render settings) and the
// registration of the render components.

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderServices.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace td {
namespace {

// Render state lives in services owned by an Application, and these tests reach it two ways:
// static calls such as RenderSettings::Current and Shader::Find act on the application made
// current by Application::Scope, while RenderSettings::Of and GetService name the application
// directly. Two applications are run side by side to show that nothing leaks between them. A scene
// test then follows the settings through load, destroy and reload, and the last test reads and
// writes component properties by name through the registered types.
TEST(RenderServices, EachApplicationHasItsOwnSettingsShadersAndTarget) {
  Application a;
  Application b;
  auto target = std::make_shared<RenderTexture>(4, 4);
  std::shared_ptr<Shader> shaderInA;
  {
    Application::Scope scope(a);
    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogColor = Color::Red();
    RenderSettings::Current().ambientIntensity = 0.25f;
    shaderInA = Shader::Find("Tarn/MaskedStandart(Specular setup)");
    RenderTexture::SetActive(target);
  }
  {
    Application::Scope scope(b);
    EXPECT_FALSE(RenderSettings::Current().fog);
    EXPECT_EQ(RenderSettings::Current().ambientIntensity, 1.0f);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    std::shared_ptr<Shader> shaderInB = Shader::Find("Tarn/MaskedStandart(Specular setup)");
    ASSERT_TRUE(shaderInB);
    // Both lookups use the same name, so different pointers mean that each application holds its
    // own shader object.
    EXPECT_NE(shaderInB, shaderInA);
    EXPECT_EQ(Shader::Find(""), nullptr);
  }
  // No scope from this test is open here, so a is passed explicitly. Finding the shader again by
  // name must return the very object found earlier, not a second one.
  EXPECT_TRUE(RenderSettings::Of(a).fog);
  EXPECT_EQ(RenderSettings::Of(a).fogColor, Color::Red());
  EXPECT_EQ(a.GetService<ShaderService>().Find("Tarn/MaskedStandart(Specular setup)"), shaderInA);
  EXPECT_EQ(a.GetService<RenderTargetService>().Active(), target);

  // Reading pixels goes to the current application's active target.
  target->SetPixel32(1, 2, Color32(9, 8, 7, 255));
  Texture2D copy(4, 4, TextureFormat::RGBA32, false);
  {
    Application::Scope scope(a);
    EXPECT_TRUE(copy.ReadPixels(Rect(0, 0, 4, 4), 0, 0));
  }
  EXPECT_EQ(copy.GetPixel32(1, 2), Color32(9, 8, 7, 255));
  {
    Application::Scope scope(b);
    EXPECT_FALSE(copy.ReadPixels(Rect(0, 0, 4, 4), 0, 0));  // b has none active
  }
}

TEST(RenderServices, SettingsBelongToTheSceneAndHoldTheSunWeakly) {
  Application app;
  app.AddScene(0, "Level", [](Application& a) {
    GameObject* sun = a.CreateGameObject("Sun");
    // This builder runs on each load of the level, so the fog and sun it sets come back after
    // another scene has replaced them.
    RenderSettings::Of(a).sun = sun->AddComponent<Light>();
    RenderSettings::Of(a).fog = true;
  });
  app.AddScene(1, "Garage", [](Application&) {});
  app.LoadSceneNow(0);
  Light* sun = RenderSettings::Of(app).sun.Get();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->GetName(), "Sun");

  // After this destroy and step the local sun pointer must not be used; only the handle kept in
  // the settings may be asked.
  app.Destroy(sun->gameObject());
  app.Step(0.02);
  EXPECT_EQ(RenderSettings::Of(app).sun.Get(), nullptr);  // the handle, not a dangling pointer
  EXPECT_TRUE(RenderSettings::Of(app).fog);

  // LoadScene is given a step before its result is read, whereas the result of LoadSceneNow is
  // read straight away.
  app.LoadScene(1);
  app.Step(0.02);
  EXPECT_FALSE(RenderSettings::Of(app).fog);  // the garage builds without fog
  app.LoadScene(0);
  app.Step(0.02);
  EXPECT_TRUE(RenderSettings::Of(app).fog);
  EXPECT_NE(RenderSettings::Of(app).sun.Get(), nullptr);
}

TEST(RenderTypes, ComponentsAreFoundAndReadByName) {
  RegisterRenderTypes();
  RegisterRenderTypes();  // idempotent
  for (const char* name : {"Renderer", "MeshRenderer", "MeshFilter", "Light", "LensFlare", "Projector",
                           "ReflectionProbe", "Camera"})
    EXPECT_NE(TypeRegistry::Instance().Find(name), nullptr) << name;

  Application app;
  GameObject* go = app.CreateGameObject("Lamp");
  Light* light = go->AddComponent<Light>();
  const PropertyInfo* intensity = light->GetType().FindProperty("intensity");
  ASSERT_NE(intensity, nullptr);
  ASSERT_TRUE(intensity->set);
  // The double 2.5 is stored in a float field; 2.5 is exact in both types, so the comparison below
  // needs no tolerance.
  EXPECT_TRUE(intensity->set(*light, Value(2.5)));
  EXPECT_EQ(light->intensity, 2.5f);
  EXPECT_EQ(light->GetType().FindProperty("color")->get(*light).AsString(), Color::White().ToString());
  EXPECT_NE(light->GetType().FindProperty("enabled"), nullptr);  // from Behaviour

  auto* renderer = go->AddComponent<MeshRenderer>();
  EXPECT_TRUE(go->SendMessage("SetEnabled", Value(false)));  // the light and the renderer take it
  EXPECT_FALSE(renderer->IsEnabled());
  EXPECT_FALSE(light->IsEnabled());
  EXPECT_EQ(renderer->GetType().FindProperty("enabled")->get(*renderer), Value(false));

  Camera* camera = go->AddComponent<Camera>();
  // With no render target given to the camera, its pixel width is the application's screen width.
  EXPECT_EQ(camera->GetType().FindProperty("pixelWidth")->get(*camera), Value(app.ScreenWidth()));
}

}  // namespace
}  // namespace td
