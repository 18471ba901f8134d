// SPDX-License-Identifier: MIT
#pragma once
// A text label. The engine keeps what to show; glyph layout and drawing are the front
// end's, so the mesh of a text is empty.

#include <string>

#include "engine/ui/Graphic.h"

namespace td {

enum class TextAnchor {
  UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT,
  MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT,
  LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT,
};

class Text : public Graphic {
  TD_TYPE(Text, Graphic)

 public:
  static void Register(TypeBuilder<Text>& t);

  std::string text;  // UTF-8
  int fontSize = 14;
  std::string font;  // font name; empty: the front end's default
  TextAnchor alignment = TextAnchor::UPPER_LEFT;
  bool supportRichText = true;
  float lineSpacing = 1.0f;

  void OnPopulateMesh(UiMesh& mesh) const override { mesh.Clear(); }
};

}  // namespace td
