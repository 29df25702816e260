#pragma once
// A match header that reaches up into the menus: the layer check must refuse it.
#include "game/menus/MenuManager.h"
