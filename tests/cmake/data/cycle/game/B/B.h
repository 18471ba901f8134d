#pragma once
#include "game/C/C.h"
