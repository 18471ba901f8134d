// SPDX-License-Identifier: MIT
#pragma once
// Stamps a decal texture onto an object's mesh texture through the mesh's texture
// coordinates, and takes stamps back.
//
// A stamp is a square of edge |size| world units centred on the pose's position, facing
// along the pose's forward axis and turned by `angle` degrees about it (a negative size
// mirrors the stamp left to right). It is projected along forward onto the target's mesh
// (the MeshFilter's shared mesh under the target's transform): a surface point lies under
// the stamp when it is in front of the position and its projection falls inside the square.
// Faces turned away from the stamp are not painted; nothing hides one face from another.
//
// The painted texture is the target renderer's first shared material that holds a texture
// under the chosen property. The first call replaces that texture by a PaintTexture made
// from it (a render texture, so readers of the material find one there) and remembers the
// unpainted pixels; later calls paint that render texture. The original texture is never
// written.
//
// Per texel under the stamp, with the stamp's texel s (sampled nearest):
//   paint    weight w = s.a × colour.a × alpha; the texel becomes colour × s.rgb laid over
//            it with weight w (straight alpha "over")
//   restore  weight w = s.a × alpha; the texel moves towards the unpainted one by w
// Texel centres sit at ((x + 0.5) / width, (y + 0.5) / height) in uv, row 0 at v = 0.

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace td {
class GameObject;
class Texture;
}  // namespace td

namespace td::uvpaint {

class PaintTexture;

struct StampOptions {
  float size = 1;              // edge of the square, world units; negative mirrors
  Color color{1, 1, 1, 1};     // paint only
  float angle = 0;             // degrees about the forward axis
  float alpha = 1;             // normalized alpha, clamped to 0..1
};

enum class StampOutcome {
  STAMPED,      // the texture is set up; `texels` were under the stamp (maybe 0: a miss)
  NO_MESH,      // the target has no mesh, or its mesh has no texture coordinates
  NO_TEXTURE,   // no material of the target's renderer has a readable texture under the property
  NO_STAMP,     // the stamp texture is missing, empty or of a kind without pixels
  BAD_POSE,     // a position, rotation, size or angle that is not a finite number, or size 0
};

struct StampResult {
  StampOutcome outcome = StampOutcome::STAMPED;
  int texels = 0;  // texels the blend reached
  explicit operator bool() const { return outcome == StampOutcome::STAMPED; }
};

const char* StampOutcomeName(StampOutcome outcome);

class UvPainter {
 public:
  static constexpr std::string_view DEFAULT_PROPERTY = "_MainTex";

  // The texture property of the target's material that later stamps paint.
  void SetTextureProperty(std::string name) { property_ = std::move(name); }
  const std::string& TextureProperty() const { return property_; }

  StampResult Paint(GameObject& target, Vector3 position, Quaternion rotation, const Texture* stamp,
                    const StampOptions& options);
  StampResult Restore(GameObject& target, Vector3 position, Quaternion rotation, const Texture* stamp,
                      const StampOptions& options);

  // The render texture that stamps on the target paint (made from the texture there on the
  // first ask); null with the reason in `outcome` when there is none.
  std::shared_ptr<PaintTexture> PaintTarget(GameObject& target, StampOutcome* outcome = nullptr) const;

 private:
  StampResult Stamp(GameObject& target, Vector3 position, Quaternion rotation, const Texture* stamp,
                    const StampOptions& options, bool restore);

  std::string property_{DEFAULT_PROPERTY};
};

}  // namespace td::uvpaint
