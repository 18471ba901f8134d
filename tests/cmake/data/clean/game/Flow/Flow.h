#pragma once
#include "engine/core/Core.h"
#include "game/Flow/Other.h"
