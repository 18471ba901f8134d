#pragma once
#include "game/Flow/Flow.h"
