// SPDX-License-Identifier: MIT
// Shaders by name, material properties, shader defaults, copies and keywords.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace td {
namespace {

// Checks that a shader library hands out one shared shader per name, and that a material resolves
// each property through its own values, then its shader's defaults, then a fixed fallback. Later
// tests cover what crosses from one material to another: a copy takes everything but then changes
// independently, while copying properties moves values and keywords and leaves the target's
// identity alone. Most tests run one material through a sequence of calls, so a check may rely on
// values set several lines earlier.
TEST(ShaderLibrary, OneSharedShaderPerName) {
  ShaderLibrary library;
  EXPECT_EQ(library.Find("ColorMask/Standard"), nullptr);
  std::shared_ptr<Shader> first = library.Get("ColorMask/Standard");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetName(), "ColorMask/Standard");
  EXPECT_EQ(library.Get("ColorMask/Standard"), first);
  EXPECT_EQ(library.Find("ColorMask/Standard"), first);
  // Names are compared whole, so a longer name that starts with an existing one gets a shader of
  // its own.
  EXPECT_NE(library.Get("ColorMask/Standard (Specular setup)"), first);
  EXPECT_EQ(library.Get(""), nullptr);
  // Only the two successful names count: neither the early lookup that found nothing nor the empty
  // name left an entry behind.
  EXPECT_EQ(library.Count(), 2u);
}

TEST(Material, UnsetPropertiesReadTheDocumentedFallbacks) {
  // This shader declares no defaults, so every read below falls through to the last fallback.
  Material m(std::make_shared<Shader>("Standard"));
  EXPECT_FALSE(m.HasProperty("_MaskColor"));
  EXPECT_EQ(m.GetColor("_MaskColor"), Color(0, 0, 0, 0));
  EXPECT_EQ(m.GetMainColor(), Color(0, 0, 0, 0));
  EXPECT_EQ(m.GetVector("_Dir"), Vector4::Zero());
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
  EXPECT_EQ(m.GetInt("_Mode"), 0);
  EXPECT_EQ(m.GetTexture("_DecalTex"), nullptr);
  EXPECT_EQ(m.GetTextureOffset("_DecalTex"), Vector2(0, 0));
  // An unset scale reads as one, not zero, since a zero scale would collapse the texture to a
  // single point.
  EXPECT_EQ(m.GetTextureScale("_DecalTex"), Vector2(1, 1));
  EXPECT_EQ(Material().GetRenderQueue(), Shader::GEOMETRY_QUEUE);  // no shader at all
}

TEST(Material, PropertiesByKind) {
  Material m;
  m.SetColor("_RedColor", Color(1, 0, 0, 0.5f));
  EXPECT_TRUE(m.HasProperty("_RedColor"));
  EXPECT_EQ(m.GetColor("_RedColor"), Color(1, 0, 0, 0.5f));
  EXPECT_EQ(m.GetVector("_RedColor"), Vector4(1, 0, 0, 0.5f));  // colours are vectors
  // The sharing works both ways: a value stored as a vector reads back as a colour with x, y, z, w
  // as r, g, b, a.
  m.SetVector("_Tint", Vector4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(m.GetColor("_Tint"), Color(0.1f, 0.2f, 0.3f, 0.4f));

  m.SetFloat("_AtmosphereThickness", 0.87f);
  EXPECT_EQ(m.GetFloat("_AtmosphereThickness"), 0.87f);
  struct IntCase {
    float stored;
    int read;
  };
  // Reading a float as an int drops the fraction towards zero, so -2.7 gives -2 and not -3. Values
  // beyond the int range stop at its ends and NaN gives 0; a plain cast would be undefined
  // behaviour for these.
  for (IntCase c : {IntCase{-2.7f, -2}, {3.9f, 3}, {1e10f, INT_MAX}, {-1e10f, INT_MIN}, {NAN, 0}}) {
    m.SetFloat("_Mode", c.stored);
    EXPECT_EQ(m.GetInt("_Mode"), c.read) << c.stored;
  }
  // Ints and floats share one slot per name, so this replaces the NaN left by the loop and is
  // readable as a float.
  m.SetInt("_Mode", 3);
  EXPECT_EQ(m.GetFloat("_Mode"), 3.0f);

  auto decal = std::make_shared<Texture2D>(4, 4);
  // The offset must survive the later binding, so placement is stored with the property and not
  // with the texture.
  m.SetTextureOffset("_DecalTex", Vector2(0.5f, 0));  // before any texture is bound
  m.SetTexture("_DecalTex", decal);
  m.SetTextureScale("_DecalTex", Vector2(2, 3));
  EXPECT_EQ(m.GetTexture("_DecalTex"), decal);
  EXPECT_EQ(m.GetTextureOffset("_DecalTex"), Vector2(0.5f, 0));
  EXPECT_EQ(m.GetTextureScale("_DecalTex"), Vector2(2, 3));
  m.SetTexture("_DecalTex", nullptr);  // unbinding keeps the property and its placement
  EXPECT_TRUE(m.HasProperty("_DecalTex"));
  EXPECT_EQ(m.GetTextureScale("_DecalTex"), Vector2(2, 3));

  // The main colour and main texture are shorthands for the properties "_Color" and "_MainTex", as
  // the reads by name confirm.
  m.SetMainColor(Color::Red());
  m.SetMainTexture(decal);
  EXPECT_EQ(m.GetColor("_Color"), Color::Red());
  EXPECT_EQ(m.GetTexture("_MainTex"), decal);
}

TEST(Material, ShaderDefaultsApplyUntilTheMaterialSetsItsOwn) {
  auto shader = std::make_shared<Shader>("Standard");
  auto white = std::make_shared<Texture2D>(1, 1);
  // These values sit on the shader, and the material built below sees them without setting
  // anything itself.
  shader->defaults.SetColor("_Color", Color::White());
  shader->defaults.SetFloat("_Glossiness", 0.5f);
  shader->defaults.SetTexture("_MainTex", white);
  shader->defaults.SetTextureScale("_MainTex", Vector2(4, 4));
  shader->renderQueue = Shader::TRANSPARENT_QUEUE;

  Material m(shader);
  EXPECT_TRUE(m.HasProperty("_Glossiness"));
  EXPECT_EQ(m.GetMainColor(), Color::White());
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.5f);
  EXPECT_EQ(m.GetRenderQueue(), Shader::TRANSPARENT_QUEUE);

  m.SetFloat("_Glossiness", 0.1f);
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.1f);
  EXPECT_EQ(Material(shader).GetFloat("_Glossiness"), 0.5f);  // the shader is not changed
  // Setting one part of a declared texture property keeps the other parts.
  m.SetTextureOffset("_MainTex", Vector2(0.25f, 0));
  // Only the offset was set on the material, yet the texture and the scale of 4 still come through
  // from the shader's defaults.
  EXPECT_EQ(m.GetMainTexture(), white);
  EXPECT_EQ(m.GetMainTextureScale(), Vector2(4, 4));

  m.SetRenderQueue(2450);
  EXPECT_EQ(m.GetRenderQueue(), 2450);
  // A queue of -1 removes the material's own value, so the shader's queue shows again.
  m.SetRenderQueue(-1);
  EXPECT_EQ(m.GetRenderQueue(), Shader::TRANSPARENT_QUEUE);
}

TEST(Material, CopiesAreIndependentAndShareTextures) {
  auto shader = std::make_shared<Shader>("Tarn/MaskedStandart(Specular setup)");
  auto decal = std::make_shared<Texture2D>(2, 2);
  Material original(shader, "CarBody");
  original.SetColor("_MaskColor", Color::Blue());
  original.SetTexture("_DecalTex", decal);
  original.EnableKeyword("_EMISSION");
  original.SetRenderQueue(2001);

  auto copy = std::make_shared<Material>(original);
  // Both edits are made on the copy after copying; the last two checks read the original to prove
  // that neither reached it.
  copy->SetColor("_MaskColor", Color::Red());
  copy->DisableKeyword("_EMISSION");
  EXPECT_EQ(copy->name, "CarBody");
  EXPECT_EQ(copy->GetShader(), shader);
  EXPECT_EQ(copy->GetRenderQueue(), 2001);
  EXPECT_EQ(copy->GetTexture("_DecalTex"), decal);  // the same texture object
  EXPECT_EQ(original.GetColor("_MaskColor"), Color::Blue());
  EXPECT_TRUE(original.IsKeywordEnabled("_EMISSION"));
}

TEST(Material, CopyPropertiesFromMaterialReplacesValuesAndKeywords) {
  auto glassShader = std::make_shared<Shader>("Glass");
  // This value lives only in the source's shader, and the target's shader declares none. The
  // target can read 0.9 afterwards only if the copy carries over shader defaults as well as values
  // set on the material.
  glassShader->defaults.SetFloat("_Glossiness", 0.9f);
  Material glass(glassShader, "Glass");
  glass.SetMainColor(Color(0.1f, 0.2f, 0.3f, 0.35f));
  glass.EnableKeyword("_ALPHABLEND_ON");

  Material target(std::make_shared<Shader>("Standard"), "Window");
  // This property, the old keyword and the queue are set to tell apart what the copy replaces from
  // what it keeps: the first two must vanish and the queue must stay 2100.
  target.SetFloat("_OnlyOnTarget", 1);
  target.EnableKeyword("_OLD");
  target.SetRenderQueue(2100);
  target.CopyPropertiesFromMaterial(glass);

  EXPECT_EQ(target.GetMainColor(), Color(0.1f, 0.2f, 0.3f, 0.35f));
  EXPECT_EQ(target.GetFloat("_Glossiness"), 0.9f);  // what the source read from its shader
  EXPECT_FALSE(target.HasProperty("_OnlyOnTarget"));
  EXPECT_EQ(target.ShaderKeywords(), std::vector<std::string>{"_ALPHABLEND_ON"});
  EXPECT_EQ(target.name, "Window");
  EXPECT_EQ(target.GetShader()->GetName(), "Standard");
  EXPECT_EQ(target.GetRenderQueue(), 2100);

  // With source and target the same object, clearing the target before reading the source would
  // lose the colour checked next.
  target.CopyPropertiesFromMaterial(target);  // harmless
  EXPECT_EQ(target.GetMainColor(), Color(0.1f, 0.2f, 0.3f, 0.35f));
}

TEST(Material, Keywords) {
  Material m;
  m.EnableKeyword("_B");
  m.EnableKeyword("_A");
  m.EnableKeyword("_A");
  m.EnableKeyword("");
  m.DisableKeyword("_MISSING");
  // Enabling "_A" twice leaves one entry, the empty keyword is ignored, and the list comes back in
  // name order although "_B" was enabled first.
  EXPECT_EQ(m.ShaderKeywords(), (std::vector<std::string>{"_A", "_B"}));
  m.DisableKeyword("_B");
  EXPECT_FALSE(m.IsKeywordEnabled("_B"));
  EXPECT_TRUE(m.IsKeywordEnabled("_A"));
}

}  // namespace
}  // namespace td
