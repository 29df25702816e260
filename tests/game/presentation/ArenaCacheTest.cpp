// The stands and crowd are built once a run for each stadium and quality: asked again they are
// the same meshes, a build started on a worker is the one handed out, and another quality or
// stadium is a build of its own, the same as building it there and then.

#include <gtest/gtest.h>

#include "game/presentation/ArenaCache.h"

namespace {

ArenaCache::Ask At(int stadium, bool benches, float density) {
    ArenaCache::Ask ask;
    ask.colours.stand = {0.5f + 0.1f * static_cast<float>(stadium), 0.5f, 0.5f, 1};
    ask.benches = benches;
    ask.density = density;
    return ask;
}

TEST(ArenaCache, SeatsAreBuiltOnceForEachStadiumAndQualityAndMatchAFreshBuild) {
    ArenaCache::Clear();
    const int before = ArenaCache::builds();
    ArenaCache::Prepare(At(0, true, 0.5f));  // on a worker, as while a match loads
    const ArenaSeats& low = ArenaCache::Get(At(0, true, 0.5f));
    const ArenaSeats& again = ArenaCache::Get(At(0, true, 0.5f));
    EXPECT_EQ(low.stands, again.stands);
    ASSERT_FALSE(low.crowd.empty());
    EXPECT_EQ(low.crowd.front().mesh, again.crowd.front().mesh);
    EXPECT_EQ(ArenaCache::builds(), before + 1);

    const ArenaSeats& medium = ArenaCache::Get(At(0, false, 0.92f));
    const ArenaSeats& other = ArenaCache::Get(At(1, true, 0.5f));
    EXPECT_EQ(ArenaCache::builds(), before + 3);
    EXPECT_NE(medium.stands, low.stands);
    EXPECT_NE(other.stands, low.stands);
    EXPECT_GT(medium.stands->triangleCount(), low.stands->triangleCount()) << "seats, not benches";

    // What the worker made is what building it here makes.
    const auto fresh = ArenaMeshes::Stands(ArenaSize{}, At(0, true, 0.5f).colours, true);
    EXPECT_EQ(fresh->vertexCount(), low.stands->vertexCount());
    EXPECT_EQ(fresh->indices(), low.stands->indices());
    ArenaCache::Clear();
}

}  // namespace
