// SPDX-License-Identifier: MIT
#include "engine/core/Random.h"

#include <cmath>

namespace td {

namespace {
// Expands one seed into the state words and derives every number, range and point from that single
// stream. Each draw advances the state, so the order of calls decides the results. Rejection loops
// take a varying number of draws.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::SetSeed(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**
uint64_t Random::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened first: from INT_MIN to INT_MAX the span is 4294967295, which would overflow int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Rejection sampling keeps the choice uniform.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = NextU64();
  while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

// The top 53 bits fit a double exactly, so the result stays below 1.
double Random::NextDouble() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

// Divides 24 bits by 16777215, so both 0 and 1 can come out, unlike NextDouble.
float Random::Value() { return static_cast<float>(static_cast<double>(NextU64() >> 40) / static_cast<double>((1u << 24) - 1)); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    Vector2 v(Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (v.x * v.x + v.y * v.y <= 1.f) return v;
  }
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 v(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (v.x * v.x + v.y * v.y + v.z * v.z <= 1.f) return v;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    Vector3 v = InsideUnitSphere();
    float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A near-zero m is redrawn, since dividing by 0 would give NaN.
    if (m > 1e-4f) return Vector3(v.x / m, v.y / m, v.z / m);
  }
}

}  // namespace td
