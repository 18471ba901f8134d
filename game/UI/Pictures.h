// SPDX-License-Identifier: MIT
#pragma once
// Pictures chosen in the scene:
// ImageList    steps through spriteList on Next() (from picture 0 each time it is enabled)
//              and raises onEnd on every Next() past the last one, which stays shown.
// RandomImage  shows one of `images`, chosen uniformly at random, each time it is enabled;
//              an empty list leaves the image as it is.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace td {
class Image;
class Sprite;
}  // namespace td

namespace game {

class ImageList : public td::Behaviour {
  TD_TYPE(ImageList, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ImageList>& t);

  td::Ref<td::Image> image;
  std::vector<std::shared_ptr<td::Sprite>> spriteList;
  td::SceneEvent onEnd;
  int index = 0;

  void Next();

  void Awake() override;
  void OnEnable() override;

 private:
  void ShowPicture(int i);
};

class RandomImage : public td::Behaviour {
  TD_TYPE(RandomImage, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<RandomImage>&) {}

  td::Ref<td::Image> image;
  std::vector<std::shared_ptr<td::Sprite>> images;

  void OnEnable() override;
};

}  // namespace game
