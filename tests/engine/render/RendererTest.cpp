// SPDX-License-Identifier: MIT
// Renderers' shared and instance materials, meshes and their bounds.

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "tests/support/MathMatchers.h"

namespace td {
namespace {

using test::Near;

struct TwoCars {
  Application app;
  std::shared_ptr<Material> paint = std::make_shared<Material>(std::make_shared<Shader>("ColorMask/Standard"), "Paint");
  std::shared_ptr<Material> glass = std::make_shared<Material>(nullptr, "Glass");
  MeshRenderer* body = app.CreateGameObject("Body")->AddComponent<MeshRenderer>();
  MeshRenderer* other = app.CreateGameObject("OtherBody")->AddComponent<MeshRenderer>();

  TwoCars() {
    paint->SetColor("_MaskColor", Color::Green());
    body->SetSharedMaterials({paint, glass, nullptr});
    other->SetSharedMaterials({paint});
  }
};

TEST(RendererMaterials, ReadingOwnMaterialsInstancesEachSlotOnceAndLeavesTheOriginals) {
  TwoCars f;
  std::vector<std::shared_ptr<Material>> own = f.body->GetMaterials();
  ASSERT_EQ(own.size(), 3u);
  EXPECT_NE(own[0], f.paint);
  EXPECT_NE(own[1], f.glass);
  EXPECT_EQ(own[2], nullptr);  // an empty slot stays empty
  EXPECT_EQ(own[0]->name, "Paint (Instance)");
  EXPECT_EQ(own[0]->GetShader(), f.paint->GetShader());
  EXPECT_EQ(own[0]->GetColor("_MaskColor"), Color::Green());  // a copy of the values
  EXPECT_TRUE(f.body->IsInstanceAt(0));

  // Once: later reads, whole-list or by slot, give the same instances.
  EXPECT_EQ(f.body->GetMaterials(), own);
  EXPECT_EQ(f.body->GetMaterial(), own[0]);
  EXPECT_EQ(f.body->GetMaterialAt(1), own[1]);
  EXPECT_EQ(own[0]->name, "Paint (Instance)");

  // The instance's changes stay on this renderer; the original and its other users keep theirs.
  own[0]->SetColor("_MaskColor", Color::Red());
  EXPECT_EQ(f.paint->GetColor("_MaskColor"), Color::Green());
  EXPECT_EQ(f.other->GetSharedMaterial(), f.paint);
  EXPECT_EQ(f.paint->name, "Paint");
  // The body draws its instance: its shared read gives what it draws.
  EXPECT_EQ(f.body->GetSharedMaterialAt(0), own[0]);

  // A change to the shared original shows on every renderer still using it.
  f.paint->SetMainColor(Color::Blue());
  EXPECT_EQ(f.other->GetSharedMaterial()->GetMainColor(), Color::Blue());
}

TEST(RendererMaterials, SlotInstancingIsPerSlotAndSettingMakesASlotSharedAgain) {
  TwoCars f;
  std::shared_ptr<Material> ownGlass = f.body->GetMaterialAt(1);
  EXPECT_FALSE(f.body->IsInstanceAt(0));  // only the slot read
  EXPECT_EQ(f.body->GetSharedMaterialAt(0), f.paint);
  EXPECT_TRUE(f.body->IsInstanceAt(1));

  // Setting a material (either setter) puts a shared material in the slot; the next own
  // read copies it, it does not hand out the given object.
  EXPECT_TRUE(f.body->SetSharedMaterialAt(1, f.glass));
  EXPECT_FALSE(f.body->IsInstanceAt(1));
  std::shared_ptr<Material> again = f.body->GetMaterialAt(1);
  EXPECT_NE(again, f.glass);
  EXPECT_NE(again, ownGlass);
  f.body->SetMaterial(f.glass);
  EXPECT_NE(f.body->GetMaterial(), f.glass);

  // Indexes outside the slots.
  EXPECT_EQ(f.body->GetMaterialAt(3), nullptr);
  EXPECT_EQ(f.body->GetMaterialAt(-1), nullptr);
  EXPECT_EQ(f.body->GetSharedMaterialAt(7), nullptr);
  EXPECT_FALSE(f.body->SetSharedMaterialAt(3, f.paint));
  EXPECT_EQ(f.body->GetMaterialCount(), 3);

  // A renderer without materials gets its first slot from the single setter.
  MeshRenderer* bare = f.app.CreateGameObject("Bare")->AddComponent<MeshRenderer>();
  EXPECT_EQ(bare->GetMaterial(), nullptr);
  bare->SetSharedMaterial(f.glass);
  EXPECT_EQ(bare->GetMaterialCount(), 1);
  EXPECT_EQ(bare->GetSharedMaterial(), f.glass);
}

TEST(Mesh, SettersKeepTheArraysConsistent) {
  Mesh mesh;
  ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}));
  struct Case {
    std::vector<int> triangles;
    bool accepted;
  };
  for (const Case& c : {Case{{0, 1, 2, 2, 1, 3}, true}, Case{{}, true}, Case{{0, 1}, false},
                        Case{{0, 1, 4}, false}, Case{{0, -1, 2}, false}}) {
    std::vector<int> before = mesh.Triangles();
    EXPECT_EQ(mesh.SetTriangles(c.triangles), c.accepted) << c.triangles.size();
    EXPECT_EQ(mesh.Triangles(), c.accepted ? c.triangles : before);
  }
  ASSERT_TRUE(mesh.SetTriangles({0, 1, 2, 2, 1, 3}));
  EXPECT_FALSE(mesh.SetUv({{0, 0}}));  // one per vertex or none
  ASSERT_TRUE(mesh.SetUv({{0, 0}, {0, 1}, {1, 0}, {1, 1}}));

  // Fewer vertices than the triangles use: refused, the mesh unchanged.
  EXPECT_FALSE(mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}));
  EXPECT_EQ(mesh.VertexCount(), 4);
  // Same count: uv kept. Another count: uv no longer belong to the vertices.
  ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}}));
  EXPECT_EQ(mesh.Uv().size(), 4u);
  ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}, {5, 5, 5}}));
  EXPECT_TRUE(mesh.Uv().empty());
  EXPECT_TRUE(Near(mesh.GetBounds().Min(), {0, 0, 0}, 0)) << "min";
  EXPECT_TRUE(Near(mesh.GetBounds().Max(), {5, 5, 5}, 0)) << "max";
}

TEST(Mesh, NormalsFaceTheViewerOfClockwiseTriangles) {
  // A quad in the z = 0 plane, clockwise seen from -z.
  Mesh mesh;
  ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {9, 9, 9}}));
  ASSERT_TRUE(mesh.SetTriangles({0, 1, 2, 2, 1, 3}));
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.Normals().size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(mesh.Normals()[i], {0, 0, -1}, 1e-6f)) << "quad vertex";
  EXPECT_TRUE(Near(mesh.Normals()[4], {0, 0, 0}, 0)) << "vertex on no triangle";
}

TEST(MeshRenderer, BoundsFollowTheTransformAndTheFilterCopiesOnce) {
  Application app;
  GameObject* go = app.CreateGameObject("Box");
  auto cube = std::make_shared<Mesh>();
  ASSERT_TRUE(cube->SetVertices({{-1, -1, -1}, {1, 2, 3}}));
  MeshFilter* filter = go->AddComponent<MeshFilter>();
  filter->SetSharedMesh(cube);
  auto* renderer = go->AddComponent<MeshRenderer>();

  go->transform()->SetPosition({10, 0, 0});
  go->transform()->SetLocalScale({2, 2, 2});
  go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // local +z turns to +x
  Bounds world = renderer->GetBounds();
  // Scaled local box -2..2, -2..4, -2..6; local z runs along world x, local x along -z.
  EXPECT_TRUE(Near(world.Min(), {8, -2, -2}, 1e-4f)) << "min";
  EXPECT_TRUE(Near(world.Max(), {16, 4, 2}, 1e-4f)) << "max";

  std::shared_ptr<Mesh> own = filter->GetMesh();
  EXPECT_NE(own, cube);
  EXPECT_EQ(filter->GetMesh(), own);
  EXPECT_EQ(filter->GetSharedMesh(), own);
  own->Clear();
  EXPECT_EQ(cube->VertexCount(), 2);

  // Without a mesh: a point box at the object.
  filter->SetSharedMesh(nullptr);
  EXPECT_EQ(filter->GetMesh(), nullptr);
  EXPECT_TRUE(Near(renderer->GetBounds().center, {10, 0, 0}, 1e-5f)) << "centre";
  EXPECT_TRUE(Near(renderer->GetBounds().Size(), {0, 0, 0}, 0)) << "size";
}

}  // namespace
}  // namespace td
