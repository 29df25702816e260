#pragma once
// A match header that includes only what lies below it.
#include "engine/core/Component.h"
#include "game/state/GameSession.h"
