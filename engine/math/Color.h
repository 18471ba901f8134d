// SPDX-License-Identifier: MIT
#pragma once
// Colours: Color holds float channels (usually 0..1, not clamped), Color32 bytes.

#include <cstdint>
#include <string>

#include "engine/math/Vector4.h"

namespace td {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color Grey() { return Gray(); }
  static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color Cyan() { return {0, 1, 1, 1}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }

  // Index 0..3 is r, g, b, a; any other index throws std::out_of_range.
  float& operator[](int index);
  float operator[](int index) const;

  // Perceived brightness (0.299 r + 0.587 g + 0.114 b).
  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  float maxColorComponent() const;
  // "RGBA(r, g, b, a)" with three decimals.
  std::string ToString() const;

  static Color Lerp(Color a, Color b, float t);  // t clamped to [0, 1]
  static constexpr Color LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
  // Hue, saturation and value, each in [0, 1] (hue 0 is red). Alpha is ignored.
  static void RGBToHSV(Color rgb, float& h, float& s, float& v);
  // Opaque colour from hue (wrapped into [0, 1)), saturation and value. With hdr false
  // the channels are clamped to [0, 1].
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);
};

constexpr Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
constexpr Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
constexpr Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
constexpr Color operator*(Color a, float d) { return {a.r * d, a.g * d, a.b * d, a.a * d}; }
constexpr Color operator*(float d, Color a) { return {a.r * d, a.g * d, a.b * d, a.a * d}; }
constexpr Color operator/(Color a, float d) { return {a.r / d, a.g / d, a.b / d, a.a / d}; }
constexpr bool operator==(Color a, Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
constexpr bool operator!=(Color a, Color b) { return !(a == b); }
bool Approximately(Color a, Color b, float eps = 1e-5f);

constexpr Vector4 ToVector4(Color c) { return {c.r, c.g, c.b, c.a}; }
constexpr Color ToColor(Vector4 v) { return {v.x, v.y, v.z, v.w}; }

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}

  // Per channel a + (b - a) * clamp01(t), computed in float and truncated toward zero.
  static Color32 Lerp(Color32 a, Color32 b, float t);
  static Color32 LerpUnclamped(Color32 a, Color32 b, float t);
  // Channel / 255.
  Color ToColor() const;
  // Channel = round(clamp01(c) * 255), halves to even; NaN channels give 0.
  static Color32 FromColor(const Color& c);
  // "RGBA(r, g, b, a)".
  std::string ToString() const;
};

constexpr bool operator==(Color32 a, Color32 b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
constexpr bool operator!=(Color32 a, Color32 b) { return !(a == b); }

inline Color ToColor(Color32 c) { return c.ToColor(); }
inline Color32 ToColor32(const Color& c) { return Color32::FromColor(c); }

}  // namespace td
