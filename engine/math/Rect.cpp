// SPDX-License-Identifier: MIT
#include "engine/math/Rect.h"

#include "engine/math/FixedText.h"

namespace td {

// Formats the corner, then the size as stored, so a negative width or height prints with its sign.
std::string Rect::ToString() const {
  return "(x:" + math_detail::FixedText(x, 2) + ", y:" + math_detail::FixedText(y, 2) +
         ", width:" + math_detail::FixedText(width, 2) +
         ", height:" + math_detail::FixedText(height, 2) + ")";
}

}  // namespace td
