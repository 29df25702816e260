#pragma once
// The resume dialog lives with the bracket screen it leads to.

#include "game/modes/KnockoutModeListner.h"
