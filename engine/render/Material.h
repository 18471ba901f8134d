// SPDX-License-Identifier: MIT
#pragma once
// A material: a shader plus named property values and shader keywords. Materials are
// shared through std::shared_ptr; every holder of the pointer sees the same values (the
// "shared material"). A renderer's own instance is a copy made with the copy constructor.
//
// Reading a property: the material's own value, else the default its shader declares,
// else the fallback below. Nothing is logged for a missing property; the game reads
// properties that only some shader families have.
//   colour Color(0, 0, 0, 0), vector (0, 0, 0, 0), float 0, int 0, texture null,
//   texture offset (0, 0), texture scale (1, 1).

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"

namespace td {

class Texture;

class Material {
 public:
  static constexpr std::string_view MAIN_COLOR = "_Color";
  static constexpr std::string_view MAIN_TEXTURE = "_MainTex";

  explicit Material(std::shared_ptr<Shader> shader = nullptr, std::string name = {});
  // A new material with the same shader, name, properties, keywords and render queue.
  // Textures are shared with the original, not duplicated.
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;

  // May be null (a material whose shader is missing: it has only its own properties).
  const std::shared_ptr<Shader>& GetShader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

  // True when the material or its shader holds a value under the name, of any kind.
  bool HasProperty(std::string_view name) const;

  Color GetColor(std::string_view name) const { return ToColor(GetVector(name)); }
  void SetColor(std::string_view name, Color value) { properties_.SetColor(name, value); }
  Vector4 GetVector(std::string_view name) const;
  void SetVector(std::string_view name, Vector4 value) { properties_.SetVector(name, value); }
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value) { properties_.SetFloat(name, value); }
  // Ints are kept as floats; reading truncates toward zero and saturates at the int
  // range (NaN reads as 0).
  int GetInt(std::string_view name) const;
  void SetInt(std::string_view name, int value) { properties_.SetInt(name, value); }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);

  // Shortcuts for "_Color" and "_MainTex".
  Color GetMainColor() const { return GetColor(MAIN_COLOR); }
  void SetMainColor(Color value) { SetColor(MAIN_COLOR, value); }
  std::shared_ptr<Texture> GetMainTexture() const { return GetTexture(MAIN_TEXTURE); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(MAIN_TEXTURE, std::move(texture)); }
  Vector2 GetMainTextureOffset() const { return GetTextureOffset(MAIN_TEXTURE); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(MAIN_TEXTURE, offset); }
  Vector2 GetMainTextureScale() const { return GetTextureScale(MAIN_TEXTURE); }
  void SetMainTextureScale(Vector2 scale) { SetTextureScale(MAIN_TEXTURE, scale); }

  // Replaces this material's own values and keywords with what other reads: its own
  // values over its shader's defaults. Afterwards every property other has reads the same
  // here; values only this material had are dropped (its shader's defaults still apply).
  // Name, shader and render queue stay.
  void CopyPropertiesFromMaterial(const Material& other);

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  // Enabled keywords in name order.
  std::vector<std::string> ShaderKeywords() const;

  // The material's own queue when set, else its shader's, else Shader::GEOMETRY_QUEUE.
  int GetRenderQueue() const;
  // -1 (or any negative value) returns to the shader's queue.
  void SetRenderQueue(int queue) { renderQueue_ = queue < 0 ? -1 : queue; }

  // The material's own values (not the shader's defaults).
  const MaterialPropertyBlock& Properties() const { return properties_; }

 private:
  const TextureSlot* FindSlot(std::string_view name) const;

  std::shared_ptr<Shader> shader_;
  MaterialPropertyBlock properties_;
  std::set<std::string, std::less<>> keywords_;
  int renderQueue_ = -1;
};

}  // namespace td
