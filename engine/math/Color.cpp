// SPDX-License-Identifier: MIT
#include "engine/math/Color.h"

#include <cmath>
#include <stdexcept>

#include "engine/math/FixedText.h"
#include "engine/math/Mathf.h"

namespace td {

// Gives Color its checked channel access, text and RGB/HSV conversions, and does the byte
// arithmetic behind Color32. Float channels stay unclamped unless a method says otherwise, while
// each float that becomes a byte passes through TruncateByte, which bounds it first. ToColor and
// FromColor link the two types. Nothing here keeps state between calls.
float& Color::operator[](int index) {
  switch (index) {
    case 0:
      return r;
    case 1:
      return g;
    case 2:
      return b;
    case 3:
      return a;
  }
  throw std::out_of_range("invalid Color index");
}
// The cast lets both overloads share one switch and one throw; the channel is only read and comes
// back by value.
float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

float Color::maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

std::string Color::ToString() const {
  return "RGBA(" + math_detail::FixedText(r, 3) + ", " + math_detail::FixedText(g, 3) + ", " +
         math_detail::FixedText(b, 3) + ", " + math_detail::FixedText(a, 3) + ")";
}

// Clamp01 lets NaN through, so a NaN t gives NaN channels here, unlike Color32::Lerp.
Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
  float max = Mathf::Max(rgb.r, Mathf::Max(rgb.g, rgb.b));
  float min = Mathf::Min(rgb.r, Mathf::Min(rgb.g, rgb.b));
  float delta = max - min;
  v = max;
  // The test on max avoids dividing by zero for black, which gets saturation 0.
  s = max > 0.0f ? delta / max : 0.0f;
  // Greys have no hue and would divide by zero below. The negated test also catches a NaN delta.
  if (!(delta > 0.0f)) {
    h = 0.0f;
    return;
  }
  float hue;
  if (max == rgb.r)
    hue = (rgb.g - rgb.b) / delta;
  else if (max == rgb.g)
    hue = 2.0f + (rgb.b - rgb.r) / delta;
  else
    hue = 4.0f + (rgb.r - rgb.g) / delta;
  // The branches above give hue in sixths of the circle, offset by 0, 2 or 4 for the dominant
  // channel. For (0, 0.5, 1) that is 4 - 0.5 = 3.5, so h is about 0.583.
  hue /= 6.0f;
  if (hue < 0.0f) hue += 1.0f;
  // Adding 1 to a tiny negative hue can round to exactly 1, which is red again, so it is stored as
  // 0.
  h = hue >= 1.0f ? 0.0f : hue;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  Color out(v, v, v, 1.0f);
  // Zero saturation or a non-finite hue keeps the grey (v, v, v); converting a NaN sector to int
  // would be undefined.
  if (s != 0.0f && std::isfinite(h)) {
    float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
    int sector = static_cast<int>(std::floor(h6));
    float f = h6 - static_cast<float>(sector);
    float p = v * (1.0f - s);
    // q falls and t rises across a sector. With h6 = 3.5, s = 1 and v = 1, f is 0.5, p is 0 and q
    // is 0.5, so case 3 gives (0, 0.5, 1).
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector % 6) {
      case 0:
        out = {v, t, p, 1.0f};
        break;
      case 1:
        out = {q, v, p, 1.0f};
        break;
      case 2:
        out = {p, v, t, 1.0f};
        break;
      case 3:
        out = {p, q, v, 1.0f};
        break;
      case 4:
        out = {t, p, v, 1.0f};
        break;
      default:
        out = {v, p, q, 1.0f};
        break;
    }
  }
  if (!hdr) {
    out.r = Mathf::Clamp01(out.r);
    out.g = Mathf::Clamp01(out.g);
    out.b = Mathf::Clamp01(out.b);
  }
  return out;
}

// The bound is inclusive, so eps 0 accepts equal finite channels; a NaN channel fails.
bool Approximately(Color a, Color b, float eps) {
  return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps &&
         std::fabs(a.b - b.b) <= eps && std::fabs(a.a - b.a) <= eps;
}

namespace {
// float already in [0, 255] (or NaN) -> byte, truncating toward zero.
uint8_t TruncateByte(float f) {
  // Converting a float outside the byte range is undefined, so both ends are cut off first.
  // Unclamped lerps do reach here with such values.
  if (!(f > 0.0f)) return 0;
  if (f >= 255.0f) return 255;
  return static_cast<uint8_t>(f);
}

uint8_t LerpChannel(uint8_t a, uint8_t b, float t) {
  // The difference is taken as a signed int so that it can fall: 200 to 100 at t = 0.5 gives 150.
  return TruncateByte(static_cast<float>(a) + static_cast<float>(static_cast<int>(b) - a) * t);
}

uint8_t ToByte(float channel) {
  if (std::isnan(channel)) return 0;
  // Rounding comes before truncation: 0.5 becomes 127.5, then 128.
  return TruncateByte(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
}
}  // namespace

Color32 Color32::LerpUnclamped(Color32 a, Color32 b, float t) {
  // A NaN t counts as 0 and returns a; otherwise TruncateByte would turn each channel into 0.
  if (std::isnan(t)) t = 0.0f;
  return {LerpChannel(a.r, b.r, t), LerpChannel(a.g, b.g, t), LerpChannel(a.b, b.b, t),
          LerpChannel(a.a, b.a, t)};
}

Color32 Color32::Lerp(Color32 a, Color32 b, float t) {
  if (std::isnan(t)) t = 0.0f;
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Color32 Color32::FromColor(const Color& c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

std::string Color32::ToString() const {
  // std::to_string promotes the bytes to int, so they print as numbers, not characters.
  return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
         std::to_string(a) + ")";
}

}  // namespace td
