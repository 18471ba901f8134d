#include "engine/core/Core.h"
#include "platform/tween/Tweens.h"
