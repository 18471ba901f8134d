// SPDX-License-Identifier: MIT
#include "app/draw/WorldPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector4.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace td::draw {
namespace {

Mesh BuildBox() {
  Mesh mesh;
  std::vector<Vector3> v;
  std::vector<int> t;
  // Six faces, four corners each, so every face keeps its own normal.
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      const Vector3 n = axes[axis] * sign;
      const Vector3 u = axes[(axis + 1) % 3] * 0.5f, w = axes[(axis + 2) % 3] * 0.5f;
      const int base = static_cast<int>(v.size());
      const Vector3 c = n * 0.5f;
      v.push_back(c - u - w);
      v.push_back(c + u - w);
      v.push_back(c + u + w);
      v.push_back(c - u + w);
      t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  mesh.SetVertices(std::move(v));
  mesh.SetTriangles(std::move(t));
  return mesh;
}

// A unit-diameter sphere of latitude bands.
Mesh BuildSphere() {
  constexpr int RINGS = 8, SEGMENTS = 12;
  constexpr float PI = 3.14159265f;
  std::vector<Vector3> v;
  std::vector<int> t;
  for (int r = 0; r <= RINGS; ++r) {
    const float phi = PI * static_cast<float>(r) / RINGS;
    for (int s = 0; s <= SEGMENTS; ++s) {
      const float theta = 2 * PI * static_cast<float>(s) / SEGMENTS;
      v.push_back(Vector3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)) * 0.5f);
    }
  }
  for (int r = 0; r < RINGS; ++r)
    for (int s = 0; s < SEGMENTS; ++s) {
      const int a = r * (SEGMENTS + 1) + s, b = a + SEGMENTS + 1;
      t.insert(t.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  Mesh mesh;
  mesh.SetVertices(std::move(v));
  mesh.SetTriangles(std::move(t));
  return mesh;
}

const Mesh& UnitBox() {
  static const Mesh mesh = BuildBox();
  return mesh;
}
const Mesh& UnitSphere() {
  static const Mesh mesh = BuildSphere();
  return mesh;
}

const TextureView ViewOf(const std::shared_ptr<Texture>& texture) {
  TextureView view;
  if (auto* t2 = dynamic_cast<const Texture2D*>(texture.get())) {
    view.pixels = t2->RawPixels().data();
    view.width = t2->Width();
    view.height = t2->Height();
    if (t2->RawPixels().size() != static_cast<size_t>(view.width) * static_cast<size_t>(view.height)) view = {};
  } else if (auto* rt = dynamic_cast<const RenderTexture*>(texture.get())) {
    view.pixels = rt->Pixels().data();
    view.width = rt->Width();
    view.height = rt->Height();
    if (rt->Pixels().size() != static_cast<size_t>(view.width) * static_cast<size_t>(view.height)) view = {};
  }
  return view;
}

// The colour a material shows: its main colour, else the paint's mask colour, else white.
Color MaterialColour(const Material* material) {
  if (material == nullptr) return Color::White();
  if (material->HasProperty(Material::MAIN_COLOR)) return material->GetMainColor();
  if (material->HasProperty("_MaskColor")) return material->GetColor("_MaskColor");
  return Color::White();
}

struct ClipVertex {
  Vector4 clip;
  Vector2 uv;
  float fog = 0;
};

}  // namespace

Color PrimitiveColour(const std::string& objectName) {
  auto starts = [&](std::string_view word) { return objectName.rfind(word, 0) == 0; };
  if (starts("Ground")) return {0.36f, 0.55f, 0.30f, 1};
  if (starts("Road")) return {0.22f, 0.22f, 0.24f, 1};
  if (starts("House")) return {0.78f, 0.72f, 0.62f, 1};
  return {0.8f, 0.8f, 0.8f, 1};
}

float PrimitiveDepthBias(const std::string& objectName) {
  return objectName.rfind("Road", 0) == 0 ? ROAD_DEPTH_BIAS : 0.0f;
}

struct WorldPainter::View {
  Camera* camera = nullptr;
  Matrix4x4 viewProjection;
  Vector3 eye;
  Vector3 toSun;  // towards the light; zero without a sun
  Color sunLight = Color::Black();
  Color ambient;
  const RenderSettings* settings = nullptr;
  int width = 0, height = 0;

  float FogAt(float distance) const {
    if (!settings->fog) return 0;
    switch (settings->fogMode) {
      case FogMode::LINEAR: {
        const float span = settings->fogEndDistance - settings->fogStartDistance;
        return span > 0 ? std::clamp((distance - settings->fogStartDistance) / span, 0.0f, 1.0f) : 1.0f;
      }
      case FogMode::EXPONENTIAL:
        return 1 - std::exp(-settings->fogDensity * distance);
      case FogMode::EXPONENTIAL_SQUARED: {
        const float d = settings->fogDensity * distance;
        return 1 - std::exp(-d * d);
      }
    }
    return 0;
  }
};

void WorldPainter::Draw(Application& app, const RenderList& list, const PresentedFrame& frame, Framebuffer& target) {
  triangles_ = 0;
  std::vector<Camera*> cameras;
  for (Camera* c : list.Cameras())
    if (!c->targetTexture) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  if (cameras.empty()) {
    target.Clear(Color32(0, 0, 0, 255));
    return;
  }
  for (Camera* camera : cameras) DrawCamera(app, *camera, list, frame, target);
}

void WorldPainter::DrawCamera(Application& app, Camera& camera, const RenderList& list, const PresentedFrame& frame,
                              Framebuffer& target) {
  switch (camera.clearFlags) {
    case CameraClearFlags::SKYBOX:
    case CameraClearFlags::SOLID_COLOR: {
      Color bg = camera.backgroundColor;
      bg.a = 1;
      target.Clear(ToColor32(bg));
      break;
    }
    case CameraClearFlags::DEPTH:
      target.ClearDepth();
      break;
    case CameraClearFlags::NOTHING:
      break;
  }

  View view;
  view.camera = &camera;
  view.viewProjection = camera.GetProjectionMatrix() * camera.GetWorldToCameraMatrix();
  view.eye = camera.transform()->GetPosition();
  view.settings = frame.settings;
  view.width = target.width;
  view.height = target.height;
  view.ambient = frame.settings->ambientLight * frame.settings->ambientIntensity;
  Light* sun = frame.settings->sun.Get();
  if (sun == nullptr || !Alive(frame.settings->sun))
    for (Light* light : list.Lights())
      if (light->type == LightType::DIRECTIONAL) {
        sun = light;
        break;
      }
  if (sun != nullptr && sun->IsActiveAndEnabled()) {
    view.toSun = (sun->transform()->GetForward() * -1.0f).Normalized();
    view.sunLight = sun->color * sun->intensity;
  }

  Rasterizer raster(target);
  auto visible = [&](GameObject* go, Vector3 at) {
    const int layer = go->GetLayer();
    return !camera.IsCulled(at, layer);
  };

  for (Renderer* renderer : list.Renderers()) {
    GameObject* go = renderer->gameObject();
    if (!visible(go, renderer->GetBounds().center)) continue;
    auto* filter = go->GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->GetSharedMesh()) continue;
    std::shared_ptr<Material> material = renderer->GetSharedMaterial();
    TextureView texture = material ? ViewOf(material->GetMainTexture()) : TextureView{};
    DrawMesh(view, *filter->GetSharedMesh(), go->transform()->LocalToWorldMatrix(), MaterialColour(material.get()),
             texture, raster);
  }

  for (Collider* collider : app.FindObjectsOfType<Collider>()) {
    if (!collider->IsActiveAndEnabled() || collider->IsTrigger()) continue;
    GameObject* go = collider->gameObject();
    if (go->GetComponent<Renderer>() != nullptr) continue;
    Transform* t = go->transform();
    const Vector3 centre = collider->GetCenter();
    if (!visible(go, t->TransformPoint(centre))) continue;
    const Matrix4x4 world = t->LocalToWorldMatrix() * Matrix4x4::Translate(centre);
    const Color colour = PrimitiveColour(go->GetName());
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
      DrawMesh(view, UnitBox(), world * Matrix4x4::Scale(box->GetSize()), colour, {}, raster,
               PrimitiveDepthBias(go->GetName()), true);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
      const float d = 2 * sphere->GetRadius();
      DrawMesh(view, UnitSphere(), world * Matrix4x4::Scale({d, d, d}), colour, {}, raster, 0, true);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
      const float d = 2 * capsule->GetRadius();
      const float h = std::max(d, capsule->GetHeight());
      Vector3 size{d, d, d};
      if (capsule->GetDirection() == 0) size.x = h;
      else if (capsule->GetDirection() == 2) size.z = h;
      else size.y = h;
      DrawMesh(view, UnitSphere(), world * Matrix4x4::Scale(size), colour, {}, raster, 0, true);
    }
  }
  triangles_ += raster.TrianglesDrawn();
}

void WorldPainter::DrawMesh(const View& view, const Mesh& mesh, const Matrix4x4& model, Color colour,
                            const TextureView& texture, Rasterizer& raster, float depthBias, bool convex) {
  const auto& vertices = mesh.Vertices();
  const auto& uv = mesh.Uv();
  const auto& triangles = mesh.Triangles();
  const Matrix4x4 mvp = view.viewProjection * model;
  const Vector3 solidCentre = model.MultiplyPoint3x4(Vector3(0, 0, 0));
  RasterState state;
  state.texture = texture;
  state.fog = view.settings->fog;
  state.fogColor = view.settings->fogColor;

  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int idx[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
    Vector3 world[3];
    for (int k = 0; k < 3; ++k) world[k] = model.MultiplyPoint3x4(vertices[idx[k]]);
    Vector3 normal = Vector3::Cross(world[1] - world[0], world[2] - world[0]);
    if (normal.SqrMagnitude() <= 0) continue;
    normal = normal.Normalized();
    const Vector3 centre = (world[0] + world[1] + world[2]) * (1.0f / 3.0f);
    // A convex solid's faces turned away from the eye lie behind its front faces: skipped.
    if (convex) {
      const Vector3 outward = Vector3::Dot(normal, centre - solidCentre) < 0 ? normal * -1.0f : normal;
      if (Vector3::Dot(outward, view.eye - centre) <= 0) continue;
    }
    if (Vector3::Dot(normal, view.eye - centre) < 0) normal = normal * -1.0f;  // both sides lit alike
    const float diffuse = std::max(0.0f, Vector3::Dot(normal, view.toSun));
    Color lit = colour * (view.ambient + view.sunLight * diffuse);
    lit.a = colour.a;

    std::array<ClipVertex, 3> in;
    for (int k = 0; k < 3; ++k) {
      in[k].clip = mvp * Vector4(vertices[idx[k]], 1);
      in[k].uv = uv.empty() ? Vector2() : uv[idx[k]];
      in[k].fog = view.FogAt((world[k] - view.eye).Magnitude());
    }
    // Clip against the near plane (z >= -w): a triangle becomes up to two.
    ClipVertex out[4];
    int n = 0;
    for (int k = 0; k < 3; ++k) {
      const ClipVertex& a = in[k];
      const ClipVertex& b = in[(k + 1) % 3];
      const float da = a.clip.z + a.clip.w, db = b.clip.z + b.clip.w;
      if (da >= 0) out[n++] = a;
      if ((da >= 0) != (db >= 0)) {
        // From the inside end towards the outside one, whichever way this face runs along
        // the edge, so the face beside it cuts its side of the edge at the very same point.
        const ClipVertex& from = da >= 0 ? a : b;
        const ClipVertex& to = da >= 0 ? b : a;
        const float df = da >= 0 ? da : db, dt = da >= 0 ? db : da;
        const float t = df / (df - dt);
        ClipVertex m;
        m.clip = Vector4(from.clip.x + (to.clip.x - from.clip.x) * t, from.clip.y + (to.clip.y - from.clip.y) * t,
                         from.clip.z + (to.clip.z - from.clip.z) * t, from.clip.w + (to.clip.w - from.clip.w) * t);
        m.uv = Vector2(from.uv.x + (to.uv.x - from.uv.x) * t, from.uv.y + (to.uv.y - from.uv.y) * t);
        m.fog = from.fog + (to.fog - from.fog) * t;
        out[n++] = m;
      }
    }
    if (n < 3) continue;
    RasterVertex rv[4];
    for (int k = 0; k < n; ++k) {
      const float w = out[k].clip.w;
      if (!(w > 1e-6f)) {
        n = 0;
        break;
      }
      const float iw = 1.0f / w;
      rv[k].x = (out[k].clip.x * iw * 0.5f + 0.5f) * static_cast<float>(view.width);
      rv[k].y = (out[k].clip.y * iw * 0.5f + 0.5f) * static_cast<float>(view.height);
      rv[k].z = out[k].clip.z * iw * 0.5f + 0.5f - depthBias;
      rv[k].invW = iw;
      rv[k].uv = out[k].uv;
      rv[k].color = lit;
    }
    if (n < 3) continue;
    const float fogA[3] = {out[0].fog, out[1].fog, out[2].fog};
    raster.DrawTriangle(rv[0], rv[1], rv[2], state, fogA);
    if (n == 4) {
      const float fogB[3] = {out[0].fog, out[2].fog, out[3].fog};
      raster.DrawTriangle(rv[0], rv[2], rv[3], state, fogB);
    }
  }
}

}  // namespace td::draw
