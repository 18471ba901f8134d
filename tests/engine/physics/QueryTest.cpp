// SPDX-License-Identifier: MIT
// Scene queries: raycasts with masks and triggers, mesh hits with texture coordinates,
// sphere overlaps, and what the queries see between steps.

#include <cmath>
#include <limits>

#include "PhysicsFixture.h"

namespace td::test {
namespace {

// Casts rays and overlaps spheres in small hand-laid scenes and compares who was hit, how far away
// and with which normal against values worked out from the layout. Filters by layer and trigger,
// meshes, refused input, colliders moved between steps and grouped rays each get a scene. For
// boxes the distance is measured to the near face, half a size in front of the centre passed to
// Box, so moving an object means changing the numbers too. Names sorts, so overlap results are
// compared without relying on their order.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> out;
  for (Collider* c : colliders) out.push_back(c->GetName());
  std::sort(out.begin(), out.end());
  return out;
}

// Hands out a fresh, writable mesh on each call, so a test may alter its copy. With withUv false
// the uv list stays empty, which is still a valid mesh.
std::shared_ptr<CollisionMesh> UnitQuad(bool withUv = true) {
  // The square 0..1 in local x and z, facing up; UV = (x, z).
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  // The triangles share the diagonal x = z: index 0 covers the half with x above z, index 1 the
  // other. For 0, 2, 1 the cross product of (1, 0, 1) and (1, 0, 0) is (0, 1, 0), so the face
  // looks up.
  mesh->triangles = {0, 2, 1, 0, 3, 2};
  if (withUv) mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  return mesh;
}

GameObject* MeshObject(Application& app, const std::string& name, std::shared_ptr<const CollisionMesh> mesh) {
  GameObject* go = app.CreateGameObject(name);
  go->AddComponent<MeshCollider>()->SetMesh(std::move(mesh));
  return go;
}

TEST(PhysicsLayers, MaskContainsLayerTakesTheLayerModulo32) {
  // Layer 32 wraps to bit 0 and 33 to bit 1, while -1 lands on bit 31.
  struct Case {
    int mask, layer;
    bool expected;
  } cases[] = {
      {1, 0, true},          {1, 1, false},          {1 << 31, 31, true},   {1 << 31, -1, true},
      {1, 32, true},         {2, 33, true},          {0, 5, false},         {Physics::ALL_LAYERS, 17, true},
      {Physics::DEFAULT_RAYCAST_LAYERS, Physics::IGNORE_RAYCAST_LAYER, false},
      {Physics::DEFAULT_RAYCAST_LAYERS, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Physics::IsMaskContainsLayer(c.mask, c.layer), c.expected) << c.mask << " / " << c.layer;
}

// Unit boxes on one line have their near faces at x = 0.5, 2, 4 and 6, and no two share both layer
// and trigger flag. What a filter let through can therefore be read from the name that comes back
// first.
class RayLineup : public PhysicsTest {
 protected:
  // Along +x from the origin: a box on the ignore-raycast layer, a trigger, a box on
  // layer 8, a box on layer 0.
  void SetUp() override {
    Box("ghost", {1, 0, 0}, Vector3::One(), false, Physics::IGNORE_RAYCAST_LAYER);
    Box("gate", {2.5f, 0, 0}, Vector3::One(), true);
    Box("wall8", {4.5f, 0, 0}, Vector3::One(), false, 8);
    Box("wall0", {6.5f, 0, 0}, Vector3::One(), false, 0);
  }
};

TEST_F(RayLineup, RaycastHonoursMaskTriggersAndDistance) {
  const float inf = Physics::INFINITE_DISTANCE;
  const int notEight = Physics::DEFAULT_RAYCAST_LAYERS & ~(1 << 8);
  using Q = QueryTriggerInteraction;
  // The last two rows put the limit just before and just behind wall8's face at 4.
  struct Case {
    int mask;
    Q triggers;
    float maxDistance;
    const char* expected;  // "" for no hit
    float distance;
  } cases[] = {
      {Physics::DEFAULT_RAYCAST_LAYERS, Q::COLLIDE, inf, "gate", 2},
      {Physics::DEFAULT_RAYCAST_LAYERS, Q::USE_GLOBAL, inf, "gate", 2},
      {Physics::DEFAULT_RAYCAST_LAYERS, Q::IGNORE, inf, "wall8", 4},
      {Physics::ALL_LAYERS, Q::IGNORE, inf, "ghost", 0.5f},
      {notEight, Q::IGNORE, inf, "wall0", 6},
      {0, Q::COLLIDE, inf, "", 0},
      {Physics::DEFAULT_RAYCAST_LAYERS, Q::IGNORE, 3.9f, "", 0},
      {Physics::DEFAULT_RAYCAST_LAYERS, Q::IGNORE, 4.1f, "wall8", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    RaycastHit hit;
    // The direction has length 3 here and 1 in the next call; distance is in world units and must
    // not shrink with it.
    bool got = Physics::Raycast({0, 0, 0}, {3, 0, 0}, hit, c.maxDistance, c.mask, c.triggers);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.triggers), got);
    ASSERT_EQ(got, *c.expected != 0);
    if (!got) continue;
    EXPECT_EQ(hit.collider->GetName(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_TRUE(Approximately(hit.point, {c.distance, 0, 0}, 1e-3f));
    EXPECT_TRUE(Approximately(hit.normal, Vector3::Left(), 1e-3f));
    EXPECT_EQ(hit.transform, hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.triangleIndex, -1);
  }
  // Stands after the loop, whose USE_GLOBAL row needs triggers still on. The raycast without a
  // filter argument now passes the gate.
  Physics::SetQueriesHitTriggers(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->GetName(), "wall8");
}

TEST_F(RayLineup, RaycastAllGivesEveryColliderOnceNearestFirst) {
  auto hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, Physics::INFINITE_DISTANCE, Physics::ALL_LAYERS,
                                  QueryTriggerInteraction::COLLIDE);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.collider->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"ghost", "gate", "wall8", "wall0"}));
  EXPECT_NEAR(hits[2].distance, 4.f, 1e-3f);
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {-1, 0, 0}).empty());
  // A mesh crossed twice is still one hit, its nearest.
  auto sandwich = std::make_shared<CollisionMesh>(*UnitQuad());
  // Adds a second sheet one unit above the first, as vertices 4 to 7; the index triples are those
  // of the quad plus 4. From y = 5 the upper sheet is 4 away and the lower one 5.
  for (int i = 0; i < 4; ++i) sandwich->vertices.push_back(sandwich->vertices[static_cast<size_t>(i)] + Vector3(0, 1, 0));
  for (int i : {4, 6, 5, 4, 7, 6}) sandwich->triangles.push_back(i);
  sandwich->uv.insert(sandwich->uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  MeshObject(app, "sandwich", sandwich)->transform()->SetPosition({20, 0, 0});
  hits = Physics::RaycastAll({20.5f, 5, 0.5f}, Vector3::Down());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 4.f, 1e-3f);
}

TEST_F(PhysicsTest, RaycastMeetsEachShapeAtItsScaledSurface) {
  GameObject* box = Box("box", {0, 0, 0}, {2, 2, 2});
  box->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
  GameObject* ball = app.CreateGameObject("ball");
  ball->transform()->SetPosition({10, 0, 0});
  ball->transform()->SetLocalScale({1, 3, 2});  // radius 0.5 x largest axis = 1.5
  ball->AddComponent<SphereCollider>()->SetCenter({0, 0, 0.5f});  // centre at z = 1 once scaled
  GameObject* pill = app.CreateGameObject("pill");
  pill->transform()->SetPosition({20, 0, 0});
  auto* capsule = pill->AddComponent<CapsuleCollider>();
  // The height of 4 takes in the round caps, so the pill ends at x = 18 and 22, and the ray from
  // 25 travels 3.
  capsule->SetDirection(CapsuleCollider::X_AXIS);
  capsule->SetHeight(4);
  capsule->SetRadius(0.5f);
  GameObject* car = app.CreateGameObject("car");  // a sphere part on a body
  car->transform()->SetPosition({30, 0, 0});
  Body(car, true);
  car->AddComponent<SphereCollider>()->SetRadius(1);

  // Half the width, 1, times sqrt(2) is the turned box's reach. At z = 0.3 its side is met at x =
  // -(1.414 - 0.3), so from -5 the distance is about 3.886.
  const float diagonal = std::sqrt(2.f);
  // The ball's top is at 1.5, 3.5 below the first ray's start; along z it begins at 1 - 1.5 =
  // -0.5, which is 4.5 from -5.
  struct Case {
    const char* name;
    Vector3 origin, direction;
    float distance;
    Vector3 normal;
  } cases[] = {
      // Seen from above the turned box is a diamond |x| + |z| <= sqrt(2).
      {"box", {-5, 0, 0.3f}, {1, 0, 0}, 5 - diagonal + 0.3f, Vector3(-1, 0, 1).Normalized()},
      {"box", {0, 5, 0}, {0, -1, 0}, 4, {0, 1, 0}},
      {"ball", {10, 5, 1}, {0, -1, 0}, 3.5f, {0, 1, 0}},
      {"ball", {10, 0, -5}, {0, 0, 1}, 4.5f, {0, 0, -1}},
      {"pill", {20, 5, 0}, {0, -1, 0}, 4.5f, {0, 1, 0}},
      {"pill", {25, 0, 0}, {-1, 0, 0}, 3, {1, 0, 0}},
      {"car", {30, 0, 5}, {0, 0, -1}, 4, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " from " + c.origin.ToString());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 50));
    EXPECT_EQ(hit.collider->GetName(), c.name);
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    EXPECT_TRUE(Approximately(hit.normal, c.normal, 2e-3f));
    EXPECT_TRUE(Approximately(hit.point, c.origin + c.direction * c.distance, 2e-3f));
  }
  // From inside a shape, that shape is not hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 3));
  EXPECT_FALSE(Physics::Raycast({10, 0, 1}, {0, 1, 0}, 3));
}

TEST_F(PhysicsTest, RaycastOnAMeshGivesTriangleAndTextureCoordinate) {
  GameObject* road = MeshObject(app, "road", UnitQuad());
  road->transform()->SetPosition({10, 2, -3});
  road->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
  // Scales differ in x and z, so a texture coordinate taken from world distances instead of the
  // local point would come out wrong.
  road->transform()->SetLocalScale({4, 1, 2});
  // v above u picks triangle 1, as at (0.25, 0.75); u above v picks triangle 0. No point lies on
  // the diagonal, where either could answer.
  struct Case {
    Vector2 uv;  // the local point (u, 0, v)
    int triangle;
  } cases[] = {{{0.25f, 0.75f}, 1}, {{0.75f, 0.25f}, 0}, {{0.5f, 0.9f}, 1}, {{0.05f, 0.01f}, 0}};
  for (const Case& c : cases) {
    // Runs the local point through scale, turn and position; the ray then starts 5 above it, so
    // the hit must return the same u and v.
    Vector3 target = road->transform()->TransformPoint({c.uv.x, 0, c.uv.y});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(target + Vector3(0, 5, 0), Vector3::Down(), hit));
    EXPECT_EQ(hit.collider, road->GetComponent<MeshCollider>());
    EXPECT_EQ(hit.triangleIndex, c.triangle);
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-3f);
    const Vector3& b = hit.barycentricCoordinate;
    EXPECT_NEAR(b.x + b.y + b.z, 1.f, 1e-4f);
    EXPECT_TRUE(Approximately(hit.normal, Vector3::Up(), 1e-3f));
    EXPECT_NEAR(hit.distance, 5.f, 1e-3f);
  }
  // From below, the normal faces the ray.
  RaycastHit below;
  ASSERT_TRUE(Physics::Raycast(road->transform()->TransformPoint({0.5f, -1, 0.5f}), Vector3::Up(), below));
  EXPECT_TRUE(Approximately(below.normal, Vector3::Down(), 1e-3f));
}

TEST_F(PhysicsTest, MeshWithoutUvOrWithBadDataIsHandled) {
  MeshObject(app, "plain", UnitQuad(false));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.5f, 1, 0.5f}, Vector3::Down(), hit));
  EXPECT_GE(hit.triangleIndex, 0);
  EXPECT_EQ(hit.textureCoord, Vector2(0, 0));

  // Each entry breaks one rule of a valid mesh: an index past the four vertices, five indices,
  // three UVs for four vertices, an infinite coordinate, an empty list. problem is the text the
  // log has to hold.
  struct Bad {
    const char* problem;
    std::function<void(CollisionMesh&)> spoil;
  } bads[] = {
      {"index 9", [](CollisionMesh& m) { m.triangles[4] = 9; }},
      {"not a multiple of three", [](CollisionMesh& m) { m.triangles.pop_back(); }},
      {"UVs for", [](CollisionMesh& m) { m.uv.pop_back(); }},
      {"not finite", [](CollisionMesh& m) { m.vertices[2].y = std::numeric_limits<float>::infinity(); }},
      {"no triangles", [](CollisionMesh& m) { m.triangles.clear(); }},
  };
  for (const Bad& bad : bads) {
    auto mesh = UnitQuad();
    bad.spoil(*mesh);
    GameObject* go = MeshObject(app, "bad", mesh);
    go->transform()->SetPosition({30, 0, 0});
    // The complaint is looked for before a Step, so it has to come when the mesh is set. The
    // object stays in the scene but offers nothing to hit.
    EXPECT_TRUE(app.GetLog().Contains(bad.problem)) << bad.problem;
    EXPECT_FALSE(Physics::Raycast({30.5f, 1, 0.5f}, Vector3::Down())) << bad.problem;
    Step();
    Destroy(go);
    Step();
  }
  // A mesh cannot be a trigger: it stays solid.
  GameObject* solid = MeshObject(app, "solid", UnitQuad());
  solid->transform()->SetPosition({40, 0, 0});
  solid->GetComponent<MeshCollider>()->SetIsTrigger(true);
  // Triggers are ignored here, so a hit shows the collider is still solid.
  EXPECT_TRUE(Physics::Raycast({40.5f, 1, 0.5f}, Vector3::Down(), 10, Physics::DEFAULT_RAYCAST_LAYERS,
                               QueryTriggerInteraction::IGNORE));
  EXPECT_TRUE(app.GetLog().Contains("cannot be a trigger"));
}

TEST_F(PhysicsTest, QueriesRefuseOutsideInput) {
  // The block spans 5 each way, so a well-formed ray from y = 20 straight down would hit after 15.
  // What makes the rows miss is the one bad value in each.
  Box("block", {0, 0, 0}, {10, 10, 10});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vector3 origin, direction;
    float distance;
  } cases[] = {
      {{0, 20, 0}, {0, 0, 0}, 100},  {{nan, 20, 0}, {0, -1, 0}, 100}, {{0, inf, 0}, {0, -1, 0}, 100},
      {{0, 20, 0}, {0, nan, 0}, 100}, {{0, 20, 0}, {0, -1, 0}, -1},    {{0, 20, 0}, {0, -1, 0}, nan},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, hit, c.distance));
    EXPECT_TRUE(Physics::RaycastAll(c.origin, c.direction, c.distance).empty());
  }
  EXPECT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, inf)) << "an infinite ray is cut, not refused";
  EXPECT_TRUE(Physics::OverlapSphere({nan, 0, 0}, 1).empty());
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, inf).empty());
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0)), std::vector<std::string>{"block"});
}

TEST_F(PhysicsTest, QueriesSeeNewCollidersAndBodiesMovedByCode) {
  // New this frame, no step yet.
  GameObject* crate = Box("crate", {0, 0, 0});
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::Down()));

  Rigidbody* rb = Body(crate, true);
  crate->transform()->SetPosition({5, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 5, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::Down()));

  // A part moved on its body.
  GameObject* wing = Box("wing", {5, 0, 2}, Vector3::One(), false, 0, crate->transform());
  ASSERT_TRUE(Physics::Raycast({5, 5, 2}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->GetName(), "wing");
  // Box placed the wing in world space at z = 2. A local offset of -2 from the crate puts it at
  // (5, 0, -2), so the old spot is empty.
  wing->transform()->SetLocalPosition({0, 0, -2});
  EXPECT_FALSE(Physics::Raycast({5, 5, 2}, Vector3::Down()));
  EXPECT_TRUE(Physics::Raycast({5, 5, -2}, Vector3::Down()));

  // A static collider moved by code: seen after SyncTransforms (or the next step).
  GameObject* sign = Box("sign", {-5, 0, 0});
  EXPECT_TRUE(Physics::Raycast({-5, 5, 0}, Vector3::Down()));
  sign->transform()->SetPosition({-5, 0, 10});
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::Raycast({-5, 5, 10}, Vector3::Down()));
  EXPECT_FALSE(Physics::Raycast({-5, 5, 0}, Vector3::Down()));
  sign->transform()->SetLocalScale({4, 1, 1});
  // Four wide, the sign reaches from -7 to -3, so x = -6.5 now meets it; at its old width it ended
  // at -5.5. Step picks up the change as SyncTransforms did the move.
  Step();
  EXPECT_TRUE(Physics::Raycast({-6.5f, 5, 10}, Vector3::Down())) << "rescaled";
}

TEST_F(PhysicsTest, QueriesFilterEachPartOfARigidbody) {
  // The car has no collider of its own. Its three parts belong to one body but keep their own
  // layer and trigger flag, and a filter has to judge them one by one.
  GameObject* car = app.CreateGameObject("car");
  Rigidbody* rb = Body(car, false, false);
  Box("bonnet", {2, 0, 0}, Vector3::One(), false, 8, car->transform());
  Box("boot", {-2, 0, 0}, Vector3::One(), false, 0, car->transform());
  Box("sensor", {0, 0, 0}, {3, 3, 3}, true, 0, car->transform());
  Box("lamp", {6, 0, 0});
  Box("zone", {-6, 0, 0}, Vector3::One(), true);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 0, 0}, Vector3::Left(), hit, 100, Physics::DEFAULT_RAYCAST_LAYERS,
                               QueryTriggerInteraction::IGNORE));
  EXPECT_EQ(hit.collider->GetName(), "lamp");
  // Starts at 4, past the lamp. The mask drops the bonnet and IGNORE the sensor, so the ray goes
  // on to the far part of the same body.
  ASSERT_TRUE(Physics::Raycast({4, 0, 0}, Vector3::Left(), hit, 100, ~(1 << 8), QueryTriggerInteraction::IGNORE));
  EXPECT_EQ(hit.collider->GetName(), "boot");
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, car->transform());

  using Q = QueryTriggerInteraction;
  // Radius 2.5 reaches the near faces of bonnet and boot at 1.5 but not the lamp or zone, which
  // begin at 5.5.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.5f, Physics::ALL_LAYERS, Q::COLLIDE)),
            (std::vector<std::string>{"bonnet", "boot", "sensor"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.5f, Physics::ALL_LAYERS, Q::IGNORE)),
            (std::vector<std::string>{"bonnet", "boot"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.5f, 1, Q::IGNORE)), (std::vector<std::string>{"boot"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({-6, 0, 0}, 0.1f)), (std::vector<std::string>{"zone"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 20, 0}, 1).empty());
}

TEST_F(PhysicsTest, RayGroupGivesEachRayTheHitOfARaycastAndSkipsTheIgnoredBody) {
  Box("floor", {0, -0.5f, 0}, {100, 1, 100});
  Box("zone", {0, 1, 0}, {100, 0.5f, 100}, true);
  GameObject* road = MeshObject(app, "road", UnitQuad());
  road->transform()->SetPosition({10, 0.5f, 0});
  GameObject* pill = app.CreateGameObject("pill");
  pill->transform()->SetPosition({-10, 1, 0});
  pill->AddComponent<CapsuleCollider>()->SetRadius(0.5f);
  GameObject* car = app.CreateGameObject("car");
  car->transform()->SetPosition({0, 2, 0});
  Rigidbody* own = Body(car, false, false);
  Box("chassis", {0, 2, 0}, {2, 1, 4}, false, 0, car->transform());
  GameObject* other = app.CreateGameObject("other");
  other->transform()->SetPosition({0, 2, 10});
  Body(other, false, false);
  Box("bumper", {0, 2, 10}, {2, 1, 1}, false, 0, other->transform());

  const Vector3 down = Vector3::Down();
  auto ray = [](Vector3 origin, Vector3 direction, float length) {
    return RayQuery{origin, direction, length, false, {}};
  };
  // Order matters, as expected below is matched by index. The road lies at 0.5, above the floor,
  // and the bumper's near face at z = 9.5, 4.5 from that ray's start.
  std::vector<RayQuery> rays = {
      ray({0, 5, 0}, down, 10),        // through the ignored chassis to the floor
      ray({10.5f, 3, 0.5f}, down, 10),  // the road mesh
      ray({-10, 5, 0}, down, 10),      // the capsule
      ray({0, 2, 5}, {0, 0, 1}, 20),   // along to the other car's bumper
      ray({50, 5, 50}, down, 1),       // too short
      ray({0, 5, 0}, Vector3::Zero(), 10),  // no direction: no hit
  };
  const char* expected[] = {"floor", "road", "pill", "bumper", nullptr, nullptr};
  PhysicsWorld& world = app.GetService<PhysicsWorld>();
  // The return value is the number of rays that hit, four of six. own hides the chassis from the
  // first ray.
  EXPECT_EQ(world.RaycastEach(rays, Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::IGNORE, own), 4);
  for (size_t i = 0; i < rays.size(); ++i) {
    SCOPED_TRACE("ray " + std::to_string(i));
    ASSERT_EQ(rays[i].hit, expected[i] != nullptr);
    if (!expected[i]) continue;
    EXPECT_EQ(rays[i].result.collider->GetName(), expected[i]);
    if (i == 0) continue;  // a plain raycast sees the chassis
    // The same ray cast alone must agree in collider, distance, normal and triangle, so the group
    // call cannot drift from Raycast.
    RaycastHit single;
    ASSERT_TRUE(Physics::Raycast(rays[i].origin, rays[i].direction, single, rays[i].maxDistance,
                                 Physics::DEFAULT_RAYCAST_LAYERS, QueryTriggerInteraction::IGNORE));
    EXPECT_EQ(single.collider, rays[i].result.collider);
    EXPECT_NEAR(single.distance, rays[i].result.distance, 1e-4f);
    EXPECT_TRUE(Approximately(single.normal, rays[i].result.normal, 1e-4f));
    EXPECT_EQ(single.triangleIndex, rays[i].result.triangleIndex);
  }
  EXPECT_GE(rays[1].result.triangleIndex, 0);
  // Without an ignored body the first ray stops on the chassis; with triggers, on the zone.
  EXPECT_EQ(world.RaycastEach(std::span<RayQuery>(rays.data(), 1), Physics::DEFAULT_RAYCAST_LAYERS,
                              QueryTriggerInteraction::IGNORE),
            1);
  EXPECT_EQ(rays[0].result.collider->GetName(), "chassis");
  world.RaycastEach(std::span<RayQuery>(rays.data(), 1), Physics::DEFAULT_RAYCAST_LAYERS,
                    QueryTriggerInteraction::COLLIDE, own);
  EXPECT_EQ(rays[0].result.collider->GetName(), "zone");
}

}  // namespace
}  // namespace td::test
