// SPDX-License-Identifier: MIT
#include "platform/uvpaint/UvPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "platform/uvpaint/PaintTexture.h"

namespace td::uvpaint {
namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

// The stamp's pixels, whatever kind of texture holds them.
struct StampPixels {
  std::span<const Color32> pixels;
  int width = 0;
  int height = 0;
};

bool ReadStamp(const Texture* stamp, StampPixels& out) {
  if (!stamp) return false;
  if (auto* image = dynamic_cast<const Texture2D*>(stamp)) out.pixels = image->RawPixels();
  else if (auto* target = dynamic_cast<const RenderTexture*>(stamp)) out.pixels = target->Pixels();
  else return false;
  out.width = stamp->Width();
  out.height = stamp->Height();
  return out.width > 0 && out.height > 0 &&
         out.pixels.size() == static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
}

// A value that varies linearly over the texture: a * x + b * y + c at texel (x, y).
struct Plane {
  float a = 0, b = 0, c = 0;
};

// The stamp frame: a point's coordinates across the square (0..1 both ways inside it) and
// its depth in front of the stamp.
struct StampFrame {
  Vector3 origin, right, up, forward;
  float invEdge = 1;
  bool mirrored = false;

  void Project(Vector3 p, float& su, float& sv, float& depth) const {
    const Vector3 d = p - origin;
    su = Vector3::Dot(d, right) * invEdge;
    if (mirrored) su = -su;
    su += 0.5f;
    sv = Vector3::Dot(d, up) * invEdge + 0.5f;
    depth = Vector3::Dot(d, forward);
  }
};

constexpr float INV_255 = 1.0f / 255.0f;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Paint: colour × stamp rgb laid over the texel with weight w (straight alpha).
struct PaintBlend {
  float r, g, b, a;  // the colour, 0..255 for rgb and 0..1 for a
  float strength;    // colour alpha × normalized alpha
  void operator()(Color32& dst, Color32 s, size_t) const {
    const float w = s.a * INV_255 * strength;
    if (w <= 0) return;
    const float dstA = dst.a * INV_255;
    const float outA = w + dstA * (1 - w);
    const float keep = dstA * (1 - w);
    const float inv = 1 / outA;
    dst.r = Byte((r * s.r * INV_255 * w + dst.r * keep) * inv);
    dst.g = Byte((g * s.g * INV_255 * w + dst.g * keep) * inv);
    dst.b = Byte((b * s.b * INV_255 * w + dst.b * keep) * inv);
    dst.a = Byte(outA * 255);
  }
};

// Restore: the texel moves towards the unpainted one by w.
struct RestoreBlend {
  const Color32* original;
  float strength;
  void operator()(Color32& dst, Color32 s, size_t index) const {
    const float w = s.a * INV_255 * strength;
    if (w <= 0) return;
    const Color32 o = original[index];
    dst.r = Byte(dst.r + (o.r - dst.r) * w);
    dst.g = Byte(dst.g + (o.g - dst.g) * w);
    dst.b = Byte(dst.b + (o.b - dst.b) * w);
    dst.a = Byte(dst.a + (o.a - dst.a) * w);
  }
};

struct Point {
  float x, y;
};

// One edge of a triangle as a bound on the texels of a row. The bound is computed from the
// edge's end points in a fixed order, so the two triangles that share the edge get the very
// same number; a texel centre exactly on it goes to the triangle on its right (or, for a
// level edge, above it), never to both and never to neither.
struct EdgeBound {
  Point p, q;          // p below q (or left of it on a level edge)
  bool interiorRight;  // the triangle lies where x is greater than on the edge
  bool interiorAbove;  // level edges: the triangle lies above

  EdgeBound(Point a, Point b, Point third) {
    const bool swap = a.y > b.y || (a.y == b.y && a.x > b.x);
    p = swap ? b : a;
    q = swap ? a : b;
    interiorAbove = third.y > p.y;
    interiorRight = p.y != q.y && third.x > At(third.y);
  }
  float At(float y) const { return p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y); }

  // Narrows [first, last] to the row's texels on the triangle's side.
  void Clip(float y, int& first, int& last) const {
    if (p.y == q.y) {
      if (interiorAbove ? y < p.y : y >= p.y) last = first - 1;
      return;
    }
    const float x = At(y);
    if (!(std::fabs(x) < 1e9f)) {
      if (interiorRight ? x > 0 : x < 0) last = first - 1;
      return;
    }
    const int edge = static_cast<int>(std::ceil(x));
    if (interiorRight) first = std::max(first, edge);
    else last = std::min(last, edge - 1);
  }
};

// Blends every texel of the texture whose centre lies on the triangle, under the stamp's
// square and in front of it. Row by row, the texels that meet the three edges and the five
// linear conditions of the stamp (four square sides, depth) form one span, found without a
// per-texel test. Returns the texels reached.
template <class Blend>
int ScanTriangle(const std::array<float, 6>& uvTexels, const std::array<float, 9>& stamp, RenderTexture& texture,
                 const StampPixels& brush, const Blend& blend) {
  const float x0 = uvTexels[0], y0 = uvTexels[1], x1 = uvTexels[2], y1 = uvTexels[3], x2 = uvTexels[4],
              y2 = uvTexels[5];
  const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
  if (!(std::fabs(area) > 1e-12f)) return 0;
  const float inv = 1 / area;
  // Barycentric weights of vertices 1 and 2 as planes over the texture; vertex 0's is the rest.
  const Plane l1{(y2 - y0) * inv, -(x2 - x0) * inv, (-x0 * (y2 - y0) + (x2 - x0) * y0) * inv};
  const Plane l2{-(y1 - y0) * inv, (x1 - x0) * inv, (x0 * (y1 - y0) - (x1 - x0) * y0) * inv};
  const Plane l0{-l1.a - l2.a, -l1.b - l2.b, 1 - l1.c - l2.c};
  auto attribute = [&](float q0, float q1, float q2) {
    return Plane{q0 * l0.a + q1 * l1.a + q2 * l2.a, q0 * l0.b + q1 * l1.b + q2 * l2.b,
                 q0 * l0.c + q1 * l1.c + q2 * l2.c};
  };
  const Plane su = attribute(stamp[0], stamp[3], stamp[6]);
  const Plane sv = attribute(stamp[1], stamp[4], stamp[7]);
  const Plane depth = attribute(stamp[2], stamp[5], stamp[8]);
  const Plane conditions[5] = {su, {-su.a, -su.b, 1 - su.c}, sv, {-sv.a, -sv.b, 1 - sv.c}, depth};
  const Point a{x0, y0}, b{x1, y1}, c{x2, y2};
  const EdgeBound edges[3] = {{a, b, c}, {b, c, a}, {c, a, b}};

  const int width = texture.Width(), height = texture.Height();
  const float minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
  const int rowFirst = static_cast<int>(std::ceil(std::clamp(minY, 0.0f, static_cast<float>(height))));
  const int rowLast = static_cast<int>(std::floor(std::clamp(maxY, -1.0f, static_cast<float>(height - 1))));
  std::span<Color32> pixels = texture.Pixels();
  const float bw = static_cast<float>(brush.width), bh = static_cast<float>(brush.height);
  int reached = 0;
  for (int y = rowFirst; y <= rowLast; ++y) {
    const float fy = static_cast<float>(y);
    int first = 0, last = width - 1;
    for (const EdgeBound& e : edges) e.Clip(fy, first, last);
    if (first > last) continue;
    float lo = static_cast<float>(first), hi = static_cast<float>(last);
    for (const Plane& cond : conditions) {
      const float rest = cond.b * fy + cond.c;
      if (std::fabs(cond.a) < 1e-12f) {
        if (rest < 0) hi = -1;
      } else if (cond.a > 0) {
        lo = std::max(lo, -rest / cond.a);
      } else {
        hi = std::min(hi, -rest / cond.a);
      }
    }
    if (!(lo <= hi)) continue;
    first = static_cast<int>(std::ceil(lo));
    last = static_cast<int>(std::floor(hi));
    if (first > last) continue;
    float u = su.a * first + su.b * fy + su.c;
    float v = sv.a * first + sv.b * fy + sv.c;
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = first; x <= last; ++x, u += su.a, v += sv.a) {
      const int bx = std::clamp(static_cast<int>(u * bw), 0, brush.width - 1);
      const int by = std::clamp(static_cast<int>(v * bh), 0, brush.height - 1);
      const size_t index = row + static_cast<size_t>(x);
      blend(pixels[index], brush.pixels[static_cast<size_t>(by) * static_cast<size_t>(brush.width) + bx], index);
    }
    reached += last - first + 1;
  }
  return reached;
}

template <class Blend>
int StampMesh(const Mesh& mesh, const Matrix4x4& toWorld, const StampFrame& frame, RenderTexture& texture,
              const StampPixels& brush, const Blend& blend) {
  const auto& vertices = mesh.Vertices();
  const auto& uv = mesh.Uv();
  const auto& triangles = mesh.Triangles();
  std::vector<Vector3> world(vertices.size());
  std::vector<std::array<float, 3>> projected(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    world[i] = toWorld.MultiplyPoint3x4(vertices[i]);
    frame.Project(world[i], projected[i][0], projected[i][1], projected[i][2]);
  }
  const float w = static_cast<float>(texture.Width()), h = static_cast<float>(texture.Height());
  int reached = 0;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
    const auto &pa = projected[ia], &pb = projected[ib], &pc = projected[ic];
    // Quick rejections: wholly beside the square or behind the stamp.
    if (std::max({pa[0], pb[0], pc[0]}) < 0 || std::min({pa[0], pb[0], pc[0]}) > 1) continue;
    if (std::max({pa[1], pb[1], pc[1]}) < 0 || std::min({pa[1], pb[1], pc[1]}) > 1) continue;
    if (std::max({pa[2], pb[2], pc[2]}) < 0) continue;
    // Front faces wind clockwise seen from the front, so this normal points out of them.
    const Vector3 normal = Vector3::Cross(world[ib] - world[ia], world[ic] - world[ia]);
    if (!(Vector3::Dot(normal, frame.forward) < 0)) continue;
    const std::array<float, 6> texels{uv[ia].x * w - 0.5f, uv[ia].y * h - 0.5f, uv[ib].x * w - 0.5f,
                                      uv[ib].y * h - 0.5f, uv[ic].x * w - 0.5f, uv[ic].y * h - 0.5f};
    if (!std::ranges::all_of(texels, [](float v) { return Finite(v); })) continue;
    const std::array<float, 9> stamp{pa[0], pa[1], pa[2], pb[0], pb[1], pb[2], pc[0], pc[1], pc[2]};
    reached += ScanTriangle(texels, stamp, texture, brush, blend);
  }
  return reached;
}

}  // namespace

const char* StampOutcomeName(StampOutcome outcome) {
  switch (outcome) {
    case StampOutcome::STAMPED: return "STAMPED";
    case StampOutcome::NO_MESH: return "NO_MESH";
    case StampOutcome::NO_TEXTURE: return "NO_TEXTURE";
    case StampOutcome::NO_STAMP: return "NO_STAMP";
    case StampOutcome::BAD_POSE: return "BAD_POSE";
  }
  return "?";
}

std::shared_ptr<PaintTexture> UvPainter::PaintTarget(GameObject& target, StampOutcome* outcome) const {
  auto fail = [&] {
    if (outcome) *outcome = StampOutcome::NO_TEXTURE;
    return nullptr;
  };
  auto* renderer = target.GetComponent<Renderer>();
  if (!renderer) return fail();
  for (const std::shared_ptr<Material>& material : renderer->GetSharedMaterials()) {
    if (!material) continue;
    std::shared_ptr<Texture> current = material->GetTexture(property_);
    if (!current) continue;
    if (auto painted = std::dynamic_pointer_cast<PaintTexture>(current)) {
      if (outcome) *outcome = StampOutcome::STAMPED;
      return painted;
    }
    auto painted = PaintTexture::CopyOf(*current);
    if (!painted) continue;
    // The offset and scale of the slot belong to the slot, not to the texture: they stay.
    material->SetTexture(property_, painted);
    if (outcome) *outcome = StampOutcome::STAMPED;
    return painted;
  }
  return fail();
}

StampResult UvPainter::Paint(GameObject& target, Vector3 position, Quaternion rotation, const Texture* stamp,
                             const StampOptions& options) {
  return Stamp(target, position, rotation, stamp, options, false);
}

StampResult UvPainter::Restore(GameObject& target, Vector3 position, Quaternion rotation, const Texture* stamp,
                               const StampOptions& options) {
  return Stamp(target, position, rotation, stamp, options, true);
}

StampResult UvPainter::Stamp(GameObject& target, Vector3 position, Quaternion rotation, const Texture* stamp,
                             const StampOptions& options, bool restore) {
  const bool rotationFinite = Finite(rotation.x) && Finite(rotation.y) && Finite(rotation.z) && Finite(rotation.w);
  if (!Finite(position) || !rotationFinite || !Finite(options.size) || options.size == 0 || !Finite(options.angle))
    return {StampOutcome::BAD_POSE};
  auto* filter = target.GetComponent<MeshFilter>();
  const Mesh* mesh = filter ? filter->GetSharedMesh().get() : nullptr;
  if (!mesh || mesh->Uv().size() != static_cast<size_t>(mesh->VertexCount())) return {StampOutcome::NO_MESH};
  StampPixels brush;
  if (!ReadStamp(stamp, brush)) return {StampOutcome::NO_STAMP};
  StampOutcome outcome = StampOutcome::STAMPED;
  std::shared_ptr<PaintTexture> texture = PaintTarget(target, &outcome);
  if (!texture) return {outcome};

  const float alpha = std::isnan(options.alpha) ? 0.0f : std::clamp(options.alpha, 0.0f, 1.0f);
  const Color c = options.color;
  const float strength = restore ? alpha : std::clamp(Finite(c.a) ? c.a : 0.0f, 0.0f, 1.0f) * alpha;
  if (strength <= 0) return {StampOutcome::STAMPED, 0};  // sets the texture up, changes no texel

  StampFrame frame;
  const Quaternion q = rotation.Normalized();
  frame.forward = q * Vector3::Forward();
  const Quaternion turn = Quaternion::AngleAxis(options.angle, frame.forward);
  frame.origin = position;
  frame.right = turn * (q * Vector3::Right());
  frame.up = turn * (q * Vector3::Up());
  frame.invEdge = 1 / std::fabs(options.size);
  frame.mirrored = options.size < 0;
  const Matrix4x4 toWorld = target.transform()->LocalToWorldMatrix();

  int reached = 0;
  if (restore) {
    reached = StampMesh(*mesh, toWorld, frame, *texture, brush, RestoreBlend{texture->Original().data(), strength});
  } else {
    auto channel = [](float v) { return Finite(v) ? std::clamp(v, 0.0f, 1.0f) * 255 : 0.0f; };
    reached = StampMesh(*mesh, toWorld, frame, *texture, brush,
                        PaintBlend{channel(c.r), channel(c.g), channel(c.b), 1, strength});
  }
  return {StampOutcome::STAMPED, reached};
}

}  // namespace td::uvpaint
