#pragma once
// Text for the software front end: lines laid out and rasterised by SDL_ttf (no window or
// video subsystem is needed), blended onto the framebuffer. The font file comes from the
// constructor; a font that cannot be opened is reported once as a Warning and its texts
// are left out, so a missing font never stops the frame.

#include <map>
#include <string>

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

 private:
  TTF_Font* FontOfSize(int pixelSize);

  std::string fontFile_;
  Log& log_;
  bool ready_ = false;
  bool warned_ = false;
  std::map<int, TTF_Font*> fonts_;
};

}  // namespace td::draw
