#pragma once
// Shapes the power effects are drawn from, appended in world space to a MeshBuilder so each
// effect layer is one mesh (one draw) however many flames, stars or confetti bits it has.
// Soft shapes fade to a transparent rim through their vertex colours, so no texture is needed;
// billboards take the camera's right and up axes.

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"

class EffectMeshes {
public:
    // A round billboard puff: inner colour at the centre fading to outer at the rim.
    static void Blob(engine::MeshBuilder& b, engine::Vec3 centre, float radius, engine::Vec3 right,
                     engine::Vec3 up, engine::Colour inner, engine::Colour outer,
                     int segments = 10);
    // A five-pointed billboard star turned by spin degrees in its plane.
    static void Star(engine::MeshBuilder& b, engine::Vec3 centre, float radius, engine::Vec3 right,
                     engine::Vec3 up, float spinDegrees, engine::Colour colour);
    // A flat ring, soft on both edges, in the plane of axes a and b (level by default).
    static void Ring(engine::MeshBuilder& b, engine::Vec3 centre, float radius, float width,
                     engine::Colour colour, int segments = 40, engine::Vec3 axisA = {1, 0, 0},
                     engine::Vec3 axisB = {0, 0, 1});
    // A flat disc lying level: inner colour in the middle, outer at the rim; rough > 0 makes the
    // rim ragged (scorch marks) from the seed.
    static void Disc(engine::MeshBuilder& b, engine::Vec3 centre, float radius,
                     engine::Colour inner, engine::Colour outer, int segments = 32, float rough = 0,
                     unsigned seed = 0);
    // A flat four-cornered bit spanning +-halfA and +-halfB around centre.
    static void Card(engine::MeshBuilder& b, engine::Vec3 centre, engine::Vec3 halfA,
                     engine::Vec3 halfB, engine::Colour colour);
    // A billboard column of light standing on base, fading out towards its top.
    static void Beam(engine::MeshBuilder& b, engine::Vec3 base, float height, float halfWidth,
                     engine::Vec3 right, engine::Colour colour);
    // One swirling sheet of a funnel: radius r0 at the base widening to r1 at height, with
    // streaks that wind round as phase grows.
    static void Funnel(engine::MeshBuilder& b, engine::Vec3 base, float height, float r0, float r1,
                       float phase, engine::Colour colour);

    // A repeatable pseudo-random number in [0, 1) from a seed and an index, so the view never
    // draws from (and never disturbs) the game's random sequence.
    static float Hash(unsigned seed, unsigned index);
};
