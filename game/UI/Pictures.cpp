// SPDX-License-Identifier: MIT
#include "game/UI/Pictures.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"

namespace game {

// Puts sprites from lists onto the Image of the same object. Both behaviours restart on enable:
// one at its first picture, the other with a new pick.
void ImageList::Register(td::TypeBuilder<ImageList>& t) {
  t.Field("index", &ImageList::index);
  t.Method("Next", &ImageList::Next);
}

void ImageList::Awake() { image = GetComponent<td::Image>(); }

void ImageList::OnEnable() {
  index = 0;
  if (!spriteList.empty()) ShowPicture(0);
}

// With three pictures, two calls show 1 and 2; the third makes index 3 and raises onEnd. The index
// keeps growing until the next enable.
void ImageList::Next() {
  index += 1;
  if (index >= 0 && index < static_cast<int>(spriteList.size())) ShowPicture(index);
  else onEnd.Invoke();
}

void ImageList::ShowPicture(int i) {
  if (td::Image* img = image.Get()) img->sprite = spriteList[static_cast<size_t>(i)];
}

void RandomImage::OnEnable() {
  image = GetComponent<td::Image>();
  td::Image* img = image.Get();
  if (!img || images.empty()) return;
  const int pick = GetApplication().GetRandom().Range(0, static_cast<int>(images.size()));
  img->sprite = images[static_cast<size_t>(pick)];
}

}  // namespace game
