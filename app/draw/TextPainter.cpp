// SPDX-License-Identifier: MIT
#include "app/draw/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace td::draw {

// Turns a line of text into an alpha mask and blends it onto the framebuffer. Draw asks FontOfSize
// for a font and MaskOf for the mask, and a null from either ends the call with the target
// untouched. Fonts stay open until the destructor, while MaskOf may empty its cache, so a mask
// pointer must not be kept across another MaskOf call.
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
  // A failed open is stored as null too, so the file is not tried again for that size; the
  // destructor skips such entries.
  fonts_[pixelSize] = font;
  return font;
}

bool TextPainter::Draw(Framebuffer& target, const std::string& text, Rect rect, int pixelSize, TextAnchor alignment,
                       Color color) {
  if (text.empty() || pixelSize < 1 || color.a <= 0) return false;
  TTF_Font* font = FontOfSize(std::min(pixelSize, 512));
  if (font == nullptr) return false;
  const Mask* mask = MaskOf(font, pixelSize, text);
  if (mask == nullptr) return false;
  // The anchor's number is read as a 3 by 3 grid, left to right from the top: 4 gives column 1 and
  // row 1, the centre.
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const float w = static_cast<float>(mask->width), h = static_cast<float>(mask->height);
  const float left = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) / 2 : rect.XMax() - w;
  // Screen y grows upwards; the mask's first row is its top.
  const float top = row == 0 ? rect.YMax() : row == 1 ? rect.y + (rect.height + h) / 2 : rect.y + h;
  const int x0 = static_cast<int>(std::lround(left)), yTop = static_cast<int>(std::lround(top));
  // The division by 255 is folded in here, so a mask byte of 128 at alpha 0.5 gives t = 128 * 0.5
  // / 255, about 0.25.
  const float alpha = std::clamp(color.a, 0.0f, 1.0f) / 255.0f;
  for (int sy = 0; sy < mask->height; ++sy) {
    // Flips the rows: with yTop 20 and a mask 10 high, row 0 lands on y = 19 and row 9 on y = 10.
    const int y = yTop - 1 - sy;
    if (y < 0 || y >= target.height) continue;
    const uint8_t* line = mask->alpha.data() + static_cast<size_t>(sy) * mask->width;
    for (int sx = 0; sx < mask->width; ++sx) {
      const int x = x0 + sx;
      if (x < 0 || x >= target.width) continue;
      if (line[sx] == 0) continue;
      const float t = line[sx] * alpha;
      if (t <= 0) continue;
      Color32& out = target.color[static_cast<size_t>(y) * target.width + x];
      auto mix = [t](uint8_t d, float s) {
        return static_cast<uint8_t>(std::clamp(d + (std::clamp(s, 0.0f, 1.0f) * 255.0f - d) * t, 0.0f, 255.0f));
      };
      out = Color32(mix(out.r, color.r), mix(out.g, color.g), mix(out.b, color.b), 255);
    }
  }
  return true;
}

const TextPainter::Mask* TextPainter::MaskOf(TTF_Font* font, int pixelSize, const std::string& text) {
  // The newline ends the digits of the size, so size 1 with text "2x" and size 12 with text "x"
  // get different keys.
  std::string key = std::to_string(pixelSize) + '\n' + text;
  if (auto it = masks_.find(key); it != masks_.end()) return &it->second;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return nullptr;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
  SDL_FreeSurface(rendered);
  if (surface == nullptr) return nullptr;
  Mask mask;
  mask.width = surface->w;
  mask.height = surface->h;
  mask.alpha.resize(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  // Rows are stepped by the surface's pitch, which may be larger than width * 4.
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      mask.alpha[static_cast<size_t>(y) * mask.width + x] = pixels[static_cast<size_t>(y) * surface->pitch + x * 4 + 3];
  SDL_FreeSurface(surface);
  // Texts that change every frame (a speed, a clock) would grow the cache without end.
  if (masks_.size() >= MAX_CACHED_MASKS) masks_.clear();
  // Any clearing is done before this insertion, so the pointer refers to a live entry; a later
  // rehash does not move it.
  return &masks_.emplace(std::move(key), std::move(mask)).first->second;
}

}  // namespace td::draw
