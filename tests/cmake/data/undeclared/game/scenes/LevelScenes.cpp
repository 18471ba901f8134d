#include "engine/core/Core.h"
#include "platform/uvpaint/UvPainter.h"
#include "platform/tween/Tweens.h"
