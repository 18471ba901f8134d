// SPDX-License-Identifier: MIT
#pragma once
// Draws the interface over the world: every active root canvas, bottom first, and in each
// its graphics in draw order. A graphic's mesh (images, raw images, custom graphics, the
// controls' parts) is mapped through its transform to screen pixels and blended with the
// graphic's draw alpha (canvas groups included); an image shows its sprite's texture, a raw
// image its texture; a text is laid out by the text painter inside its rectangle. An input
// field being edited shows its caret after the text. A control's target graphic shows its
// state: pressed and disabled controls are drawn tinted (PRESSED_TINT, DISABLED_TINT, the
// alpha included), a normal one as it is. A world-space canvas (a car's name card) is drawn
// flat at the point where the main camera sees it, in its own units as pixels, kept inside
// the screen by half its size; one behind the camera is not drawn.
//
// A text on no canvas (a car's number plate) is drawn in the world: centred where the main
// camera sees its object, WORLD_TEXT_HEIGHT metres tall, seen only from the side its
// object's -z faces, left out when nearer things hide it or it would be smaller than
// MIN_WORLD_TEXT_PIXELS.

#include <cstdint>
#include <string>

#include "app/draw/Framebuffer.h"
#include "app/draw/TextPainter.h"
#include "engine/math/Color.h"

namespace td {
class Application;
}

namespace td::draw {

inline constexpr Color PRESSED_TINT{0.784f, 0.784f, 0.784f, 1.0f};
inline constexpr Color DISABLED_TINT{0.784f, 0.784f, 0.784f, 0.5f};

inline constexpr float WORLD_TEXT_HEIGHT = 0.09f;
inline constexpr int MIN_WORLD_TEXT_PIXELS = 7;
inline constexpr float WORLD_TEXT_DEPTH_TOLERANCE = 0.06f;  // metres in front of its object

class UiPainter {
 public:
  UiPainter(std::string fontFile, Log& log) : text_(std::move(fontFile), log) {}
  void Draw(Application& app, Framebuffer& target);
  uint64_t TrianglesDrawn() const { return triangles_; }

 private:
  void DrawWorldTexts(Application& app, Framebuffer& target);
  TextPainter text_;
  uint64_t triangles_ = 0;
};

}  // namespace td::draw
