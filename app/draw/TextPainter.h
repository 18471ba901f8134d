// SPDX-License-Identifier: MIT
#pragma once
// Text for the software front end: lines laid out and rasterised by SDL_ttf (no window or
// video subsystem is needed), blended onto the framebuffer. The font file comes from the
// constructor; a font that cannot be opened is reported once as a Warning and its texts
// are left out, so a missing font never stops the frame. A text's rendered glyphs are kept
// (by size and text, at most MAX_CACHED_MASKS of them), so a label that does not change is
// laid out once.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/draw/Framebuffer.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace td {
class Log;
}

namespace td::draw {

class TextPainter {
 public:
  TextPainter(std::string fontFile, Log& log);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Draws `text` inside `screenRect` (pixels, bottom-left origin) at `pixelSize`, placed
  // by `alignment`, in `color` (its alpha included). Returns false when nothing could be drawn.
  bool Draw(Framebuffer& target, const std::string& text, Rect screenRect, int pixelSize, TextAnchor alignment,
            Color color);

 static constexpr size_t MAX_CACHED_MASKS = 512;

 private:
  struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // rows top first
  };
  TTF_Font* FontOfSize(int pixelSize);
  const Mask* MaskOf(TTF_Font* font, int pixelSize, const std::string& text);

  std::string fontFile_;
  Log& log_;
  bool ready_ = false;
  bool warned_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Mask> masks_;
};

}  // namespace td::draw
