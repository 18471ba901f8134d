// SPDX-License-Identifier: MIT
#include "game/scenes/TownLooks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/LevelScenes.h"
#include "game/scenes/TownLayout.h"

namespace game {
namespace {

using td::Color;
using td::Vector3;

// Many boxes and quads gathered into one mesh, in the town's frame.
class MeshBatch {
 public:
  // Corners go round the face in order, and both triangles share the a-c diagonal. The indices
  // count from the vertices already held, so quads can be added in any number. Corners are not
  // shared between quads, so each quad brings four vertices of its own.
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    const int base = static_cast<int>(v_.size());
    v_.insert(v_.end(), {a, b, c, d});
    t_.insert(t_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // A box from its centre and size, closed unless `bottom` is false (one lying on the ground).
  void Box(Vector3 centre, Vector3 size, bool bottom = true) {
    const Vector3 h = size * 0.5f;
    // The bits of i pick the corner: 1 for +x, 2 for +y, 4 for +z, so c(6) is (-x, +y, +z).
    auto c = [&](int i) {
      return centre + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    };
    // Each face lists its corners so that the cross product of its first two edges points out of
    // the box. Reordering the corners of one face would turn it inside out.
    Quad(c(2), c(6), c(7), c(3));  // top
    if (bottom) Quad(c(0), c(1), c(5), c(4));
    Quad(c(0), c(2), c(3), c(1));
    Quad(c(4), c(5), c(7), c(6));
    Quad(c(0), c(4), c(6), c(2));
    Quad(c(1), c(3), c(7), c(5));
  }
  // A flat strip on the plane y, from a to b (x and z), `width` across.
  void Strip(Vector3 a, Vector3 b, float width, float y) {
    Vector3 along = b - a;
    along.y = 0;
    // Two ends that differ in height alone leave no direction to normalise, so such a strip adds
    // nothing.
    if (along.SqrMagnitude() <= 0) return;
    const Vector3 d = along.Normalized();
    const Vector3 across = Vector3(d.z, 0, -d.x) * (width * 0.5f);
    const Vector3 p(a.x, y, a.z), q(b.x, y, b.z);
    Quad(p - across, p + across, q + across, q - across);
  }
  // The top of a box cut into cells of at most `cell` metres: fog is worked out at the
  // corners of a face, so a wide face needs corners near the eye to look near.
  void Grid(Vector3 centre, Vector3 size, float cell) {
    // A 10 m side with 4 m cells gives ceil(2.5) = 3 cells of 3.33 m. The clamp keeps at least one
    // cell and at most 64 a side, so beyond 64 times `cell` the cells grow wider than asked.
    const int nx = std::clamp(static_cast<int>(std::ceil(size.x / cell)), 1, 64);
    const int nz = std::clamp(static_cast<int>(std::ceil(size.z / cell)), 1, 64);
    const float y = centre.y + size.y * 0.5f, x0 = centre.x - size.x * 0.5f, z0 = centre.z - size.z * 0.5f;
    for (int i = 0; i < nx; ++i)
      for (int k = 0; k < nz; ++k) {
        // The far edge of one cell and the near edge of the next come from the same expression, so
        // neighbours meet without a gap.
        const float xa = x0 + size.x * i / nx, xb = x0 + size.x * (i + 1) / nx;
        const float za = z0 + size.z * k / nz, zb = z0 + size.z * (k + 1) / nz;
        Quad({xa, y, za}, {xa, y, zb}, {xb, y, zb}, {xb, y, za});
      }
  }
  bool Empty() const { return t_.empty(); }
  // Moves the vertices and triangles out into the mesh, so a batch is spent after one call. Ask
  // Empty() before it, as Shown does.
  std::shared_ptr<td::Mesh> Take(const std::string& name) {
    auto mesh = std::make_shared<td::Mesh>();
    mesh->name = name;
    mesh->SetVertices(std::move(v_));
    mesh->SetTriangles(std::move(t_));
    return mesh;
  }

 private:
  std::vector<Vector3> v_;
  std::vector<int> t_;
};

// Makes a new material on each call. Objects share one when the caller keeps the pointer, as Dress
// does for the asphalt.
std::shared_ptr<td::Material> Paint(const std::string& name, Color colour) {
  auto material = std::make_shared<td::Material>(nullptr, name);
  material->SetMainColor(colour);
  return material;
}

td::GameObject* Show(td::GameObject& go, std::shared_ptr<td::Mesh> mesh, std::shared_ptr<td::Material> material) {
  go.AddComponent<td::MeshFilter>()->SetSharedMesh(std::move(mesh));
  go.AddComponent<td::MeshRenderer>()->SetSharedMaterial(std::move(material));
  return &go;
}

// Turns a finished batch into one child object of the town, with mesh and material named alike. An
// empty batch makes no object and gives null, so a town without water has no "WaterSurface";
// callers that use the result must check it.
td::GameObject* Shown(td::Application& app, td::GameObject& town, const std::string& name, MeshBatch& batch, Color colour) {
  if (batch.Empty()) return nullptr;
  td::GameObject* go = WorldKit(app).Object(name, &town);
  return Show(*go, batch.Take(name), Paint(name, colour));
}

// Seen from above: height plays no part. The margin is added on all four sides, and a point
// exactly on the edge counts as inside.
bool Inside(const Box& box, Vector3 p, float margin) {
  return std::fabs(p.x - box.centre.x) <= box.size.x * 0.5f + margin &&
         std::fabs(p.z - box.centre.z) <= box.size.z * 0.5f + margin;
}

// A road seen along its length: `along` is the axis of its longer side (0 x, 2 z).
struct RoadFrame {
  int along;
  float centreAlong, centreAcross, halfLength, halfWidth;
  explicit RoadFrame(const Box& b) {
    // A square road counts as running along z. With size [10, 0.5, 300], along is 2, halfLength
    // 150 and halfWidth 5; 2 - along swaps x and z to give the other axis.
    along = b.size.z >= b.size.x ? 2 : 0;
    const int across = 2 - along;
    centreAlong = b.centre[along];
    centreAcross = b.centre[across];
    halfLength = b.size[along] * 0.5f;
    halfWidth = b.size[across] * 0.5f;
  }
  // The point `s` along the road and `t` across it from its centre line, at height y.
  Vector3 At(float s, float t, float y) const {
    Vector3 p;
    p[along] = centreAlong + s;
    p[2 - along] = centreAcross + t;
    p.y = y;
    return p;
  }
};

// The stretches of [-halfLength, halfLength] along `road`, at `t` across it (± `reach`),
// that no other road crosses.
std::vector<std::pair<float, float>> OpenStretches(const TownLayout& layout, size_t road, float t, float reach) {
  const RoadFrame f(layout.roads[road].box);
  std::vector<std::pair<float, float>> blocked;
  for (size_t i = 0; i < layout.roads.size(); ++i) {
    if (i == road) continue;
    const Box& other = layout.roads[i].box;
    const int across = 2 - f.along;
    const float line = f.centreAcross + t;
    // A road that ends before it gets to this line does not break it, so at a T-junction the far
    // side of the road stays whole.
    if (std::fabs(line - other.centre[across]) > other.size[across] * 0.5f + reach) continue;
    const float c = other.centre[f.along] - f.centreAlong, h = other.size[f.along] * 0.5f + reach;
    blocked.emplace_back(c - h, c + h);
  }
  // The sweep below needs the spans ordered by their start.
  std::sort(blocked.begin(), blocked.end());
  std::vector<std::pair<float, float>> open;
  float from = -f.halfLength;
  for (const auto& [a, b] : blocked) {
    if (a > from) open.emplace_back(from, std::min(a, f.halfLength));
    // The max keeps the sweep from stepping back when one blocked span lies inside another.
    from = std::max(from, b);
  }
  if (from < f.halfLength) open.emplace_back(from, f.halfLength);
  // Drops slivers under half a metre. It also drops the reversed stretches the sweep can make when
  // several blocked spans lie past the road's end, so callers get lengths of at least 0.5.
  std::erase_if(open, [](const auto& s) { return s.second - s.first < 0.5f; });
  return open;
}

}  // namespace

td::GameObject* TownLooks::Dress(td::GameObject& town, td::GameObject& ground, std::span<td::GameObject* const> roads,
                                 std::span<td::GameObject* const> houses) {
  const TownLayout::Palette& palette = layout_.palette;
  auto asphalt = Paint("Asphalt", palette.road);
  for (td::GameObject* road : roads)
    if (auto* collider = road->GetComponent<td::BoxCollider>()) {
      // Just the upper face is drawn for a road. It is cut into cells from the collider's own
      // centre and size, so what is seen matches what is driven on.
      MeshBatch top;
      top.Grid(collider->GetCenter(), collider->GetSize(), ROAD_CELL);
      Show(*road, top.Take(road->GetName()), asphalt);
    }
  // Builds a closed box of the collider's size. An object without a box collider gets an empty
  // mesh.
  auto unitBoxOf = [](td::GameObject& go) {
    MeshBatch box;
    if (auto* collider = go.GetComponent<td::BoxCollider>()) box.Box(collider->GetCenter(), collider->GetSize(), true);
    return box.Take(go.GetName());
  };
  if (auto* collider = ground.GetComponent<td::BoxCollider>()) {
    // Cells of at most GROUND_CELL, cut along the roads' and pavements' edges; the cells
    // under a road or a pavement are left out, as nobody sees them.
    const Vector3 c = collider->GetCenter(), size = collider->GetSize();
    const float y = c.y + size.y * 0.5f;
    std::vector<float> xs, zs;
    // t runs over the side as a fraction from -0.5 to 0.5, and the small tolerance lets the last
    // step survive rounding. A side shorter than a cell gets a step of 1, so just its two ends.
    for (float t = -0.5f; t <= 0.5f + 1e-6f; t += GROUND_CELL / std::max(size.x, GROUND_CELL)) xs.push_back(c.x + t * size.x);
    for (float t = -0.5f; t <= 0.5f + 1e-6f; t += GROUND_CELL / std::max(size.z, GROUND_CELL)) zs.push_back(c.z + t * size.z);
    // The steps need not land on the far edge: a 100 m side in 30 m steps would stop at 40, short
    // of 50. Where they do land there, tidy merges the pair.
    xs.push_back(c.x + size.x * 0.5f);
    zs.push_back(c.z + size.z * 0.5f);
    const float edge = KERB_WIDTH + PAVEMENT_WIDTH;
    for (const TownLayout::Road& road : layout_.roads) {
      const Box& b = road.box;
      for (float k : {-1.0f, 1.0f})
        for (float reach : {0.0f, edge}) {  // the asphalt's edge and the pavement's
          xs.push_back(b.centre.x + k * (b.size.x * 0.5f + reach));
          zs.push_back(b.centre.z + k * (b.size.z * 0.5f + reach));
        }
    }
    // Drops cuts that fall off the ground, then merges those closer than 1 cm, which would make
    // sliver cells. The sort must come first, as unique compares neighbours alone.
    auto tidy = [](std::vector<float>& v, float lo, float hi) {
      std::erase_if(v, [&](float f) { return f < lo || f > hi; });
      std::sort(v.begin(), v.end());
      v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::fabs(a - b) < 0.01f; }), v.end());
    };
    tidy(xs, c.x - size.x * 0.5f, c.x + size.x * 0.5f);
    tidy(zs, c.z - size.z * 0.5f, c.z + size.z * 0.5f);
    MeshBatch top;
    // Because the cuts follow the road and pavement edges, a cell lies on one side of them, and
    // testing its middle decides for the whole cell.
    for (size_t i = 0; i + 1 < xs.size(); ++i)
      for (size_t k = 0; k + 1 < zs.size(); ++k) {
        const Vector3 mid((xs[i] + xs[i + 1]) * 0.5f, y, (zs[k] + zs[k + 1]) * 0.5f);
        // Under a road, or under a pavement: beside a road, where no other road crosses.
        bool covered = false;
        for (size_t r = 0; r < layout_.roads.size() && !covered; ++r) {
          if (Inside(layout_.roads[r].box, mid, 0)) covered = true;
          if (!Inside(layout_.roads[r].box, mid, edge - 0.01f)) continue;
          // Where a second road's margin also covers the cell, the pavement is broken for the
          // crossing, so the ground there must stay. The 1 cm either way keeps rounding at a
          // shared edge from changing the answer.
          bool crossed = false;
          for (size_t o = 0; o < layout_.roads.size(); ++o)
            crossed = crossed || (o != r && Inside(layout_.roads[o].box, mid, edge + 0.01f));
          covered = covered || !crossed;
        }
        if (!covered)
          top.Quad({xs[i], y, zs[k]}, {xs[i], y, zs[k + 1]}, {xs[i + 1], y, zs[k + 1]}, {xs[i + 1], y, zs[k]});
      }
    Show(ground, top.Take("Ground"), Paint("Ground", palette.ground));
  }

  MeshBatch roofs, windows;
  // Objects and layout entries are paired by index, so the house objects must come in the layout's
  // order. The walls list must not be empty, as its size is the divisor that picks the colour.
  for (size_t i = 0; i < houses.size() && i < layout_.houses.size(); ++i) {
    Show(*houses[i], unitBoxOf(*houses[i]), Paint("Walls" + std::to_string(i), palette.walls[i % palette.walls.size()]));
    const Box& b = layout_.houses[i];
    const Vector3 h = b.size * 0.5f;
    // The slab is 0.4 thick with its centre 0.2 above the wall tops, so it rests on them, and it
    // overhangs by 0.3 on each side.
    roofs.Box(b.centre + Vector3(0, h.y + 0.2f, 0), Vector3(b.size.x + 0.6f, 0.4f, b.size.z + 0.6f));
    // Windows on the four sides, a little off the wall.
    constexpr float SIZE = 1.4f, STEP = 3.5f, OUT = 0.05f;
    const float bottom = b.centre.y - h.y;
    for (int side = 0; side < 4; ++side) {
      const bool alongX = side < 2;
      const float sign = (side % 2 == 0) ? 1.0f : -1.0f;
      const float length = alongX ? b.size.x : b.size.z;
      // A 24 m wall gives 23 / 3.5 = 6 windows, centred at -8.75 to 8.75 from its middle. A wall
      // shorter than 4.5 m gets none.
      const int count = static_cast<int>((length - 1) / STEP);
      // Sills start 1.2 above the base, and a row is added while its top stays 0.6 below the wall
      // top. A 12 m house takes sills up to 10 m.
      for (float y = bottom + 1.2f; y + SIZE <= bottom + b.size.y - 0.6f; y += FLOOR_HEIGHT)
        for (int k = 0; k < count; ++k) {
          const float s = -(count - 1) * STEP * 0.5f + k * STEP;
          // ds runs along the wall and dy up from the sill. Subtracting the centre's height
          // cancels the one in b.centre, so y stays a height in the town's frame.
          auto at = [&](float ds, float dy) {
            return alongX ? b.centre + Vector3(s + ds, 0, sign * (h.z + OUT)) + Vector3(0, y + dy - b.centre.y, 0)
                          : b.centre + Vector3(sign * (h.x + OUT), 0, s + ds) + Vector3(0, y + dy - b.centre.y, 0);
          };
          windows.Quad(at(-SIZE / 2, 0), at(-SIZE / 2, SIZE), at(SIZE / 2, SIZE), at(SIZE / 2, 0));
        }
    }
  }
  Shown(app_, town, "Roofs", roofs, palette.roof);
  // Made without Shown, so the object exists and is returned even when the town has no windows.
  td::GameObject* glass = WorldKit(app_).Object("Windows", &town);
  Show(*glass, windows.Take("Windows"), Paint("Windows", Color(0.2f, 0.25f, 0.32f, 1)));
  return glass;
}

// Gathers the street furniture of the whole town into one batch per colour, then makes one object
// from each at the end. It works from the layout and the given light positions, and does not use
// the objects Dress has filled.
void TownLooks::Streets(td::GameObject& town, std::span<const td::Vector3> streetLights) {
  const TownLayout::Palette& palette = layout_.palette;
  MeshBatch lines, kerbs, pavements, trunks, crowns, posts, canopies, pumps, water;
  std::vector<Vector3> trees;
  for (size_t r = 0; r < layout_.roads.size(); ++r) {
    const TownLayout::Road& road = layout_.roads[r];
    const RoadFrame f(road.box);
    const float top = road.box.centre.y + road.box.size.y * 0.5f;
    const float y = top + MARKING_LIFT;
    // Lines between the lanes, dashed; edge lines solid. Neither runs through a crossing.
    for (int lane = 1; lane < road.lanes; ++lane) {
      // With 2 lanes on a 10 m road the one line is at 0; with 4 lanes the lines are at -2.5, 0
      // and 2.5.
      const float t = -f.halfWidth + 2 * f.halfWidth * lane / road.lanes;
      // Dashes of 3 m start 1 m into the stretch and repeat every 6 m. One that would not fit
      // whole is left out.
      for (const auto& [a, b] : OpenStretches(layout_, r, t, 0))
        for (float s = a + 1; s + 3 <= b; s += 6) lines.Strip(f.At(s, t, y), f.At(s + 3, t, y), 0.15f, y);
    }
    for (float sign : {-1.0f, 1.0f}) {
      const float edge = sign * (f.halfWidth - 0.35f);
      for (const auto& [a, b] : OpenStretches(layout_, r, edge, 0))
        lines.Strip(f.At(a, edge, y), f.At(b, edge, y), 0.12f, y);
      // Kerb and pavement beyond the edge, broken where a road crosses.
      const float kerbT = sign * (f.halfWidth + KERB_WIDTH * 0.5f);
      const float paveT = sign * (f.halfWidth + KERB_WIDTH + PAVEMENT_WIDTH * 0.5f);
      // The reach covers kerb and pavement together, so both stop short of the crossing road's own
      // kerb and pavement instead of running through them.
      for (const auto& [a, b] : OpenStretches(layout_, r, kerbT, KERB_WIDTH + PAVEMENT_WIDTH)) {
        const Vector3 mid = f.At((a + b) * 0.5f, kerbT, top + KERB_HEIGHT * 0.5f);
        Vector3 size(KERB_WIDTH, KERB_HEIGHT, KERB_WIDTH);
        // Sets the length on the road's axis alone; the other horizontal axis keeps the kerb's
        // width.
        size[f.along] = b - a;
        kerbs.Box(mid, size);
        Vector3 pave(PAVEMENT_WIDTH, 0.1f, PAVEMENT_WIDTH);
        pave[f.along] = b - a;
        pavements.Box(f.At((a + b) * 0.5f, paveT, top + 0.05f), pave);
        const float treeT = sign * (f.halfWidth + KERB_WIDTH + PAVEMENT_WIDTH + 1.5f);
        // Trees start half a spacing in from the stretch's beginning. They are candidates until
        // `free` has tested them below.
        for (float s = a + TREE_SPACING * 0.5f; s <= b; s += TREE_SPACING) trees.push_back(f.At(s, treeT, top));
      }
    }
  }
  // Tells whether a tree may stand at p: at least 2 m inside the ground's border, and clear of
  // houses, roads with their pavements, water and stations. A tree beside one road can still land
  // on another, hence the test against all roads.
  auto free = [&](Vector3 p) {
    const float edge = layout_.groundSize * 0.5f - 2;
    if (std::fabs(p.x) > edge || std::fabs(p.z) > edge) return false;
    for (const Box& house : layout_.houses)
      if (Inside(house, p, 2)) return false;
    for (const TownLayout::Road& road : layout_.roads)
      if (Inside(road.box, p, KERB_WIDTH + PAVEMENT_WIDTH)) return false;
    for (const Box& w : layout_.water)
      if (Inside(w, p, 1)) return false;
    for (const Vector3& station : layout_.gasStations)
      if ((p - station).Magnitude() < LevelScenes::GAS_STATION_SIZE) return false;
    return true;
  };
  for (const Vector3& p : trees) {
    if (!free(p)) continue;
    // The trunk ends at 2.4, where the lower crown begins; the upper crown starts at 4.6, inside
    // the lower one that ends at 4.8, so no gap shows.
    trunks.Box(p + Vector3(0, 1.2f, 0), Vector3(0.35f, 2.4f, 0.35f));
    crowns.Box(p + Vector3(0, 3.6f, 0), Vector3(2.8f, 2.4f, 2.8f));
    crowns.Box(p + Vector3(0, 5.1f, 0), Vector3(1.6f, 1.0f, 1.6f));
  }
  // A post beside each street light with an arm holding a head just above the bulb.
  for (const Vector3& light : streetLights) {
    // The post stands 1.2 m to the +x side with its foot at height 0. For a bulb at height 5 the
    // post is 5.6 tall, and the head's underside is at 5.35, clear of the bulb.
    const Vector3 foot(light.x + 1.2f, 0, light.z);
    posts.Box(foot + Vector3(0, (light.y + 0.6f) * 0.5f, 0), Vector3(0.18f, light.y + 0.6f, 0.18f));
    posts.Box(Vector3(light.x + 0.6f, light.y + 0.55f, light.z), Vector3(1.3f, 0.12f, 0.12f));
    posts.Box(Vector3(light.x, light.y + 0.45f, light.z), Vector3(0.7f, 0.2f, 0.45f));
  }
  // A canopy on four posts over each station's spot, two pumps under it.
  for (const Vector3& at : layout_.gasStations) {
    const float side = 5;
    canopies.Box(at + Vector3(0, 4.6f, 0), Vector3(2 * side, 0.4f, 2 * side));
    // The posts are 4.4 tall, which is where the canopy's underside lies.
    for (float sx : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) canopies.Box(at + Vector3(sx * (side - 0.4f), 2.2f, sz * (side - 0.4f)), {0.3f, 4.4f, 0.3f});
    for (float sx : {-1.0f, 1.0f}) pumps.Box(at + Vector3(sx * 3.5f, 0.8f, 0), Vector3(0.6f, 1.6f, 0.9f));
  }
  for (const Box& w : layout_.water) {
    const float y = w.centre.y + w.size.y * 0.5f;
    const Vector3 h = w.size * 0.5f;
    water.Quad({w.centre.x - h.x, y, w.centre.z - h.z}, {w.centre.x - h.x, y, w.centre.z + h.z},
               {w.centre.x + h.x, y, w.centre.z + h.z}, {w.centre.x + h.x, y, w.centre.z - h.z});
  }
  // Traffic lights at each corner of a crossing: a post, a dark head, the red, amber and
  // green lamps facing the road that comes in there.
  MeshBatch signalPosts, redLamps, amberLamps, greenLamps;
  for (size_t r = 0; r < layout_.roads.size(); ++r)
    for (size_t o = r + 1; o < layout_.roads.size(); ++o) {
      const Box& a = layout_.roads[r].box;
      const Box& b = layout_.roads[o].box;
      const float x0 = std::max(a.centre.x - a.size.x / 2, b.centre.x - b.size.x / 2);
      const float x1 = std::min(a.centre.x + a.size.x / 2, b.centre.x + b.size.x / 2);
      const float z0 = std::max(a.centre.z - a.size.z / 2, b.centre.z - b.size.z / 2);
      const float z1 = std::min(a.centre.z + a.size.z / 2, b.centre.z + b.size.z / 2);
      // The two boxes overlap in the rectangle x0 to x1 by z0 to z1. Roads that merely touch have
      // no area in common and get no lights.
      if (x0 >= x1 || z0 >= z1) continue;
      const float out = KERB_WIDTH + 0.8f;
      for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
          const Vector3 foot(sx < 0 ? x0 - out : x1 + out, 0, sz < 0 ? z0 - out : z1 + out);
          signalPosts.Box(foot + Vector3(0, SIGNAL_HEIGHT / 2, 0), Vector3(0.16f, SIGNAL_HEIGHT, 0.16f));
          signalPosts.Box(foot + Vector3(0, SIGNAL_HEIGHT + 0.45f, 0), Vector3(0.4f, 1.1f, 0.4f));
          // The lamps on the head's side that faces the crossing along z.
          const Vector3 face = foot + Vector3(0, SIGNAL_HEIGHT, -sz * 0.22f);
          redLamps.Box(face + Vector3(0, 0.8f, 0), Vector3(0.22f, 0.22f, 0.06f));
          amberLamps.Box(face + Vector3(0, 0.45f, 0), Vector3(0.22f, 0.22f, 0.06f));
          greenLamps.Box(face + Vector3(0, 0.1f, 0), Vector3(0.22f, 0.22f, 0.06f));
        }
    }
  Shown(app_, town, "TrafficLightPosts", signalPosts, Color(0.2f, 0.21f, 0.22f, 1));
  Shown(app_, town, "TrafficLightsRed", redLamps, Color(0.35f, 0.05f, 0.05f, 1));
  Shown(app_, town, "TrafficLightsAmber", amberLamps, Color(0.35f, 0.25f, 0.05f, 1));
  // Null when no roads cross. The material was made for this object alone, so the glow does not
  // spread to the other lamps.
  if (td::GameObject* green = Shown(app_, town, "TrafficLightsGreen", greenLamps, Color(0.1f, 0.6f, 0.2f, 1)))
    green->GetComponent<td::MeshRenderer>()->GetSharedMaterial()->SetColor("_EmissionColor", Color(0.1f, 0.7f, 0.25f, 1));
  Shown(app_, town, "RoadMarkings", lines, Color(0.92f, 0.92f, 0.88f, 1));
  Shown(app_, town, "Kerbs", kerbs, Color(0.75f, 0.74f, 0.72f, 1));
  Shown(app_, town, "Pavements", pavements, palette.pavement);
  Shown(app_, town, "TreeTrunks", trunks, Color(0.36f, 0.25f, 0.16f, 1));
  Shown(app_, town, "TreeCrowns", crowns, palette.foliage);
  Shown(app_, town, "LampPosts", posts, Color(0.25f, 0.26f, 0.28f, 1));
  Shown(app_, town, "StationCanopies", canopies, Color(0.85f, 0.2f, 0.15f, 1));
  Shown(app_, town, "StationPumps", pumps, Color(0.9f, 0.9f, 0.9f, 1));
  Shown(app_, town, "WaterSurface", water, Color(0.15f, 0.35f, 0.55f, 1));
}

}  // namespace game
