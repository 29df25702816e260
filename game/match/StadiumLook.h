#pragma once
// Which of the catalog's stadiums a spawned stadium shows.

#include "engine/core/Component.h"

class StadiumLook : public engine::Component {
public:
    int stadium = 0;
};
