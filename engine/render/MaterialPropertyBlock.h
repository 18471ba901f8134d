// SPDX-License-Identifier: MIT
#pragma once
// A bag of named shader properties: what a material holds and what a shader declares as
// its defaults. Colours and vectors share one storage (a colour is a 4-vector r, g, b, a),
// and so do floats and ints (an int is kept as a float: exact up to 2^24). A texture
// property carries its texture together with the offset and scale of its coordinates.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace td {

class Texture;

struct TextureSlot {
  std::shared_ptr<Texture> texture;  // null: no texture bound
  Vector2 offset{0, 0};
  Vector2 scale{1, 1};
};

class MaterialPropertyBlock {
 public:
  template <class T>
  using PropertyMap = std::map<std::string, T, std::less<>>;

  void SetColor(std::string_view name, Color value) { SetVector(name, ToVector4(value)); }
  void SetVector(std::string_view name, Vector4 value) { Put(vectors_, name, value); }
  void SetFloat(std::string_view name, float value) { Put(floats_, name, value); }
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  // Binds a texture (null unbinds it but keeps the property and its offset and scale).
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  void SetTextureOffset(std::string_view name, Vector2 offset);
  void SetTextureScale(std::string_view name, Vector2 scale);

  // Null when this block does not hold the property in that storage.
  const Vector4* FindVector(std::string_view name) const { return Find(vectors_, name); }
  const float* FindFloat(std::string_view name) const { return Find(floats_, name); }
  const TextureSlot* FindTexture(std::string_view name) const { return Find(textures_, name); }

  // True when any storage holds the name.
  bool Has(std::string_view name) const;
  bool IsEmpty() const { return vectors_.empty() && floats_.empty() && textures_.empty(); }
  void Clear();
  // Copies every property of other into this block, replacing values of the same name.
  void Overlay(const MaterialPropertyBlock& other);

  const PropertyMap<Vector4>& Vectors() const { return vectors_; }
  const PropertyMap<float>& Floats() const { return floats_; }
  const PropertyMap<TextureSlot>& Textures() const { return textures_; }

 private:
  template <class T>
  static void Put(PropertyMap<T>& map, std::string_view name, const T& value) {
    auto it = map.find(name);
    if (it != map.end()) {
      it->second = value;
    } else {
      map.emplace(std::string(name), value);
    }
  }
  template <class T>
  static const T* Find(const PropertyMap<T>& map, std::string_view name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
  }
  TextureSlot& Slot(std::string_view name);

  PropertyMap<Vector4> vectors_;
  PropertyMap<float> floats_;
  PropertyMap<TextureSlot> textures_;
};

}  // namespace td
