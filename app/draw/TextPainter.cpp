#include "app/draw/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace td::draw {

TextPainter::TextPainter(std::string fontFile, Log& log) : fontFile_(std::move(fontFile)), log_(log) {
  ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
}

TextPainter::~TextPainter() {
  for (auto& [size, font] : fonts_)
    if (font != nullptr) TTF_CloseFont(font);
}

TTF_Font* TextPainter::FontOfSize(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = ready_ ? TTF_OpenFont(fontFile_.c_str(), pixelSize) : nullptr;
  if (font == nullptr && !warned_) {
    warned_ = true;
    log_.Warning("TextPainter: cannot open the font " + fontFile_ + ": " + TTF_GetError() +
                           "; texts are not drawn");
  }
  fonts_[pixelSize] = font;
  return font;
}

bool TextPainter::Draw(Framebuffer& target, const std::string& text, Rect rect, int pixelSize, TextAnchor alignment,
                       Color color) {
  if (text.empty() || pixelSize < 1 || color.a <= 0) return false;
  TTF_Font* font = FontOfSize(std::min(pixelSize, 512));
  if (font == nullptr) return false;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return false;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
  SDL_FreeSurface(rendered);
  if (surface == nullptr) return false;

  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const float left = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - surface->w) / 2 : rect.XMax() - surface->w;
  // Screen y grows upwards; the surface's first row is its top.
  const float top = row == 0 ? rect.YMax() : row == 1 ? rect.y + (rect.height + surface->h) / 2 : rect.y + surface->h;
  const int x0 = static_cast<int>(std::lround(left)), yTop = static_cast<int>(std::lround(top));
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  for (int sy = 0; sy < surface->h; ++sy) {
    const int y = yTop - 1 - sy;
    if (y < 0 || y >= target.height) continue;
    const uint8_t* line = pixels + static_cast<size_t>(sy) * surface->pitch;
    for (int sx = 0; sx < surface->w; ++sx) {
      const int x = x0 + sx;
      if (x < 0 || x >= target.width) continue;
      const float t = line[sx * 4 + 3] / 255.0f * std::clamp(color.a, 0.0f, 1.0f);
      if (t <= 0) continue;
      Color32& out = target.color[static_cast<size_t>(y) * target.width + x];
      auto mix = [t](uint8_t d, float s) {
        return static_cast<uint8_t>(std::clamp(d + (std::clamp(s, 0.0f, 1.0f) * 255.0f - d) * t, 0.0f, 255.0f));
      };
      out = Color32(mix(out.r, color.r), mix(out.g, color.g), mix(out.b, color.b), 255);
    }
  }
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace td::draw
