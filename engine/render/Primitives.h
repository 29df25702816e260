#pragma once
// Procedural shapes, centred on the origin, Y up, outward-facing, with smooth normals where the
// surface is smooth and hard edges where it is not. Texture coordinates run 0..1 over each
// shape, v = 0 at the top (the first row of a picture). Every shape comes out white unless a
// colour is given; merge tinted copies with MeshBuilder to build a stand or a net as one mesh.
//
// Segment counts are clamped to sensible minimums, so a bad count still yields a valid mesh.

#include "engine/render/Mesh.h"

namespace engine {

class Primitives {
public:
    // An axis-aligned box of the given full size: 24 vertices, 12 triangles.
    static Mesh Box(Vec3 size = {1, 1, 1}, Colour colour = {});
    // A flat grid in the XZ plane facing +Y, width along X, depth along Z.
    static Mesh Plane(float width = 1, float depth = 1, int segmentsX = 1, int segmentsZ = 1,
                      Colour colour = {});
    // An upright rectangle in the XY plane facing -Z (towards a camera looking down +Z).
    static Mesh Quad(float width = 1, float height = 1, Colour colour = {});
    static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16, Colour colour = {});
    // Along Y; height is the full length including both caps (at least 2 * radius).
    static Mesh Capsule(float radius = 0.5f, float height = 2, int segments = 16, int rings = 8,
                        Colour colour = {});
    // Along Y; without caps it is an open tube (net threads, goal posts seen end-on never).
    static Mesh Cylinder(float radius = 0.5f, float height = 1, int segments = 16,
                         bool capped = true, Colour colour = {});
    // Along Y, base at -height/2, apex at +height/2.
    static Mesh Cone(float radius = 0.5f, float height = 1, int segments = 16, bool capped = true,
                     Colour colour = {});
    // Ring in the XZ plane around Y.
    static Mesh Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int segments = 24,
                      int sides = 12, Colour colour = {});
    // A flat round disc in the XZ plane facing +Y.
    static Mesh Disc(float radius = 0.5f, int segments = 24, Colour colour = {});
};

}  // namespace engine
