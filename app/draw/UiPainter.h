#pragma once
// Draws the interface over the world: every active root canvas, bottom first, and in each
// its graphics in draw order. A graphic's mesh (images, raw images, custom graphics, the
// controls' parts) is mapped through its transform to screen pixels and blended with the
// graphic's draw alpha (canvas groups included); an image shows its sprite's texture, a raw
// image its texture; a text is laid out by the text painter inside its rectangle. An input
// field being edited shows its caret after the text.

#include <cstdint>
#include <string>

#include "app/draw/Framebuffer.h"
#include "app/draw/TextPainter.h"

namespace td {
class Application;
}

namespace td::draw {

class UiPainter {
 public:
  UiPainter(std::string fontFile, Log& log) : text_(std::move(fontFile), log) {}
  void Draw(Application& app, Framebuffer& target);
  uint64_t TrianglesDrawn() const { return triangles_; }

 private:
  TextPainter text_;
  uint64_t triangles_ = 0;
};

}  // namespace td::draw
