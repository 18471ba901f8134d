// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Application.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "platform/uvpaint/PaintTexture.h"
#include "platform/uvpaint/UvPainter.h"

namespace td::uvpaint {
namespace {

// Paints stamps onto meshes and checks the resulting texture texel by texel. Target builds an
// object whose material holds a plain source texture; UvPainter projects a stamp from a pose onto
// the mesh, and the material then holds a render texture with the result, which Texel and
// ExpectRect read back through the material. Restore takes the same pose and stamp to bring back
// the source's texels, so the source has to stay unwritten. Stamp settings are given in the order
// size, colour, angle, alpha.
constexpr const char* DECAL = "_DecalTex";
// The quad is 2 units wide, so one unit is 32 texels, and position p on either axis falls at texel
// (p + 1) x 32.
constexpr int SIZE = 64;
const Color32 WHITE{255, 255, 255, 255};
const Color32 RED{255, 0, 0, 255};
const Color RED_PAINT{1, 0, 0, 1};

struct Face {
  std::vector<Vector3> corners;  // bottom-left, top-left, top-right, bottom-right seen from outside
  Vector2 uvMin, uvMax;
};

// Faces share no vertices, so neighbours can have unrelated texture coordinates. No normals are
// passed on: the order of the corners is what tells front from back, so a face listed the other
// way round would face away.
std::shared_ptr<Mesh> MeshOf(const std::vector<Face>& faces) {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<int> triangles;
  for (const Face& f : faces) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), f.corners.begin(), f.corners.end());
    // Same order as the corners: the first corner gets uvMin, the third uvMax.
    uv.insert(uv.end(), {{f.uvMin.x, f.uvMin.y}, {f.uvMin.x, f.uvMax.y}, {f.uvMax.x, f.uvMax.y}, {f.uvMax.x, f.uvMin.y}});
    // Two triangles that share the diagonal from corner 0 to corner 2; the second face, with base
    // 4, gives 4 5 6 and 4 6 7.
    for (int k : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + k);
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetUv(uv);
  mesh->SetTriangles(triangles);
  return mesh;
}

// A 2 x 2 quad in the z = 0 plane facing -z, its texture coordinates 0..1 over it.
std::shared_ptr<Mesh> Quad() { return MeshOf({{{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}, {0, 0}, {1, 1}}}); }

// A 2 x 2 x 2 cube at the origin; each face has its own cell of a 3 x 2 atlas.
std::shared_ptr<Mesh> Cube() {
  std::vector<Face> faces;
  const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (int i = 0; i < 6; ++i) {
    const Vector3 n = normals[i];
    // The top and bottom faces need another up vector: with y as up it would be parallel to the
    // normal and the cross product below would be zero.
    const Vector3 up = std::fabs(n.y) > 0 ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // Right as seen by someone looking at the face from outside, along -n. For the front face, n =
    // (0, 0, -1), it is (1, 0, 0), which gives the same corner order as Quad.
    const Vector3 right = Vector3::Cross(up, n * -1.0f);
    // Column i % 3 and row i / 3, the latter an integer division: face 4 gets the cell starting at
    // (1/3, 1/2).
    const Vector2 cell(static_cast<float>(i % 3) / 3, static_cast<float>(i / 3) / 2);
    faces.push_back({{n - right - up, n - right + up, n + right + up, n + right - up},
                     cell,
                     {cell.x + 1.0f / 3, cell.y + 0.5f}});
  }
  return MeshOf(faces);
}

class UvPainterTest : public ::testing::Test {
 protected:
  // A target with the mesh and a material whose decal texture is `base`.
  GameObject* Target(std::shared_ptr<Mesh> mesh, Color32 base = WHITE) {
    GameObject* go = app.CreateGameObject("body");
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto material = std::make_shared<Material>(nullptr, "paint");
    // Replaced on each call, so `original` is the source texture of the latest target only.
    original = std::make_shared<Texture2D>(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
      for (int x = 0; x < SIZE; ++x) original->SetPixel32(x, y, base);
    material->SetTexture(DECAL, original);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    painter.SetTextureProperty(DECAL);
    return go;
  }

  static std::shared_ptr<Texture2D> Stamp(Color32 left, Color32 right, int size = 4) {
    auto t = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) t->SetPixel32(x, y, x < size / 2 ? left : right);
    return t;
  }

  std::shared_ptr<Texture> Painted(GameObject* go) {
    return go->GetComponent<Renderer>()->GetSharedMaterial()->GetTexture(DECAL);
  }
  Color32 Texel(GameObject* go, int x, int y) {
    // The cast gives null while the material still holds its plain source texture, so this may
    // only be called after a Paint that was not refused.
    return std::dynamic_pointer_cast<RenderTexture>(Painted(go))->GetPixel32(x, y);
  }
  // Every texel equals `inside` within [x0, x1] x [y0, y1] and `outside` elsewhere.
  void ExpectRect(GameObject* go, int x0, int x1, int y0, int y1, Color32 inside, Color32 outside = WHITE) {
    // Only the first three wrong texels are printed, as a misplaced stamp could otherwise report
    // up to 4096; the final check gives the full number.
    int wrong = 0;
    for (int y = 0; y < SIZE; ++y)
      for (int x = 0; x < SIZE; ++x) {
        const bool in = x >= x0 && x <= x1 && y >= y0 && y <= y1;
        const Color32 want = in ? inside : outside;
        const Color32 got = Texel(go, x, y);
        if (got.r != want.r || got.g != want.g || got.b != want.b || got.a != want.a) {
          if (++wrong <= 3) ADD_FAILURE() << "texel (" << x << ", " << y << ") is " << got.ToString();
        }
      }
    EXPECT_EQ(wrong, 0);
  }

  Application app;
  UvPainter painter;
  std::shared_ptr<Texture2D> original;
  // Looks along +z, so from a negative z it meets the front of the quad, which faces -z.
  const Quaternion facingPlusZ = Quaternion::Identity();
};

TEST_F(UvPainterTest, StampPositionAndSizeLandOnTheTexelsUnderIt) {
  struct Case {
    Vector3 position;
    float size;
    int x0, x1, y0, y1;  // texels expected red
  } cases[] = {
      {{0, 0, -5}, 1, 16, 47, 16, 47},        // the quad is 2 wide over 64 texels
      {{0.5f, 0.5f, -5}, 0.5f, 40, 55, 40, 55},
      {{-0.75f, 0, -1}, 0.5f, 0, 15, 24, 39},
      {{0, 0, -5}, -1, 16, 47, 16, 47},       // mirrored: the same square
      {{0, 0, -5}, 8, 0, 63, 0, 63},          // larger than the quad: all of it
  };
  // Example: size 0.5 at x = 0.5 spans 0.25 to 0.75, that is 40 to 56 in texels, so the texels
  // with their centres inside are 40 to 55. At x = -0.75 the span starts exactly at the quad's
  // edge, giving 0 to 15.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.position.x << ", " << c.position.y << " size " << c.size);
    GameObject* go = Target(Quad());
    auto stamp = Stamp(WHITE, WHITE);
    StampResult r = painter.Paint(*go, c.position, facingPlusZ, stamp.get(), {c.size, RED_PAINT, 0, 1});
    ASSERT_TRUE(r) << StampOutcomeName(r.outcome);
    // The count covers only texels on the mesh: the stamp of size 8 reports 64 x 64 = 4096, not
    // its own larger area.
    EXPECT_EQ(r.texels, (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1));
    ExpectRect(go, c.x0, c.x1, c.y0, c.y1, RED);
  }
}

TEST_F(UvPainterTest, AngleAndMirrorTurnTheStampImage) {
  const Color32 clear{255, 255, 255, 0};
  struct Case {
    float size, angle;
    int x0, x1;  // the opaque half of the stamp lands here
  } cases[] = {{1, 0, 16, 31}, {-1, 0, 32, 47}, {1, 180, 32, 47}, {-1, 180, 16, 31}};
  // Only the left half of the stamp is opaque. A negative size swaps left and right, and so does
  // half a turn, so either one moves the red to 32..47 and both together bring it back to 16..31.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "size " << c.size << " angle " << c.angle);
    GameObject* go = Target(Quad());
    auto stamp = Stamp(WHITE, clear);
    ASSERT_TRUE(painter.Paint(*go, {0, 0, -5}, facingPlusZ, stamp.get(), {c.size, RED_PAINT, c.angle, 1}));
    ExpectRect(go, c.x0, c.x1, 16, 47, RED);
  }
}

TEST_F(UvPainterTest, OnlyFacesTurnedTowardsTheStampArePainted) {
  // At size 4 the stamp spans the whole cube, and the back face lies in its path too; it stays
  // unpainted because it is turned away, as do the side faces, which are edge on.
  GameObject* go = Target(Cube());
  auto stamp = Stamp(WHITE, WHITE);
  // From the front, over the whole cube: the front face's cell (first of the atlas) only.
  ASSERT_TRUE(painter.Paint(*go, {0, 0, -5}, facingPlusZ, stamp.get(), {4, RED_PAINT, 0, 1}));
  // Cell 0 covers u 0..1/3, v 0..1/2: texels x 0..20 (centres below 64/3), y 0..31.
  ExpectRect(go, 0, 20, 0, 31, RED);
}

TEST_F(UvPainterTest, AStampThatMissesChangesNothing) {
  struct Case {
    const char* what;
    Vector3 position;
    Quaternion rotation;
  } cases[] = {
      {"beside the mesh", {5, 0, -5}, Quaternion::Identity()},
      {"the mesh behind the stamp", {0, 0, 5}, Quaternion::Identity()},
      {"the back of the quad", {0, 0, 5}, Quaternion::LookRotation({0, 0, -1})},
      {"edge on", {-5, 0, 0}, Quaternion::LookRotation({1, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = Target(Quad());
    auto stamp = Stamp(WHITE, WHITE);
    StampResult r = painter.Paint(*go, c.position, c.rotation, stamp.get(), {1, RED_PAINT, 0, 1});
    // A miss is a successful call with no texels, unlike the refusals, which carry a reason.
    ASSERT_TRUE(r);
    EXPECT_EQ(r.texels, 0);
    // The range 0..-1 is empty, so each texel has to be white. Reading them at all relies on the
    // render texture being set up even by a stamp that misses.
    ExpectRect(go, 0, -1, 0, -1, WHITE);
  }
}

TEST_F(UvPainterTest, PaintBlendsByColourAlphaNormalizedAlphaAndStampAlpha) {
  struct Case {
    float colourAlpha, alpha;
    uint8_t stampAlpha;
    Color32 expected;
  } cases[] = {
      {1, 1, 255, RED},
      {1, 0.5f, 255, {255, 128, 128, 255}},
      {0.5f, 1, 255, {255, 128, 128, 255}},
      {1, 1, 0, WHITE},
      {1, 0, 255, WHITE},   // the silent first stamp
      {1, 7, 255, RED},     // alpha is clamped to 1
  };
  // Each factor is lowered on its own while the others stay full. At half strength, green and blue
  // go from 255 halfway to 0, 127.5 rounded to 128, while red is 255 on both sides; the texture's
  // own alpha stays 255.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.colourAlpha << " " << c.alpha << " " << int(c.stampAlpha));
    GameObject* go = Target(Quad());
    auto stamp = Stamp({255, 255, 255, c.stampAlpha}, {255, 255, 255, c.stampAlpha});
    ASSERT_TRUE(painter.Paint(*go, {0, 0, -5}, facingPlusZ, stamp.get(), {1, {1, 0, 0, c.colourAlpha}, 0, c.alpha}));
    ExpectRect(go, 16, 47, 16, 47, c.expected);
  }
}

TEST_F(UvPainterTest, PaintOnATransparentTextureLeavesTheStampColour) {
  GameObject* go = Target(Quad(), {0, 0, 0, 0});
  auto stamp = Stamp(WHITE, WHITE);
  ASSERT_TRUE(painter.Paint(*go, {0, 0, -5}, facingPlusZ, stamp.get(), {1, {0, 0, 1, 0.5f}, 0, 1}));
  // The colour of a fully transparent texel has no weight: blue stays 255 and only the alpha is
  // halved to 128. A plain mix with the black underneath would give a blue of 128.
  ExpectRect(go, 16, 47, 16, 47, {0, 0, 255, 128}, {0, 0, 0, 0});
}

TEST_F(UvPainterTest, RestoreGivesBackTheUnpaintedTexels) {
  GameObject* go = Target(Quad());
  // Gives each texel its own colour, so a restore that reads from the wrong place shows up. The
  // largest value is 63 x 4 = 252, which still fits a byte. This has to happen before the first
  // Paint.
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) original->SetPixel32(x, y, {uint8_t(x * 4), uint8_t(y * 4), 200, 255});
  const auto before = original->GetPixels32();
  auto stamp = Stamp(WHITE, WHITE);
  ASSERT_TRUE(painter.Paint(*go, {0, 0, -5}, facingPlusZ, stamp.get(), {1, RED_PAINT, 0, 1}));
  // Covers x 40..55 and so overlaps the first stamp, which covers 16..47, in 40..47.
  ASSERT_TRUE(painter.Paint(*go, {0.5f, 0, -5}, facingPlusZ, stamp.get(), {0.5f, {0, 1, 0, 1}, 0, 1}));
  // The source texture is never written; the material now holds the painted render texture.
  EXPECT_EQ(original->GetPixels32(), before);
  auto painted = std::dynamic_pointer_cast<PaintTexture>(Painted(go));
  ASSERT_TRUE(painted);

  // The first restore already clears the overlap, and the second runs over it again: restoring
  // blends towards the source's texels, so doing it twice at full alpha does no harm.
  ASSERT_TRUE(painter.Restore(*go, {0, 0, -5}, facingPlusZ, stamp.get(), {1, {}, 0, 1}));
  ASSERT_TRUE(painter.Restore(*go, {0.5f, 0, -5}, facingPlusZ, stamp.get(), {0.5f, {}, 0, 1}));
  EXPECT_EQ(Painted(go), painted);  // the same render texture, not a new one
  // Compares the whole texture, so texels outside both stamps are checked as well.
  const auto pixels = painted->Pixels();
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), before.begin(), before.end(),
                         [](Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }));
}

TEST_F(UvPainterTest, RestoreBlendsByAlpha) {
  GameObject* go = Target(Quad());
  auto stamp = Stamp(WHITE, {255, 255, 255, 0});
  ASSERT_TRUE(painter.Paint(*go, {0, 0, -5}, facingPlusZ, stamp.get(), {8, RED_PAINT, 0, 1}));  // left half red
  // Covers the whole quad at half alpha: the red half goes halfway back to white, and the white
  // half stays as it is. The temporary stamp lives until the end of the statement, so its raw
  // pointer is valid during the call.
  ASSERT_TRUE(painter.Restore(*go, {0, 0, -5}, facingPlusZ, Stamp(WHITE, WHITE).get(), {8, {}, 0, 0.5f}));
  ExpectRect(go, 0, 31, 0, 63, {255, 128, 128, 255});
}

TEST_F(UvPainterTest, UnusableCallsAreRefusedWithTheirReason) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto stamp = Stamp(WHITE, WHITE);
  auto empty = std::make_shared<Texture2D>(0, 0);
  auto noUv = Quad();
  noUv->SetUv({});

  GameObject* good = Target(Quad());
  GameObject* bare = app.CreateGameObject("bare");
  GameObject* uvless = Target(noUv);
  GameObject* otherProperty = Target(Quad());
  // The property stays known to the painter, but this material no longer has a texture under it.
  otherProperty->GetComponent<Renderer>()->GetSharedMaterial()->SetTexture(DECAL, nullptr);
  struct Case {
    const char* what;
    GameObject* target;
    const Texture* stamp;
    Vector3 position;
    float size;
    StampOutcome outcome;
  } cases[] = {
      {"no mesh", bare, stamp.get(), {0, 0, -5}, 1, StampOutcome::NO_MESH},
      {"no texture coordinates", uvless, stamp.get(), {0, 0, -5}, 1, StampOutcome::NO_MESH},
      {"no texture under the property", otherProperty, stamp.get(), {0, 0, -5}, 1, StampOutcome::NO_TEXTURE},
      {"no stamp", good, nullptr, {0, 0, -5}, 1, StampOutcome::NO_STAMP},
      {"empty stamp", good, empty.get(), {0, 0, -5}, 1, StampOutcome::NO_STAMP},
      {"NaN position", good, stamp.get(), {nan, 0, -5}, 1, StampOutcome::BAD_POSE},
      {"size 0", good, stamp.get(), {0, 0, -5}, 0, StampOutcome::BAD_POSE},
      {"infinite size", good, stamp.get(), {0, 0, -5}, std::numeric_limits<float>::infinity(), StampOutcome::BAD_POSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Paint and Restore have to refuse for the same reason, so both run on each row.
    EXPECT_EQ(painter.Paint(*c.target, c.position, facingPlusZ, c.stamp, {c.size, RED_PAINT, 0, 1}).outcome, c.outcome);
    EXPECT_EQ(painter.Restore(*c.target, c.position, facingPlusZ, c.stamp, {c.size, {}, 0, 1}).outcome, c.outcome);
  }
  // Refused calls do not even set the texture up.
  EXPECT_FALSE(std::dynamic_pointer_cast<PaintTexture>(Painted(good)));
}

}  // namespace
}  // namespace td::uvpaint
