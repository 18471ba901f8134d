#pragma once
#include "game/B/B.h"
