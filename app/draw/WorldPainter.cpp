// SPDX-License-Identifier: MIT
#include "app/draw/WorldPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace td::draw {
namespace {

// The cube is centred on the origin with corners at -0.5 and 0.5, so scaling it by a collider's
// size gives exactly that size. DrawMesh also relies on the origin lying inside the solid.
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
      // Two triangles share the diagonal from the first to the third corner; the second face
      // starts at base 4 and adds 4, 5, 6 and 4, 6, 7. Both signs use the same winding, so the
      // computed normal points out of one face and into its opposite; DrawMesh finds the outward
      // side itself.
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
    // The last column repeats the first one's place at a full turn, so each ring has 13 vertices
    // and the index arithmetic below needs no wrap-around.
    for (int s = 0; s <= SEGMENTS; ++s) {
      const float theta = 2 * PI * static_cast<float>(s) / SEGMENTS;
      v.push_back(Vector3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)) * 0.5f);
    }
  }
  for (int r = 0; r < RINGS; ++r)
    for (int s = 0; s < SEGMENTS; ++s) {
      // Corner a lies on ring r and b straight below it on the next ring: r = 1, s = 2 gives a =
      // 15 and b = 28, hence triangles 15, 28, 16 and 16, 28, 29. On the top ring a and a + 1 are
      // the same point, and DrawMesh drops that empty triangle.
      const int a = r * (SEGMENTS + 1) + s, b = a + SEGMENTS + 1;
      t.insert(t.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  Mesh mesh;
  mesh.SetVertices(std::move(v));
  mesh.SetTriangles(std::move(t));
  return mesh;
}

const Mesh& UnitBox() {
  // Built on the first call and shared by later ones, so the mesh must stay unchanged.
  static const Mesh mesh = BuildBox();
  return mesh;
}
const Mesh& UnitSphere() {
  static const Mesh mesh = BuildSphere();
  return mesh;
}

// The view carries a bare pointer to the pixels and no ownership, so the texture must outlive the
// draw. A null texture or one of another type gives an empty view, as does a pixel count other
// than width times height, which would let lookups run past the data.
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
  if (material->HasProperty("_RedColor")) return material->GetColor("_RedColor");
  return Color::White();
}

// The light a material gives off by itself (lit windows, a lamp that is on), added after the
// lighting so it shows in the dark.
Color MaterialEmission(const Material* material) {
  if (material == nullptr || !material->HasProperty(EMISSION_PROPERTY)) return Color::Black();
  Color e = material->GetColor(EMISSION_PROPERTY);
  e.a = 0;
  return e;
}

// A moving body (one with a rigidbody) whose children draw meshes is seen through those
// meshes: its collider, the same box as the body's mesh, would fight it for every pixel.
bool DrawnByItsMeshes(GameObject& go) {
  if (go.GetComponent<Rigidbody>() == nullptr) return false;
  for (MeshFilter* filter : go.GetComponentsInChildren<MeshFilter>())
    if (filter->GetSharedMesh() && filter->GetComponent<Renderer>() != nullptr) return true;
  return false;
}

// True when the box (world units) lies wholly outside one side of the view's frustum (its
// corners all beyond the same clip plane): nothing of it can be on the picture.
constexpr float FLAT_HEIGHT = 0.3f;
constexpr float TOO_SMALL_PIXELS = 1.0f;  // metres: a renderer whose top is below lies on the ground

// Also true when the whole box, in front of the eye, covers less than TOO_SMALL_PIXELS on
// the picture (a far car's lamp): drawing it would cost its faces and show nothing.
bool OutsideView(const Matrix4x4& viewProjection, const Bounds& box, float width = 0, float height = 0) {
  const Vector3 lo = box.Min(), hi = box.Max();
  int out[5] = {0, 0, 0, 0, 0};
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  bool inFront = true;
  for (int i = 0; i < 8; ++i) {
    const Vector4 c = viewProjection * Vector4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1);
    out[0] += c.x < -c.w, out[1] += c.x > c.w, out[2] += c.y < -c.w, out[3] += c.y > c.w, out[4] += c.z < -c.w;
    if (!(c.w > 1e-6f)) {
      inFront = false;
      continue;
    }
    const float x = c.x / c.w, y = c.y / c.w;
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  for (int n : out)
    if (n == 8) return true;
  return inFront && width > 0 &&
         std::max((maxX - minX) * 0.5f * width, (maxY - minY) * 0.5f * height) < TOO_SMALL_PIXELS;
}

// The world box around a unit box drawn through `world`.
Bounds BoundsOf(const Matrix4x4& world) {
  Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
  for (int i = 0; i < 8; ++i) {
    const Vector3 p = world.MultiplyPoint3x4(Vector3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f));
    lo = Vector3::Min(lo, p), hi = Vector3::Max(hi, p);
  }
  Bounds b;
  b.SetMinMax(lo, hi);
  return b;
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// What the near-plane cut has to interpolate. Colour is missing because a face is flat-shaded: its
// corners share one lit colour.
struct ClipVertex {
  Vector4 clip;
  Vector2 uv;
  float fog = 0;
};

}  // namespace

Color PrimitiveColour(const std::string& objectName) {
  // Searching backwards from position 0 can match only at the start, so this is a case-sensitive
  // prefix test: "Road_12" and "Roadside" are roads, "MainRoad" is grey.
  auto starts = [&](std::string_view word) { return objectName.rfind(word, 0) == 0; };
  if (starts("Ground")) return {0.36f, 0.55f, 0.30f, 1};
  if (starts("Road")) return {0.22f, 0.22f, 0.24f, 1};
  if (starts("House")) return {0.78f, 0.72f, 0.62f, 1};
  return {0.8f, 0.8f, 0.8f, 1};
}

// Uses the same "Road" prefix as PrimitiveColour; change the two together, or something coloured
// as a road loses its bias.
float PrimitiveDepthBias(const std::string& objectName) {
  return objectName.rfind("Road", 0) == 0 ? ROAD_DEPTH_BIAS : 0.0f;
}

struct WorldPainter::View {
  struct Lamp {
    Vector3 position;
    Vector3 forward;   // spot lights: the cone's axis
    float cosHalfAngle = -2;  // spot lights: cosine of half the cone; below -1 for a point light
    Color light;
    float range = 0;
  };
  Camera* camera = nullptr;
  Matrix4x4 viewProjection;
  Vector3 eye;
  Vector3 toSun;  // towards the light; zero without a sun
  Color sunLight = Color::Black();
  Color ambient;
  std::vector<Lamp> lamps;
  const RenderSettings* settings = nullptr;
  int width = 0, height = 0;

  float FogAt(float distance) const {
    if (!settings->fog) return 0;
    switch (settings->fogMode) {
      case FogMode::LINEAR: {
        const float span = settings->fogEndDistance - settings->fogStartDistance;
        // With a start of 50 and an end of 150, a distance of 75 gives 0.25. An empty or reversed
        // range counts as full fog, which also avoids dividing by zero.
        return span > 0 ? std::clamp((distance - settings->fogStartDistance) / span, 0.0f, 1.0f) : 1.0f;
      }
      case FogMode::EXPONENTIAL:
        return 1 - std::exp(-settings->fogDensity * distance);
      case FogMode::EXPONENTIAL_SQUARED: {
        // Squaring keeps the near distance clearer: at density 0.01 and distance 50 this gives
        // about 0.22, where the plain exponential gives 0.39.
        const float d = settings->fogDensity * distance;
        return 1 - std::exp(-d * d);
      }
    }
    return 0;
  }

  // The light falling on a face at `centre` facing `normal`: ambient, sun and the lamps in reach.
  Color LightAt(Vector3 centre, Vector3 normal) const {
    Color light = ambient * AMBIENT_SHARE + sunLight * (SUN_SHARE * std::max(0.0f, Vector3::Dot(normal, toSun)));
    for (const Lamp& lamp : lamps) {
      const Vector3 to = lamp.position - centre;
      const float d2 = to.SqrMagnitude();
      if (d2 >= lamp.range * lamp.range || d2 <= 1e-8f) continue;
      const float d = std::sqrt(d2);
      const Vector3 dir = to * (1.0f / d);
      if (lamp.cosHalfAngle >= -1 && Vector3::Dot(dir * -1.0f, lamp.forward) < lamp.cosHalfAngle) continue;
      const float fall = 1 - d / lamp.range;
      // Half the light however the face is turned, so the ground under a lamp shows its pool.
      const float facing = 0.5f + 0.5f * std::max(0.0f, Vector3::Dot(normal, dir));
      light = light + lamp.light * (fall * fall * facing);
    }
    return light;
  }
};

void WorldPainter::Draw(Application& app, const RenderList& list, const PresentedFrame& frame, Framebuffer& target) {
  triangles_ = 0;
  ++frame_;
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

void WorldPainter::DrawSky(const View& view, const Camera& camera, Framebuffer& target) {
  const RenderSettings& settings = *view.settings;
  Color top = camera.backgroundColor;
  if (!settings.skybox || !settings.skybox->HasProperty(SKY_TINT_PROPERTY)) {
    top.a = 1;
    target.Clear(ToColor32(top));
    return;
  }
  top = settings.skybox->GetColor(SKY_TINT_PROPERTY);
  // Towards the horizon the sky takes the colour of the air (the fog), a little lighter.
  const Color horizon = settings.fog ? Mix(settings.fogColor, top, 0.25f) : Mix(top, Color::White(), 0.35f);
  // The horizon's row: a point far ahead of the eye at its own height.
  Vector3 ahead = camera.transform()->GetForward();
  ahead.y = 0;
  float horizonY = static_cast<float>(target.height) * 0.5f;
  if (ahead.SqrMagnitude() > 1e-6f) {
    const Vector4 clip = view.viewProjection * Vector4(view.eye + ahead.Normalized() * 10000.0f, 1);
    if (clip.w > 1e-6f) horizonY = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(target.height);
  }
  const float span = std::max(1.0f, static_cast<float>(target.height) * 0.6f);
  target.ClearDepth();
  for (int y = 0; y < target.height; ++y) {
    const float t = std::clamp((static_cast<float>(y) - horizonY) / span, 0.0f, 1.0f);
    const Color32 c = ToColor32(Mix(horizon, top, std::sqrt(t)));
    std::fill_n(target.color.begin() + static_cast<ptrdiff_t>(y) * target.width, target.width, c);
  }
}

void WorldPainter::DrawCamera(Application& app, Camera& camera, const RenderList& list, const PresentedFrame& frame,
                              Framebuffer& target) {
  View view;
  view.camera = &camera;
  view.viewProjection = camera.GetProjectionMatrix() * camera.GetWorldToCameraMatrix();
  view.eye = camera.transform()->GetPosition();
  view.settings = frame.settings;
  view.width = target.width;
  view.height = target.height;

  switch (camera.clearFlags) {
    case CameraClearFlags::SKYBOX:
      DrawSky(view, camera, target);
      break;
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
  std::vector<Vector3> glows;
  std::vector<Color> glowColours;
  for (Light* light : list.Lights()) {
    if (light == sun || !light->IsActiveAndEnabled() || light->intensity <= 0 || light->range <= 0) continue;
    if (light->type != LightType::POINT && light->type != LightType::SPOT) continue;
    View::Lamp lamp;
    lamp.position = light->transform()->GetPosition();
    lamp.light = light->color * light->intensity;
    lamp.range = light->range;
    if (light->type == LightType::SPOT) {
      lamp.forward = light->transform()->GetForward();
      lamp.cosHalfAngle = std::cos(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180.0f);
    } else {
      glows.push_back(lamp.position);
      glowColours.push_back(light->color);
    }
    view.lamps.push_back(lamp);
  }

  Rasterizer raster(target);
  auto visible = [&](GameObject* go, Vector3 at) {
    const int layer = go->GetLayer();
    return !camera.IsCulled(at, layer);
  };

  // What lies flat on the ground (the ground, the roads and their markings) is drawn after
  // what stands on it, so the pixels a car, a house or a tree covers fail the depth test
  // there instead of being painted twice.
  std::vector<Renderer*> standing, flat;
  for (Renderer* renderer : list.Renderers()) {
    const Bounds bounds = renderer->GetBounds();
    (bounds.Max().y <= FLAT_HEIGHT ? flat : standing).push_back(renderer);
  }
  // Among those, the smaller first: the markings, then the roads, the ground last.
  std::stable_sort(flat.begin(), flat.end(), [](Renderer* a, Renderer* b) {
    const Vector3 sa = a->GetBounds().Size(), sb = b->GetBounds().Size();
    return sa.x * sa.z < sb.x * sb.z;
  });
  standing.insert(standing.end(), flat.begin(), flat.end());
  for (Renderer* renderer : standing) {
    GameObject* go = renderer->gameObject();
    const Bounds bounds = renderer->GetBounds();
    if (!visible(go, bounds.center) ||
        OutsideView(view.viewProjection, bounds, static_cast<float>(view.width), static_cast<float>(view.height)))
      continue;
    auto* filter = go->GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->GetSharedMesh()) continue;
    std::shared_ptr<Material> material = renderer->GetSharedMaterial();
    Surface surface;
    surface.colour = MaterialColour(material.get());
    surface.emission = MaterialEmission(material.get());
    if (material) {
      const std::shared_ptr<Texture> decals = material->GetTexture(DECAL_PROPERTY);
      surface.texture = ViewOf(decals);
      surface.decal = surface.texture.Valid();
      if (surface.decal && IsBlank(decals, surface.texture)) surface.texture = {};
      if (!surface.decal) surface.texture = ViewOf(material->GetMainTexture());
    }
    DrawMesh(view, *filter->GetSharedMesh(), go->transform()->LocalToWorldMatrix(), surface, raster,
             PrimitiveDepthBias(go->GetName()), false, SolidWinding(filter->GetSharedMesh()));
  }

  for (Collider* collider : app.FindObjectsOfType<Collider>()) {
    if (!collider->IsActiveAndEnabled() || collider->IsTrigger()) continue;
    GameObject* go = collider->gameObject();
    if (auto* filter = go->GetComponent<MeshFilter>(); filter != nullptr && filter->GetSharedMesh() &&
                                                       go->GetComponent<Renderer>() != nullptr)
      continue;
    if (DrawnByItsMeshes(*go)) continue;
    Transform* t = go->transform();
    const Vector3 centre = collider->GetCenter();
    if (!visible(go, t->TransformPoint(centre))) continue;
    const Matrix4x4 world = t->LocalToWorldMatrix() * Matrix4x4::Translate(centre);
    Surface surface;
    surface.colour = PrimitiveColour(go->GetName());
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
      const Matrix4x4 model = world * Matrix4x4::Scale(box->GetSize());
      if (OutsideView(view.viewProjection, BoundsOf(model))) continue;
      DrawMesh(view, UnitBox(), model, surface, raster, PrimitiveDepthBias(go->GetName()), true);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
      const float d = 2 * sphere->GetRadius();
      DrawMesh(view, UnitSphere(), world * Matrix4x4::Scale({d, d, d}), surface, raster, 0, true);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
      const float d = 2 * capsule->GetRadius();
      const float h = std::max(d, capsule->GetHeight());
      Vector3 size{d, d, d};
      if (capsule->GetDirection() == 0) size.x = h;
      else if (capsule->GetDirection() == 2) size.z = h;
      else size.y = h;
      DrawMesh(view, UnitSphere(), world * Matrix4x4::Scale(size), surface, raster, 0, true);
    }
  }

  for (size_t i = 0; i < glows.size(); ++i) {
    Surface glow;
    glow.colour = Color::Black();
    glow.emission = Mix(glowColours[i], Color::White(), 0.5f);
    glow.unlit = true;
    DrawMesh(view, UnitSphere(), Matrix4x4::Translate(glows[i]) * Matrix4x4::Scale({LAMP_GLOW_SIZE, LAMP_GLOW_SIZE, LAMP_GLOW_SIZE}),
             glow, raster, 0, true);
  }
  triangles_ += raster.TrianglesDrawn();
}

bool WorldPainter::IsBlank(const std::shared_ptr<Texture>& texture, const TextureView& view) {
  BlankEntry& entry = blanks_[texture.get()];
  const bool same = !entry.texture.expired() && entry.texture.lock() == texture;
  if (same && frame_ - entry.checked < BLANK_RECHECK_FRAMES) return entry.blank;
  if (!same && blanks_.size() > 4096) {  // textures come and go with the cars
    blanks_.clear();
    return IsBlank(texture, view);
  }
  const size_t count = static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
  entry.texture = texture;
  entry.checked = frame_;
  entry.blank = std::none_of(view.pixels, view.pixels + count, [](Color32 p) { return p.a != 0; });
  return entry.blank;
}

int WorldPainter::SolidWinding(const std::shared_ptr<Mesh>& mesh) {
  auto found = solids_.find(mesh.get());
  if (found != solids_.end() && !found->second.first.expired() && found->second.first.lock() == mesh)
    return found->second.second;
  if (solids_.size() > 4096) solids_.clear();  // meshes come and go with the scenes
  const auto& v = mesh->Vertices();
  const auto& t = mesh->Triangles();
  // Directed edges by the positions of their ends: a closed, consistently wound mesh has
  // each once, and its reverse once.
  std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> edges;
  auto key = [](Vector3 p) { return std::array<float, 3>{p.x, p.y, p.z}; };
  double volume = 0;  // six times the signed volume: its sign says which way the faces turn
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    volume += Vector3::Dot(a, Vector3::Cross(b, c));
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) ++edges[{key(p), key(q)}];
  }
  int winding = t.empty() || volume == 0 ? 0 : volume > 0 ? 1 : -1;
  for (const auto& [edge, count] : edges) {
    auto reverse = edges.find({edge.second, edge.first});
    if (count != 1 || reverse == edges.end() || reverse->second != 1) {
      winding = 0;
      break;
    }
  }
  solids_[mesh.get()] = {mesh, winding};
  return winding;
}

void WorldPainter::DrawMesh(const View& view, const Mesh& mesh, const Matrix4x4& model, const Surface& surface,
                            Rasterizer& raster, float depthBias, bool convex, int winding) {
  const auto& vertices = mesh.Vertices();
  const auto& uv = mesh.Uv();
  const auto& triangles = mesh.Triangles();
  const Matrix4x4 mvp = view.viewProjection * model;
  const Vector3 solidCentre = model.MultiplyPoint3x4(Vector3(0, 0, 0));
  // A mirroring transform turns the winding round.
  const Vector3 ax = model.MultiplyVector(Vector3(1, 0, 0)), ay = model.MultiplyVector(Vector3(0, 1, 0));
  const int mirror = Vector3::Dot(Vector3::Cross(ax, ay), model.MultiplyVector(Vector3(0, 0, 1))) < 0 ? -1 : 1;
  const Color colour = surface.colour;
  RasterState state;
  state.texture = surface.texture;
  state.decal = surface.decal;
  state.fog = view.settings->fog;
  state.fogColor = view.settings->fogColor;

  // Each vertex is moved into the world, projected and fogged once, however many faces share it.
  const size_t vertexCount = vertices.size();
  worldAt_.resize(vertexCount);
  clipAt_.resize(vertexCount);
  fogAt_.resize(vertexCount);
  for (size_t k = 0; k < vertexCount; ++k) {
    worldAt_[k] = model.MultiplyPoint3x4(vertices[k]);
    clipAt_[k] = mvp * Vector4(vertices[k], 1);
    fogAt_[k] = view.FogAt((worldAt_[k] - view.eye).Magnitude());
  }

  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int idx[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
    const Vector3 world[3] = {worldAt_[idx[0]], worldAt_[idx[1]], worldAt_[idx[2]]};
    Vector3 normal = Vector3::Cross(world[1] - world[0], world[2] - world[0]);
    if (normal.SqrMagnitude() <= 0) continue;
    normal = normal.Normalized();
    const Vector3 centre = (world[0] + world[1] + world[2]) * (1.0f / 3.0f);
    // A convex solid's faces turned away from the eye lie behind its front faces: skipped.
    if (convex) {
      const Vector3 outward = Vector3::Dot(normal, centre - solidCentre) < 0 ? normal * -1.0f : normal;
      if (Vector3::Dot(outward, view.eye - centre) <= 0) continue;
    }
    // A closed solid's faces wind one way about it: those whose outside is turned away are
    // hidden behind the others.
    if (winding != 0 && Vector3::Dot(normal * static_cast<float>(winding * mirror), view.eye - centre) <= 0) continue;
    if (Vector3::Dot(normal, view.eye - centre) < 0) normal = normal * -1.0f;  // both sides lit alike
    const Color light = surface.unlit ? Color::Black() : view.LightAt(centre, normal);
    Color lit = colour * light + surface.emission;
    lit.a = colour.a;
    state.decalLight = light + surface.emission;

    std::array<ClipVertex, 3> in;
    for (int k = 0; k < 3; ++k) {
      in[k].clip = clipAt_[idx[k]];
      in[k].uv = uv.empty() ? Vector2() : uv[idx[k]];
      in[k].fog = fogAt_[idx[k]];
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
