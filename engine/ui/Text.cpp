// SPDX-License-Identifier: MIT
#include "engine/ui/Text.h"

namespace td {

// Text, size and font are plain fields; SetText replaces the whole string.
void Text::Register(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("font", &Text::font);
  t.Call("SetText", ValueKind::STRING, [](Text& x, const Value& v) { x.text = v.AsString(); });
}

}  // namespace td
