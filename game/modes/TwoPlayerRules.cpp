/*
 * Supplies one shared, stateless rules object and leaves a finished match with just a log line.
 */
#include "game/modes/TwoPlayerRules.h"

#include "engine/core/Log.h"

const TwoPlayerRules& TwoPlayerRules::Shared() {
    static const TwoPlayerRules rules;
    return rules;
}

void TwoPlayerRules::AfterResult(bool /*win*/) const {
    engine::Log::Debug("two-player result: nothing paid, nothing saved");
}
