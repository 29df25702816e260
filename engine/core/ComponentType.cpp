/*
 * Hands out class indices and remembers, per pair of made and wanted class, the answer IsA got
 * from its test.
 */
#include "engine/core/ComponentType.h"

#include <cstddef>
#include <vector>

namespace engine {

namespace {

int gNextIndex = 0;
// [made][wanted]: 0 not known yet, 1 is one, -1 is not.
std::vector<std::vector<std::int8_t>> gIsA;

}  // namespace

int ComponentTypes::Next() {
    return gNextIndex++;
}

std::int8_t ComponentTypes::Known(int made, int wanted) {
    const auto m = static_cast<std::size_t>(made);
    const auto w = static_cast<std::size_t>(wanted);
    // Pairs beyond the table's current size read as 0, not known yet.
    return m < gIsA.size() && w < gIsA[m].size() ? gIsA[m][w] : 0;
}

bool ComponentTypes::Learn(int made, int wanted, bool isA) {
    const auto m = static_cast<std::size_t>(made);
    const auto w = static_cast<std::size_t>(wanted);
    // Rows grow separately: Learn(2, 5, true) on an empty table makes three rows, and only row 2
    // gets six cells.
    if (gIsA.size() <= m) {
        gIsA.resize(m + 1);
    }
    if (gIsA[m].size() <= w) {
        gIsA[m].resize(w + 1, 0);
    }
    gIsA[m][w] = isA ? 1 : -1;
    return isA;
}

}  // namespace engine
