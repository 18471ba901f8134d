// SPDX-License-Identifier: MIT
#include "app/draw/Rasterizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The per-pixel lambdas are called once a pixel; left to itself the compiler keeps some of
// them out of line.
#if defined(__GNUC__)
#define TD_ALWAYS_INLINE __attribute__((always_inline))
#else
#define TD_ALWAYS_INLINE
#endif

namespace td::draw {
namespace {

constexpr float AFFINE_W_SPREAD = 0.01f;

uint8_t ToByte(float v) {
  v = v > 0 ? v : 0;  // NaN too
  v = v < 1 ? v : 1;
  return static_cast<uint8_t>(v * 255.0f + 0.5f);
}


// Top-left rule for a clockwise or anticlockwise triangle given the sign of its area.
bool IsTopLeft(float ax, float ay, float bx, float by, bool positive) {
  const float dx = bx - ax, dy = by - ay;
  // With y up, a "top" edge is horizontal and runs leftwards for positive area.
  return positive ? (dy < 0 || (dy == 0 && dx > 0)) : (dy > 0 || (dy == 0 && dx < 0));
}

}  // namespace


void Rasterizer::DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                              const RasterState& state, const float* fog) {
  const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (!(std::fabs(area) > 1e-12f)) return;
  const bool positive = area > 0;
  const int minX = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  const int maxX = std::min(target_.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  const int minY = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  const int maxY = std::min(target_.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  if (minX > maxX || minY > maxY) return;
  ++triangles_;

  const bool tl0 = IsTopLeft(b.x, b.y, c.x, c.y, positive);
  const bool tl1 = IsTopLeft(c.x, c.y, a.x, a.y, positive);
  const bool tl2 = IsTopLeft(a.x, a.y, b.x, b.y, positive);
  const float inv = 1.0f / area;
  const bool textured = state.texture.Valid();
  const bool smooth = !(a.color == b.color && b.color == c.color);
  bool fogged = state.fog && fog != nullptr;
  // A flat face whose corners are fogged alike (within half a colour step) is one colour:
  // the fog is mixed in once, here, and the face filled as an unfogged one.
  Color flatFogged;
  if (fogged && !textured && !smooth) {
    const float lo = std::min({fog[0], fog[1], fog[2]}), hi = std::max({fog[0], fog[1], fog[2]});
    if (hi - lo < 0.5f / 255.0f) {
      const float f = std::clamp((fog[0] + fog[1] + fog[2]) * (1.0f / 3.0f), 0.0f, 1.0f);
      flatFogged = a.color;
      flatFogged.r += (state.fogColor.r - flatFogged.r) * f;
      flatFogged.g += (state.fogColor.g - flatFogged.g) * f;
      flatFogged.b += (state.fogColor.b - flatFogged.b) * f;
      fogged = false;
    } else {
      flatFogged = a.color;
    }
  } else {
    flatFogged = a.color;
  }
  // Each edge is evaluated from its lower endpoint (lower y, then lower x), whichever
  // triangle it belongs to, so two faces sharing an edge get exactly opposite values there
  // and the top-left rule gives a pixel on it to exactly one of them.
  struct EdgeEquation {
    float ox, oy, dx, dy, sign;  // value(px, py) = sign ((dx (py - oy)) - dy (px - ox))
  };
  auto edgeOf = [](const RasterVertex& from, const RasterVertex& to) {
    const bool forward = from.y < to.y || (from.y == to.y && from.x < to.x);
    const RasterVertex& o = forward ? from : to;
    const RasterVertex& e = forward ? to : from;
    return EdgeEquation{o.x, o.y, e.x - o.x, e.y - o.y, forward ? 1.0f : -1.0f};
  };
  const EdgeEquation q0 = edgeOf(b, c), q1 = edgeOf(c, a), q2 = edgeOf(a, b);
  const int width = target_.width;
  Color32* const colors = target_.color.data();
  float* const depths = target_.depth.data();

  // One loop per combination of what a fragment needs, chosen once per triangle, so a flat
  // opaque face (most of a town) costs an edge test, a depth test and a store per pixel.
  auto fill = [&](auto depthTest, auto blend, auto texture, auto fogging, auto varying) {
    constexpr bool DEPTH = decltype(depthTest)::value, BLEND = decltype(blend)::value;
    constexpr bool TEXTURE = decltype(texture)::value, FOG = decltype(fogging)::value;
    constexpr bool VARYING = decltype(varying)::value;
    // Everything the loop reads, as locals: the pixels are bytes, and a store through a byte
    // may alias any object the loop could otherwise keep in a register.
    const float az = a.z, bz = b.z, cz = c.z;
    const float e0 = q0.sign * q0.dy, e1 = q1.sign * q1.dy, e2 = q2.sign * q2.dy, k = inv;
    const float o0 = q0.ox, o1 = q1.ox, o2 = q2.ox;
    const bool t0 = tl0, t1 = tl1, t2 = tl2, pos = positive;
    const int xMin = minX, xMax = maxX, yMin = minY, yMax = maxY, stride = width;
    const Color ca0 = VARYING || TEXTURE ? a.color : flatFogged, cb0 = b.color, cc0 = c.color;
    const float f0 = FOG ? fog[0] : 0, f1 = FOG ? fog[1] : 0, f2 = FOG ? fog[2] : 0;
    const float fogR = state.fogColor.r, fogG = state.fogColor.g, fogB = state.fogColor.b;
    const TextureView tex = state.texture;
    const bool decal = state.decal;
    // Flat (interface) triangles share one w: their texture coordinates are affine. So are,
    // to well under a texel, those whose corners lie at nearly one depth (a far car's face).
    const float wLo = std::min({a.invW, b.invW, c.invW}), wHi = std::max({a.invW, b.invW, c.invW});
    const bool perspective = wHi - wLo > AFFINE_W_SPREAD * wHi;
    const int tint8[4] = {ToByte(ca0.r), ToByte(ca0.g), ToByte(ca0.b), ToByte(ca0.a)};
    const Color decalLight = state.decalLight;
    // A flat, opaque, fogged face mixes its one colour towards the fog's in whole bytes: the
    // fog's share in 256 steps, two multiplies and a shift a channel.
    const Color32 flat(ToByte(ca0.r), ToByte(ca0.g), ToByte(ca0.b), 255);
    const int flatAlpha = static_cast<int>(std::clamp(ca0.a, 0.0f, 1.0f) * 255.0f + 0.5f);
    const int fogR8 = ToByte(fogR), fogG8 = ToByte(fogG), fogB8 = ToByte(fogB);
    // The edges' reciprocal slopes, once a triangle rather than once a row.
    auto reciprocal = [&](float d) { return d != 0 ? 1.0 / static_cast<double>(pos ? d : -d) : 0.0; };
    const double inv0 = reciprocal(e0), inv1 = reciprocal(e1), inv2 = reciprocal(e2);
    // Per row, only the pixels near the span where all three edge functions are non-negative
    // are visited; the exact test below still decides each one, so the span only saves work.
    for (int y = yMin; y <= yMax; ++y) {
      const float py = static_cast<float>(y) + 0.5f;
      const float r0 = q0.sign * (q0.dx * (py - q0.oy)), r1 = q1.sign * (q1.dx * (py - q1.oy));
      const float r2 = q2.sign * (q2.dx * (py - q2.oy));
      // Edge i at this row: e(px) = r - d (px - origin), times inv; inside where that is
      // non-negative. Each bound is widened by a pixel against rounding.
      double lo = xMin, hi = xMax;          // every pixel that may be inside
      double inLo = -1e30, inHi = 1e30;     // pixels surely inside: no edge test needed
      bool empty = false;
      auto bound = [&](float r, float d, double inv, float originX) TD_ALWAYS_INLINE {
        const double sr = pos ? r : -r, sd = pos ? d : -d;  // inside: sr - sd (px - o) >= 0
        if (sd == 0) {
          if (sr < 0) empty = true;
          if (sr <= 0) inLo = 1e30;  // on the edge itself: the top-left rule decides
          return;
        }
        const double edge = originX + sr * inv;  // px at which the edge crosses zero
        // Sure by two pixels, and by more for a nearly horizontal edge, whose value grows
        // slowly along the row and must outgrow the rounding of `r`.
        const double margin = 2.0 + 1e-6 * std::fabs(static_cast<double>(r)) * std::fabs(inv);
        if (sd > 0) {
          hi = std::min(hi, edge + 0.5);
          inHi = std::min(inHi, edge - 0.5 - margin);
        } else {
          lo = std::max(lo, edge - 1.5);
          inLo = std::max(inLo, edge - 0.5 + margin);
        }
      };
      bound(r0, e0, inv0, o0);
      bound(r1, e1, inv1, o1);
      bound(r2, e2, inv2, o2);
      if (empty || lo > hi) continue;
      const int x0 = std::max(xMin, static_cast<int>(std::floor(lo)));
      const int x1 = std::min(xMax, static_cast<int>(std::ceil(hi)));
      // The sure interior, inside [x0, x1]; empty when the span is too narrow to have one.
      int i0 = x1 + 1, i1 = x1;
      if (inLo <= inHi) {
        i0 = std::max(x0, static_cast<int>(std::ceil(std::max(inLo, -1e9))));
        i1 = std::min(x1, static_cast<int>(std::floor(std::min(inHi, 1e9))));
        if (i0 > i1) i0 = x1 + 1, i1 = x1;
      }
      Color32* row = colors + static_cast<size_t>(y) * stride;
      float* depthRow = depths + static_cast<size_t>(y) * stride;

      auto shade = [&](int x, float w0, float w1, float w2, float z, float fogAmount) TD_ALWAYS_INLINE {
        if constexpr (DEPTH)
          if (!(z < depthRow[x])) return;
        if constexpr (!FOG && !VARYING && !TEXTURE) {
          // One colour for the whole face, converted once.
          if constexpr (BLEND) {
            if (flatAlpha <= 0) return;
            Color32& out = row[x];
            if (flatAlpha >= 255) {
              out = flat;
            } else {
              auto mix = [&](uint8_t o, int value) {
                return static_cast<uint8_t>((o * (255 - flatAlpha) + value * flatAlpha + 127) / 255);
              };
              out = Color32(mix(out.r, flat.r), mix(out.g, flat.g), mix(out.b, flat.b), mix(out.a, 255));
            }
          } else {
            row[x] = flat;
          }
          if constexpr (DEPTH) depthRow[x] = z;
          return;
        }
        if constexpr (FOG && !VARYING && !TEXTURE && !BLEND) {
          const int f = static_cast<int>(std::clamp(fogAmount, 0.0f, 1.0f) * 256.0f + 0.5f), keep = 256 - f;
          row[x] = Color32(static_cast<uint8_t>((flat.r * keep + fogR8 * f) >> 8),
                           static_cast<uint8_t>((flat.g * keep + fogG8 * f) >> 8),
                           static_cast<uint8_t>((flat.b * keep + fogB8 * f) >> 8), 255);
          if constexpr (DEPTH) depthRow[x] = z;
          return;
        }
        if constexpr (TEXTURE && BLEND && !DEPTH && !FOG && !VARYING) {
          // An interface picture: affine coordinates inside the texture, the texel times the
          // tint and blended in whole bytes.
          if (!perspective) {
            const float pu = w0 * a.uv.x + w1 * b.uv.x + w2 * c.uv.x, pv = w0 * a.uv.y + w1 * b.uv.y + w2 * c.uv.y;
            if (pu >= 0 && pu < 1 && pv >= 0 && pv < 1) {
              const int tx = std::min(tex.width - 1, static_cast<int>(pu * static_cast<float>(tex.width)));
              const int ty = std::min(tex.height - 1, static_cast<int>(pv * static_cast<float>(tex.height)));
              const Color32 t = tex.pixels[static_cast<size_t>(ty) * tex.width + tx];
              const int ta = (t.a * tint8[3] + 127) / 255;
              if (ta <= 0) return;
              Color32& out = row[x];
              if (ta >= 255) {  // opaque (most of a button): the blend below would give the tinted texel
                out = Color32(static_cast<uint8_t>((t.r * tint8[0] + 127) / 255),
                              static_cast<uint8_t>((t.g * tint8[1] + 127) / 255),
                              static_cast<uint8_t>((t.b * tint8[2] + 127) / 255), 255);
                return;
              }
              const int keep = 255 - ta;
              auto mix = [&](uint8_t o, uint8_t texel, int tint) {
                const int value = (texel * tint + 127) / 255;
                return static_cast<uint8_t>((o * keep + value * ta + 127) / 255);
              };
              out = Color32(mix(out.r, t.r, tint8[0]), mix(out.g, t.g, tint8[1]), mix(out.b, t.b, tint8[2]),
                            static_cast<uint8_t>((out.a * keep + 255 * ta + 127) / 255));
              return;
            }
          }
        }
        float cr = ca0.r, cg = ca0.g, cb = ca0.b, ca = ca0.a;
        if constexpr (VARYING) {
          cr = ca0.r * w0 + cb0.r * w1 + cc0.r * w2;
          cg = ca0.g * w0 + cb0.g * w1 + cc0.g * w2;
          cb = ca0.b * w0 + cb0.b * w1 + cc0.b * w2;
          ca = ca0.a * w0 + cb0.a * w1 + cc0.a * w2;
        }
        if constexpr (TEXTURE) {
          float pu, pv;
          if (perspective) {
            const float iw = w0 * a.invW + w1 * b.invW + w2 * c.invW;
            pu = (w0 * a.uv.x * a.invW + w1 * b.uv.x * b.invW + w2 * c.uv.x * c.invW) / iw;
            pv = (w0 * a.uv.y * a.invW + w1 * b.uv.y * b.invW + w2 * c.uv.y * c.invW) / iw;
          } else {
            pu = w0 * a.uv.x + w1 * b.uv.x + w2 * c.uv.x;
            pv = w0 * a.uv.y + w1 * b.uv.y + w2 * c.uv.y;
          }
          const Color t = tex.Sample({pu, pv});
          if (decal) {
            const float keep = 1 - t.a;
            cr = cr * keep + t.r * decalLight.r * t.a, cg = cg * keep + t.g * decalLight.g * t.a;
            cb = cb * keep + t.b * decalLight.b * t.a;
          } else {
            cr *= t.r, cg *= t.g, cb *= t.b, ca *= t.a;
          }
        }
        if constexpr (FOG) {
          const float f = std::clamp(fogAmount, 0.0f, 1.0f);
          cr += (fogR - cr) * f, cg += (fogG - cg) * f, cb += (fogB - cb) * f;
        }
        Color32& out = row[x];
        if constexpr (BLEND) {
          const float t = std::clamp(ca, 0.0f, 1.0f);
          if (t <= 0) return;
          if (t >= 1) {
            out = Color32(ToByte(cr), ToByte(cg), ToByte(cb), 255);
            return;
          }
          // In whole bytes: out + (colour - out) * t, rounded.
          const int ti = static_cast<int>(t * 255.0f + 0.5f), keep = 255 - ti;
          auto mix = [&](uint8_t o, int value) { return static_cast<uint8_t>((o * keep + value * ti + 127) / 255); };
          out = Color32(mix(out.r, ToByte(cr)), mix(out.g, ToByte(cg)), mix(out.b, ToByte(cb)), mix(out.a, 255));
        } else {
          out = Color32(ToByte(cr), ToByte(cg), ToByte(cb), 255);
        }
        if constexpr (DEPTH) depthRow[x] = z;
      };
      // Near the edges every pixel is tested exactly (its centre inside, or on a top-left edge).
      auto exact = [&](int x) TD_ALWAYS_INLINE {
        const float px = static_cast<float>(x) + 0.5f;
        const float w0 = (r0 - e0 * (px - o0)) * k;
        const float w1 = (r1 - e1 * (px - o1)) * k;
        const float edge2 = (r2 - e2 * (px - o2)) * k;
        if (w0 < 0 || w1 < 0 || edge2 < 0) return;
        if ((w0 == 0 && !t0) || (w1 == 0 && !t1) || (edge2 == 0 && !t2)) return;
        // The third edge decides coverage; the weights that interpolate must sum to one.
        const float w2 = 1.0f - w0 - w1;
        shade(x, w0, w1, w2, w0 * az + w1 * bz + w2 * cz, FOG ? w0 * f0 + w1 * f1 + w2 * f2 : 0.0f);
      };
      // The same test four pixels at a time, each lane with the very arithmetic of `exact`,
      // so a pixel is covered and shaded exactly as one at a time; only the covered pixels
      // nearer than the picture reach `shade`. Near the edges coverage changes from pixel to
      // pixel, and testing one at a time was a mispredicted branch a pixel.
      auto exactRun = [&](int from, int to) TD_ALWAYS_INLINE {
        int x = from;
#if defined(__SSE2__)
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
        const __m128 R0 = _mm_set1_ps(r0), R1 = _mm_set1_ps(r1), R2 = _mm_set1_ps(r2);
        const __m128 E0 = _mm_set1_ps(e0), E1 = _mm_set1_ps(e1), E2 = _mm_set1_ps(e2);
        const __m128 O0 = _mm_set1_ps(o0), O1 = _mm_set1_ps(o1), O2 = _mm_set1_ps(o2), K = _mm_set1_ps(k);
        const __m128 notTop0 = _mm_castsi128_ps(_mm_set1_epi32(t0 ? 0 : -1));
        const __m128 notTop1 = _mm_castsi128_ps(_mm_set1_epi32(t1 ? 0 : -1));
        const __m128 notTop2 = _mm_castsi128_ps(_mm_set1_epi32(t2 ? 0 : -1));
        const __m128 AZ = _mm_set1_ps(az), BZ = _mm_set1_ps(bz), CZ = _mm_set1_ps(cz);
        const __m128 F0 = _mm_set1_ps(f0), F1 = _mm_set1_ps(f1), F2 = _mm_set1_ps(f2);
        const __m128i lanes = _mm_set_epi32(3, 2, 1, 0);
        // A run near an edge is often three pixels: the lanes past its end are left out, and
        // the four read stay inside the row.
        for (; x <= to && x + 3 < stride; x += 4) {
          const int inRun = to - x >= 3 ? 0xF : (1 << (to - x + 1)) - 1;
          const __m128 px = _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x), lanes)), half);
          const __m128 w0 = _mm_mul_ps(_mm_sub_ps(R0, _mm_mul_ps(E0, _mm_sub_ps(px, O0))), K);
          const __m128 w1 = _mm_mul_ps(_mm_sub_ps(R1, _mm_mul_ps(E1, _mm_sub_ps(px, O1))), K);
          const __m128 edge2 = _mm_mul_ps(_mm_sub_ps(R2, _mm_mul_ps(E2, _mm_sub_ps(px, O2))), K);
          __m128 out = _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(w0, zero), _mm_cmplt_ps(w1, zero)), _mm_cmplt_ps(edge2, zero));
          out = _mm_or_ps(out, _mm_and_ps(_mm_cmpeq_ps(w0, zero), notTop0));
          out = _mm_or_ps(out, _mm_and_ps(_mm_cmpeq_ps(w1, zero), notTop1));
          out = _mm_or_ps(out, _mm_and_ps(_mm_cmpeq_ps(edge2, zero), notTop2));
          int covered = ~_mm_movemask_ps(out) & inRun;
          if (covered == 0) continue;
          const __m128 w2 = _mm_sub_ps(_mm_sub_ps(one, w0), w1);
          const __m128 z = _mm_add_ps(_mm_add_ps(_mm_mul_ps(w0, AZ), _mm_mul_ps(w1, BZ)), _mm_mul_ps(w2, CZ));
          if constexpr (DEPTH) {
            covered &= _mm_movemask_ps(_mm_cmplt_ps(z, _mm_loadu_ps(depthRow + x)));
            if (covered == 0) continue;
          }
          alignas(16) float W0[4], W1[4], W2[4], Z[4], FA[4] = {0, 0, 0, 0};
          _mm_store_ps(W0, w0), _mm_store_ps(W1, w1), _mm_store_ps(W2, w2), _mm_store_ps(Z, z);
          if constexpr (FOG)
            _mm_store_ps(FA, _mm_add_ps(_mm_add_ps(_mm_mul_ps(w0, F0), _mm_mul_ps(w1, F1)), _mm_mul_ps(w2, F2)));
          for (; covered != 0; covered &= covered - 1) {
            const int l = std::countr_zero(static_cast<unsigned>(covered));
            shade(x + l, W0[l], W1[l], W2[l], Z[l], FA[l]);
          }
        }
#endif
        for (; x <= to; ++x) exact(x);
      };
      exactRun(x0, std::min(i0 - 1, x1));
      if (i0 <= i1) {
        // Inside, the barycentric weights (and with them depth and fog) are affine in x:
        // each is its value at the span's start plus a constant step times the distance, not
        // a running sum, whose rounding would grow along the row (depth must stay within the
        // roads' small bias of the ground).
        const float px = static_cast<float>(i0) + 0.5f;
        const float s0 = (r0 - e0 * (px - o0)) * k, s1 = (r1 - e1 * (px - o1)) * k;
        const float dw0 = -e0 * k, dw1 = -e1 * k;
        const float sz = s0 * az + s1 * bz + (1.0f - s0 - s1) * cz;
        const float dz = dw0 * (az - cz) + dw1 * (bz - cz);
        const float sf = FOG ? s0 * f0 + s1 * f1 + (1.0f - s0 - s1) * f2 : 0.0f;
        const float df = FOG ? dw0 * (f0 - f2) + dw1 * (f1 - f2) : 0.0f;
        int x = i0;
#if defined(__SSE2__)
        if constexpr (DEPTH && !BLEND && !TEXTURE && !FOG && !VARYING) {
          // A flat opaque face (most of a town): four pixels' depth tests and stores at once,
          // each depth worked out as the loop below does.
          int32_t flatBits;
          std::memcpy(&flatBits, &flat, sizeof flatBits);
          const __m128i colour = _mm_set1_epi32(flatBits), lanes = _mm_set_epi32(3, 2, 1, 0);
          const __m128 SZ = _mm_set1_ps(sz), DZ = _mm_set1_ps(dz);
          for (; x + 3 <= i1; x += 4) {
            const __m128 n = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x - i0), lanes));
            const __m128 z = _mm_add_ps(SZ, _mm_mul_ps(DZ, n));
            const __m128 old = _mm_loadu_ps(depthRow + x);
            const __m128 nearer = _mm_cmplt_ps(z, old);
            _mm_storeu_ps(depthRow + x, _mm_or_ps(_mm_and_ps(nearer, z), _mm_andnot_ps(nearer, old)));
            const __m128i keep = _mm_castps_si128(nearer);
            __m128i* pixels = reinterpret_cast<__m128i*>(row + x);
            const __m128i was = _mm_loadu_si128(pixels);
            _mm_storeu_si128(pixels, _mm_or_si128(_mm_and_si128(keep, colour), _mm_andnot_si128(keep, was)));
          }
        } else if constexpr (DEPTH && !BLEND && !TEXTURE && FOG && !VARYING) {
          // The same for a flat fogged face, its fog's share and the mix in whole bytes as
          // `shade` works them out (every product fits in the low 16 bits of its lane).
          const __m128i lanes = _mm_set_epi32(3, 2, 1, 0), full = _mm_set1_epi32(256);
          const __m128i flatR = _mm_set1_epi32(flat.r), flatG = _mm_set1_epi32(flat.g), flatB = _mm_set1_epi32(flat.b);
          const __m128i airR = _mm_set1_epi32(fogR8), airG = _mm_set1_epi32(fogG8), airB = _mm_set1_epi32(fogB8);
          const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
          const __m128 SZ = _mm_set1_ps(sz), DZ = _mm_set1_ps(dz), SF = _mm_set1_ps(sf), DF = _mm_set1_ps(df);
          const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), steps = _mm_set1_ps(256.0f);
          const __m128 half = _mm_set1_ps(0.5f);
          for (; x + 3 <= i1; x += 4) {
            const __m128 n = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(x - i0), lanes));
            const __m128 z = _mm_add_ps(SZ, _mm_mul_ps(DZ, n));
            const __m128 old = _mm_loadu_ps(depthRow + x);
            const __m128 nearer = _mm_cmplt_ps(z, old);
            if (_mm_movemask_ps(nearer) == 0) continue;
            _mm_storeu_ps(depthRow + x, _mm_or_ps(_mm_and_ps(nearer, z), _mm_andnot_ps(nearer, old)));
            const __m128 amount = _mm_min_ps(_mm_max_ps(_mm_add_ps(SF, _mm_mul_ps(DF, n)), zero), one);
            const __m128i f = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(amount, steps), half));
            const __m128i k = _mm_sub_epi32(full, f);
            auto channel = [&](__m128i face, __m128i air) {
              return _mm_srli_epi32(_mm_add_epi32(_mm_mullo_epi16(face, k), _mm_mullo_epi16(air, f)), 8);
            };
            const __m128i colour = _mm_or_si128(
                _mm_or_si128(channel(flatR, airR), _mm_slli_epi32(channel(flatG, airG), 8)),
                _mm_or_si128(_mm_slli_epi32(channel(flatB, airB), 16), opaque));
            const __m128i keep = _mm_castps_si128(nearer);
            __m128i* pixels = reinterpret_cast<__m128i*>(row + x);
            const __m128i was = _mm_loadu_si128(pixels);
            _mm_storeu_si128(pixels, _mm_or_si128(_mm_and_si128(keep, colour), _mm_andnot_si128(keep, was)));
          }
        }
#endif
        for (; x <= i1; ++x) {
          const float n = static_cast<float>(x - i0);
          const float w0 = s0 + dw0 * n, w1 = s1 + dw1 * n;
          shade(x, w0, w1, 1.0f - w0 - w1, sz + dz * n, sf + df * n);
        }
      }
      exactRun(std::max(i1 + 1, x0), x1);
    }
  };
  using Yes = std::true_type;
  using No = std::false_type;
  // The combinations, spelled out (each one a loop of its own).
  auto withVarying = [&](auto d, auto bl, auto t, auto f) {
    if (smooth) fill(d, bl, t, f, Yes{});
    else fill(d, bl, t, f, No{});
  };
  auto withFog = [&](auto d, auto bl, auto t) {
    if (fogged) withVarying(d, bl, t, Yes{});
    else withVarying(d, bl, t, No{});
  };
  auto withTexture = [&](auto d, auto bl) {
    if (textured) withFog(d, bl, Yes{});
    else withFog(d, bl, No{});
  };
  auto withBlend = [&](auto d) {
    if (state.blend) withTexture(d, Yes{});
    else withTexture(d, No{});
  };
  if (state.depthTest) withBlend(Yes{});
  else withBlend(No{});
}

}  // namespace td::draw
