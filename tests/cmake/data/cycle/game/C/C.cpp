#include "game/A/A.h"
