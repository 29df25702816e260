/*
 * Turns an ArenaSize and ArenaColours into the static meshes of the arena. From and ForStadium
 * first bring pitch and catalog values into a usable form; the builders then derive positions from
 * them and merge scaled copies of simple shapes. Strip and Bar place the long thin parts, and
 * Sections gives seats, crowd, roofs and trim the same four stands. No changing state is kept
 * between calls, so the builders can run in any order, but their parts line up only when they are
 * given the same ArenaSize.
 */
#include "game/presentation/ArenaMeshes.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/render/MeshBuilder.h"
#include "engine/render/Primitives.h"
#include "game/match/PitchLook.h"
#include "game/state/Catalog.h"

using engine::Colour;
using engine::MeshBuilder;
using engine::MeshRef;
using engine::Primitives;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kLineWidth = 0.08f;
constexpr float kLineHeight = 0.012f;  // just above the turf, so depth fighting cannot show
constexpr float kRunOff = 1.2f;        // from the boards to the first row of seats

const Colour kWhite{0.96f, 0.96f, 0.94f, 1};

Colour Scale(Colour c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a};
}

// A flat white strip from a to b on the turf.
void Strip(MeshBuilder& b, const engine::Mesh& box, Vec3 from, Vec3 to) {
    const Vec3 d = to - from;
    const float length = d.Length();
    if (length < 1e-4f) {
        return;
    }
    const float yaw = std::atan2(d.x, d.z) * 180.0f / kPi;
    // The box is turned so that its z axis runs along the line, then lengthened by one line width,
    // half at each end. Without that, two strips meeting at a right angle would leave a notch in
    // the outer corner. The strip's top lies at 0.012 + 0.002 = 0.014.
    b.Add(box, (from + to) * 0.5f + Vec3{0, kLineHeight, 0}, Quat::Euler(0, yaw, 0),
          {kLineWidth, 0.004f, length + kLineWidth}, kWhite);
}

// The corners may come in either order: Lines passes x0 beyond x1 at one end of the pitch, and
// Strip draws the same line both ways.
void Rectangle(MeshBuilder& b, const engine::Mesh& box, float x0, float x1, float z0, float z1) {
    Strip(b, box, {x0, 0, z0}, {x1, 0, z0});
    Strip(b, box, {x0, 0, z1}, {x1, 0, z1});
    Strip(b, box, {x0, 0, z0}, {x0, 0, z1});
    Strip(b, box, {x1, 0, z0}, {x1, 0, z1});
}

void Circle(MeshBuilder& b, const engine::Mesh& box, Vec3 centre, float radius, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        // Neighbouring segments share an end point and the last one ends at a full turn, so the
        // ring closes.
        Strip(b, box, centre + Vec3{std::cos(a0) * radius, 0, std::sin(a0) * radius},
              centre + Vec3{std::cos(a1) * radius, 0, std::sin(a1) * radius});
    }
}

// A bar between two points (posts, net threads), from a unit cylinder or box along y.
void Bar(MeshBuilder& b, const engine::Mesh& unit, Vec3 from, Vec3 to, float thickness,
         Colour colour) {
    const Vec3 d = to - from;
    const float length = d.Length();
    if (length < 1e-4f) {
        return;
    }
    // The extra 90 degrees about x lays the unit shape's y axis along the direction of the bar. A
    // nearly vertical bar, such as a goal post, is parallel to Up and would leave the look
    // rotation without a defined sideways axis, so Forward stands in as the hint. The length check
    // above also keeps the division from dividing by zero.
    const Quat rotation =
        Quat::LookRotation(d / length,
                           std::abs(d.y) > 0.99f * length ? Vec3::Forward() : Vec3::Up()) *
        Quat::Euler(90, 0, 0);
    b.Add(unit, (from + to) * 0.5f, rotation, {thickness, length, thickness}, colour);
}

// The stand sections: where each runs, which way it faces the pitch.
struct Section {
    Vec3 origin;  // front edge, middle of the section, at the ground
    Vec3 along;   // unit, along the rows
    Vec3 back;    // unit, away from the pitch
    float length;
};

// Places the stands clear of the goals, boards and run-off. With the default size sideZ is 5.5 +
// 0.4 + 1.2 = 7.1 and endX is 9 + 1.1 + 0.4 + 1.2 = 11.7, so the side stands are 23.4 long and the
// end stands 14.2. Each section ends where its neighbour's front line begins, which leaves the
// four corners behind them empty for the floodlight towers. Crowd places spectators by the same
// sections, so a change here moves seats and people together.
std::vector<Section> Sections(const ArenaSize& s) {
    const float sideZ = s.width / 2 + s.wallThickness + kRunOff;
    const float endX = s.length / 2 + s.goalDepth + s.wallThickness + kRunOff;
    const float sideLength = 2 * endX;
    const float endLength = 2 * sideZ;
    return {
        {{0, 0, -sideZ}, {1, 0, 0}, {0, 0, -1}, sideLength},
        {{0, 0, sideZ}, {1, 0, 0}, {0, 0, 1}, sideLength},
        {{-endX, 0, 0}, {0, 0, 1}, {-1, 0, 0}, endLength},
        {{endX, 0, 0}, {0, 0, 1}, {1, 0, 0}, endLength},
    };
}

// A flat rectangle outer x outerZ round the middle, with a hole x holeZ in it, as four strips.
void AddFrame(engine::MeshBuilder& b, float outerX, float outerZ, float holeX, float holeZ, float y,
              Colour colour) {
    const engine::Mesh plane = Primitives::Plane();
    // The two end strips take the full outer width and the two side strips only the depth of the
    // hole, so no strips overlap. An outer 16.2 deep with a hole of 10 gives end strips 3.1 deep,
    // centred at 6.55 and reaching from 5 to 8.1. The hole must not be larger than the outer
    // rectangle, or the strip sizes turn negative.
    const float endDepth = (outerZ - holeZ) / 2;
    const float sideWidth = (outerX - holeX) / 2;
    for (float side : {-1.0f, 1.0f}) {
        b.Add(plane, Vec3{0, y, side * (holeZ + endDepth) / 2}, {}, {outerX, 1, endDepth}, colour);
        b.Add(plane, Vec3{side * (holeX + sideWidth) / 2, y, 0}, {}, {sideWidth, 1, holeZ}, colour);
    }
}

// The mesh less its downward faces: nothing in the stands is ever seen from below, and every
// triangle costs the renderer even when it is culled.
engine::Mesh WithoutBottom(const engine::Mesh& mesh) {
    std::vector<std::uint32_t> kept;
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        // Three unit normals pointing straight down add up to y = -3, while those of an upright
        // side add up to 0, so -2.5 drops only faces that look almost exactly down. The vertices
        // are passed on unchanged, which keeps the remaining indices valid.
        const Vec3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
        if (n.y > -2.5f) {
            kept.insert(kept.end(), {idx[i], idx[i + 1], idx[i + 2]});
        }
    }
    return engine::Mesh(v, std::move(kept), mesh.name());
}

// Height of a row's tread above the turf: row 0 is at 0.9, row 5 at 3.0 and the last, row 11, at
// 5.52. Seats, spectators, roof posts and trim all start from this value.
float RowTop(int row) {
    return 0.9f + static_cast<float>(row) * ArenaMeshes::kRowRise;
}

}  // namespace

// Wall thickness is not read from the look and keeps its default. The lower limits matter further
// on: GoalNet divides by the goal depth, and RunOff cuts a hole one unit smaller than the pitch,
// which a length or width below 1 would make negative.
ArenaSize ArenaSize::From(const PitchLook& look) {
    ArenaSize s;
    s.length = std::max(look.length, 1.0f);
    s.width = std::max(look.width, 1.0f);
    s.wallHeight = std::max(look.wallHeight, 0.1f);
    // Needs s.width to be set already: std::clamp requires the lower bound not to exceed the
    // upper, and the width's own minimum of 1 keeps it above 0.5.
    s.goalMouthWidth = std::clamp(look.goalMouthWidth, 0.5f, s.width);
    s.goalHeight = std::max(look.goalHeight, 0.3f);
    s.goalDepth = std::max(look.goalDepth, 0.2f);
    s.postThickness = std::clamp(look.postThickness, 0.02f, 0.5f);
    return s;
}

ArenaColours ArenaColours::ForStadium(int index) {
    ArenaColours c;
    const Catalog& catalog = Catalog::Shared();
    // An index outside the catalog is no error and yields the default colours.
    if (index < 0 || index >= static_cast<int>(catalog.stadiums.size())) {
        return c;
    }
    const StadiumEntry& e = catalog.stadiums[static_cast<std::size_t>(index)];
    if (!e.grass.empty()) {
        c.grass = e.grass;
        // A lone grass colour gets a second one at 85% brightness, so the list holds two or more
        // colours on every path.
        if (c.grass.size() == 1) {
            c.grass.push_back(Scale(c.grass[0], 0.85f));
        }
    }
    c.stand = e.stand;
    // An empty list keeps the default pair, because Stands takes a remainder by the number of seat
    // colours and would otherwise divide by zero.
    if (!e.seats.empty()) {
        c.seats = e.seats;
    }
    c.sky = e.sky;
    c.lights = e.lights;
    c.time = e.timeOfDay();
    c.roof = e.roof;
    c.trim = e.trim;
    return c;
}

MeshRef ArenaMeshes::Turf(const ArenaSize& s) {
    auto mesh = std::make_shared<engine::Mesh>(Primitives::Plane(s.length, s.width, 1, 1));
    mesh->SetName("Turf");
    return mesh;
}

MeshRef ArenaMeshes::RunOff(const ArenaSize& s, Colour colour) {
    // Reaches under the stands and round the goals; the turf sits a hair above it. Each layer
    // has a hole where the layer above covers it (less a small overlap, so no seam opens at a
    // grazing angle): a software renderer pays for every hidden pixel it shades.
    const float x = 2 * (s.length / 2 + s.goalDepth + s.wallThickness + kRunOff) + 2;
    const float z = 2 * (s.width / 2 + s.wallThickness + kRunOff) + 2;
    constexpr float kOverlap = 0.5f;
    MeshBuilder b;
    // With the default size this frame is 25.4 by 16.2 round a hole of 17 by 10, so it runs half a
    // unit under the turf on each side and one unit under the stands. The next frame repeats the
    // scheme one layer lower, at -0.05, with a hole of 24.4 by 15.2.
    AddFrame(b, x, z, s.length - 2 * kOverlap, s.width - 2 * kOverlap, -0.01f, colour);
    // The ground beyond the stands, so the view never shows the void under the horizon.
    AddFrame(b, 400, 400, x - 2 * kOverlap, z - 2 * kOverlap, -0.05f, Scale(colour, 0.7f));
    return b.Build("RunOff");
}

MeshRef ArenaMeshes::Lines(const ArenaSize& s) {
    MeshBuilder b;
    const engine::Mesh box = Primitives::Box();
    const float hx = s.length / 2, hz = s.width / 2;
    Rectangle(b, box, -hx, hx, -hz, hz);
    Strip(b, box, {0, 0, -hz}, {0, 0, hz});
    // The cap by pitch width keeps the circle within the touchlines of a narrow pitch: a half
    // width of 5.5 allows 2.2, so the usual 1.8 applies, while a half width of 3 brings it down to
    // 1.2.
    Circle(b, box, {}, std::min(1.8f, hz * 0.4f), 48);
    // The spots lie at 0.015, just over the 0.014 top of the strips, so the centre spot does not
    // fight with the halfway line that crosses it.
    b.Add(Primitives::Disc(0.12f, 16), Vec3{0, kLineHeight + 0.003f, 0}, {}, {1, 1, 1}, kWhite);
    // The minimums shrink the markings on small pitches. The default size gives a box 3 deep and
    // 3.5 to each side, with a goal area 1 deep and 2.3 to each side inside it.
    const float boxDepth = std::min(3.0f, hx * 0.4f);
    const float boxHalf = std::min(s.goalMouthWidth / 2 + 1.7f, hz - 0.5f);
    const float areaDepth = std::min(1.0f, boxDepth * 0.5f);
    const float areaHalf = std::min(s.goalMouthWidth / 2 + 0.5f, boxHalf - 0.3f);
    for (const float end : {-1.0f, 1.0f}) {
        Rectangle(b, box, end * hx, end * (hx - boxDepth), -boxHalf, boxHalf);
        Rectangle(b, box, end * hx, end * (hx - areaDepth), -areaHalf, areaHalf);
        b.Add(Primitives::Disc(0.09f, 12),
              Vec3{end * (hx - boxDepth * 0.8f), kLineHeight + 0.003f, 0}, {}, {1, 1, 1}, kWhite);
        // The arc at the top of the box.
        const float r = boxDepth * 0.45f;
        // The arc is centred on the penalty spot and bulges towards the halfway line, hence -end.
        // By default the spot is at x = 6.6 and the radius is 1.35, so over its 0.9 radians to
        // each side the arc runs from x = 5.25 in the middle to about 5.76 at its ends, all of it
        // outside the box line at x = 6.
        const Vec3 centre{end * (hx - boxDepth * 0.8f), 0, 0};
        const int n = 16;
        for (int i = 0; i < n; ++i) {
            const float a0 = -0.9f + 1.8f * static_cast<float>(i) / n;
            const float a1 = -0.9f + 1.8f * static_cast<float>(i + 1) / n;
            Strip(b, box, centre + Vec3{-end * std::cos(a0) * r, 0, std::sin(a0) * r},
                  centre + Vec3{-end * std::cos(a1) * r, 0, std::sin(a1) * r});
        }
    }
    return b.Build("Lines");
}

MeshRef ArenaMeshes::Boards(const ArenaSize& s) {
    static const Colour kAds[] = {{0.10f, 0.30f, 0.85f, 1}, {0.95f, 0.80f, 0.10f, 1},
                                  {0.85f, 0.12f, 0.15f, 1}, {0.10f, 0.10f, 0.12f, 1},
                                  {0.10f, 0.70f, 0.75f, 1}, {0.95f, 0.45f, 0.10f, 1}};
    constexpr int kDarkSponsor = 3;
    MeshBuilder b;
    const engine::Mesh box = Primitives::Box();
    const float t = s.wallThickness, h = s.wallHeight;
    const Colour frame{0.16f, 0.17f, 0.20f, 1};
    // Counts on across all the boards, because the lambda captures it by reference, so the
    // sponsors follow one another from board to board instead of starting afresh on each. The
    // order of the panels calls therefore decides which colour lands where.
    int ad = 0;
    // Panels on the pitch side of a board running from a to b (face offset towards the pitch).
    auto panels = [&](Vec3 a, Vec3 c, Vec3 inward) {
        const Vec3 d = c - a;
        const float length = d.Length();
        // Picks the whole number of panels that comes closest to 2.2 each, then stretches them to
        // fit. A side of 18 gives 8.18, so 8 panels with a step of 2.25, each 2.17 wide after the
        // 0.08 gap. The minimum of 1 keeps the division below valid on very short boards.
        const int count = std::max(1, static_cast<int>(std::round(length / 2.2f)));
        const Vec3 step = d / static_cast<float>(count);
        const bool alongX = std::abs(d.x) > std::abs(d.z);
        for (int i = 0; i < count; ++i) {
            // The offsets stack the layers in front of the board so that none share a plane. A
            // panel 0.02 thick centred 0.012 out covers 0.002 to 0.022; the logo band, centred at
            // 0.016 and 0.025 thick, reaches 0.0285 and so shows in front of the panel.
            const Vec3 mid = a + step * (static_cast<float>(i) + 0.5f) + inward * 0.012f;
            const float w = step.Length() - 0.08f;
            const int sponsor = (ad++) % 6;
            const Vec3 size = alongX ? Vec3{w, h * 0.72f, 0.02f} : Vec3{0.02f, h * 0.72f, w};
            b.Add(box, mid + Vec3{0, h * 0.46f, 0}, {}, size, kAds[sponsor]);
            // A white logo band across the middle of every other panel, and always on the dark
            // sponsor's: the way the panels fall it only ever came on odd ones, and without its
            // logo it was a black gap in the boards.
            if (i % 2 == 0 || sponsor == kDarkSponsor) {
                const Vec3 band =
                    alongX ? Vec3{w * 0.6f, h * 0.16f, 0.025f} : Vec3{0.025f, h * 0.16f, w * 0.6f};
                b.Add(box, mid + Vec3{0, h * 0.46f, 0} + inward * 0.004f, {}, band, kWhite);
            }
        }
    };
    for (const float side : {-1.0f, 1.0f}) {
        const float z = side * (s.width / 2 + t / 2);
        // The side boards run one wall thickness past each goal line and so fill the corners that
        // the end boards leave open.
        b.Add(box, Vec3{0, h / 2, z}, {}, {s.length + 2 * t, h, t}, frame);
        b.Add(box, Vec3{0, h + 0.03f, z}, {}, {s.length + 2 * t, 0.06f, t + 0.04f}, kWhite);
        panels({-s.length / 2, 0, side * s.width / 2}, {s.length / 2, 0, side * s.width / 2},
               {0, 0, -side});
        // Length of the end board on one side of the goal mouth: (11 - 3.6) / 2 = 3.7 by default.
        // The mouth itself gets no board.
        const float segment = (s.width - s.goalMouthWidth) / 2;
        for (const float end : {-1.0f, 1.0f}) {
            const float x = end * (s.length / 2 + t / 2);
            const float zc = side * (s.goalMouthWidth / 2 + segment / 2);
            b.Add(box, Vec3{x, h / 2, zc}, {}, {t, h, segment}, frame);
            b.Add(box, Vec3{x, h + 0.03f, zc}, {}, {t + 0.04f, 0.06f, segment}, kWhite);
            panels({end * s.length / 2, 0, side * s.goalMouthWidth / 2 + side * 0.06f},
                   {end * s.length / 2, 0, side * s.width / 2}, {-end, 0, 0});
        }
    }
    return b.Build("Boards");
}

MeshRef ArenaMeshes::GoalFrame(const ArenaSize& s, float end) {
    MeshBuilder b;
    const engine::Mesh post = Primitives::Cylinder(0.5f, 1, 12);
    const float p = s.postThickness;
    const float half = s.goalMouthWidth / 2 + p / 2;
    const float x = end * p / 2;
    const float top = s.goalHeight + p / 2;
    for (const float side : {-1.0f, 1.0f}) {
        Bar(b, post, {x, 0, side * half}, {x, top + p / 2, side * half}, p, kWhite);
        // Back stanchions that hold the net out.
        const float back = end * s.goalDepth;
        Bar(b, post, {x, top, side * half}, {back, top, side * half}, p * 0.5f, kWhite);
        Bar(b, post, {back, 0, side * half}, {back, top, side * half}, p * 0.5f, kWhite);
    }
    // Lengthened by half a post at each end, as the posts are at the top, so bar and posts fill
    // the corner together.
    Bar(b, post, {x, top, -half - p / 2}, {x, top, half + p / 2}, p, kWhite);
    Bar(b, post, {end * s.goalDepth, top, -half}, {end * s.goalDepth, top, half}, p * 0.5f, kWhite);
    Bar(b, post, {end * s.goalDepth, 0.02f, -half}, {end * s.goalDepth, 0.02f, half}, p * 0.5f,
        kWhite);
    return b.Build("GoalFrame");
}

// Repeats the centre lines used in GoalFrame, so the net hangs from the middle of the posts and
// bars. The two must change together.
MeshRef ArenaMeshes::GoalNet(const ArenaSize& s, float end) {
    MeshBuilder b;
    const engine::Mesh thread = Primitives::Box();
    const float cell = 0.16f, w = 0.014f;
    const float half = s.goalMouthWidth / 2 + s.postThickness / 2;
    const float top = s.goalHeight + s.postThickness / 2;
    const float back = end * s.goalDepth;
    const float front = end * s.postThickness / 2;
    const Colour c{1, 1, 1, 1};
    // Back wall.
    for (float z = -half; z <= half + 1e-3f; z += cell) {
        // The loops add 0.16 at a time and allow 0.001 past the end, so rounding that builds up in
        // the sum cannot drop a thread that belongs exactly on the edge. The last thread may stop
        // short of the far post: by default there are 24, the last at z = 1.82 where the post's
        // centre is at 1.86.
        Bar(b, thread, {back, 0, z}, {back, top, z}, w, c);
    }
    for (float y = cell / 2; y <= top + 1e-3f; y += cell) {
        Bar(b, thread, {back, y, -half}, {back, y, half}, w, c);
    }
    // Side walls and roof.
    for (float t = 0; t <= 1.0f + 1e-3f; t += cell / s.goalDepth) {
        // Here t is a share of the way from front to back, stepping by 0.16 / 1.1 = 0.145 by
        // default, which makes 7 rings of two side threads and one roof thread. A goal depth of
        // zero would leave the step without a usable value.
        const float x = front + (back - front) * t;
        for (const float side : {-1.0f, 1.0f}) {
            Bar(b, thread, {x, 0, side * half}, {x, top, side * half}, w, c);
        }
        Bar(b, thread, {x, top, -half}, {x, top, half}, w, c);
    }
    for (const float side : {-1.0f, 1.0f}) {
        for (float y = cell / 2; y <= top + 1e-3f; y += cell) {
            Bar(b, thread, {front, y, side * half}, {back, y, side * half}, w, c);
        }
    }
    for (float z = -half; z <= half + 1e-3f; z += cell) {
        Bar(b, thread, {front, top, z}, {back, top, z}, w, c);
    }
    return b.Build("GoalNet");
}

MeshRef ArenaMeshes::Stands(const ArenaSize& s, const ArenaColours& colours, bool benches) {
    MeshBuilder b;
    const engine::Mesh box = Primitives::Box();
    const engine::Mesh seatBox = WithoutBottom(box);
    const Colour concrete = colours.stand;
    const Colour riser = Scale(colours.stand, 0.8f);
    for (const Section& sec : Sections(s)) {
        // The boxes are added without rotation, so a stand along z gets its length and depth by
        // swapping the x and z sizes. Roofs and Trim do the same, which works only while sections
        // run along an axis.
        const bool alongX = sec.along.x != 0;
        for (int row = 0; row < kRows; ++row) {
            const float top = RowTop(row);
            const Vec3 mid = sec.origin + sec.back * (kRowDepth * (static_cast<float>(row) + 0.5f));
            const Vec3 size =
                alongX ? Vec3{sec.length, top, kRowDepth} : Vec3{kRowDepth, top, sec.length};
            // Each row is a solid block from the ground up to its tread, and the higher blocks
            // behind the lower ones form the steps.
            b.Add(box, mid + Vec3{0, top / 2, 0}, {}, size, row % 2 == 0 ? concrete : riser);
            // Seats: one colour per block of rows, a few colours across the stand.
            const int seatsPerRow = static_cast<int>(sec.length / kSeatPitch);
            // Cuts a row into four bands and shifts them by one after every four rows. With 42
            // seats, seat 10 gives 40 / 42 = 0 and seat 11 gives 44 / 42 = 1; in row 4 the same
            // seats give 1 and 2. The result goes up to 5, so it is wrapped to the number of
            // colours where it is used.
            const auto bandOf = [&](int i) {
                return static_cast<std::size_t>((i * 4) / std::max(1, seatsPerRow) + row / 4);
            };
            for (int i = 0; i < seatsPerRow;) {
                // A bench runs over every seat of one colour band; single seats otherwise.
                int last = i + 1;
                while (benches && last < seatsPerRow && bandOf(last) == bandOf(i)) {
                    ++last;
                }
                // Middle of the run from i to last, which is half a pitch past i for a single
                // seat. With benches in a row of 42, the first run covers seats 0 to 10: its
                // centre is 5.5 * 0.55 - 11.7 = -8.675 and its length 11 * 0.55 - 0.13 = 5.92,
                // while a single seat comes out at 0.42.
                const float along =
                    (static_cast<float>(i + last) * 0.5f) * kSeatPitch - sec.length / 2;
                const float length =
                    static_cast<float>(last - i) * kSeatPitch - (kSeatPitch - 0.42f);
                const Colour seat = colours.seats[bandOf(i) % colours.seats.size()];
                // Raised by half its height of 0.24, the seat rests right on the tread, which is
                // why its missing bottom face cannot show.
                const Vec3 at =
                    mid + sec.along * along + sec.back * 0.18f + Vec3{0, top + 0.12f, 0};
                const Vec3 seatSize =
                    alongX ? Vec3{length, 0.24f, 0.36f} : Vec3{0.36f, 0.24f, length};
                b.Add(seatBox, at, {}, seatSize, seat);
                // Moves on by a whole bench; last is at least i + 1, so the loop always ends.
                i = last;
            }
        }
        // The back wall and roof edge, so the stand reads as a building and not a staircase.
        const float top = RowTop(kRows - 1);
        const Vec3 backMid = sec.origin + sec.back * (kRowDepth * kRows + 0.2f);
        const Vec3 wall =
            alongX ? Vec3{sec.length, top + 2.2f, 0.4f} : Vec3{0.4f, top + 2.2f, sec.length};
        b.Add(box, backMid + Vec3{0, (top + 2.2f) / 2, 0}, {}, wall, Scale(concrete, 0.6f));
    }
    return b.Build("Stands");
}

std::vector<CrowdChunk> ArenaMeshes::Crowd(const ArenaSize& s, float density, unsigned seed,
                                           const std::vector<Colour>& home) {
    static const Colour kShirts[] = {{0.85f, 0.15f, 0.15f, 1}, {0.15f, 0.30f, 0.80f, 1},
                                     {0.95f, 0.95f, 0.95f, 1}, {0.95f, 0.80f, 0.15f, 1},
                                     {0.15f, 0.15f, 0.18f, 1}, {0.20f, 0.60f, 0.30f, 1},
                                     {0.95f, 0.50f, 0.15f, 1}, {0.60f, 0.20f, 0.60f, 1}};
    static const Colour kSkins[] = {{0.96f, 0.80f, 0.66f, 1},
                                    {0.80f, 0.60f, 0.45f, 1},
                                    {0.55f, 0.38f, 0.26f, 1},
                                    {0.35f, 0.24f, 0.17f, 1}};
    // Every draw comes from this one sequence, so the same arguments give the same crowd in every
    // call. Adding, removing or reordering a draw below changes all spectators after it.
    std::minstd_rand rng(seed == 0 ? 1u : seed);  // its own generator: the match's stays untouched
    std::uniform_real_distribution<float> unit(0, 1);
    const engine::Mesh body = WithoutBottom(Primitives::Box({0.36f, 0.5f, 0.26f}));
    const engine::Mesh head = WithoutBottom(Primitives::Box({0.2f, 0.22f, 0.2f}));
    const engine::Mesh arm = Primitives::Box({0.09f, 0.45f, 0.09f});
    std::vector<CrowdChunk> chunks;
    for (const Section& sec : Sections(s)) {
        constexpr int kPieces = 3;  // each stand bobs in three parts
        const int seatsPerRow = static_cast<int>(sec.length / kSeatPitch);
        for (int piece = 0; piece < kPieces; ++piece) {
            // Multiplying before dividing spreads the remainder and loses no seat: 25 seats split
            // into 0-8, 8-16 and 16-25, each piece starting where the one before it stopped.
            const int first = seatsPerRow * piece / kPieces;
            const int last = seatsPerRow * (piece + 1) / kPieces;
            const float centreAlong =
                (static_cast<float>(first + last) * 0.5f) * kSeatPitch - sec.length / 2;
            // The chunk's origin is on the ground at the stand's front edge, in the middle of its
            // piece. Vertices are stored relative to it, so the mesh has to be drawn moved by this
            // centre.
            const Vec3 centre = sec.origin + sec.along * centreAlong;
            MeshBuilder b;
            for (int row = 0; row < kRows; ++row) {
                const float top = RowTop(row);
                for (int i = first; i < last; ++i) {
                    // A density of 1 fills every seat, since no draw exceeds 1.
                    if (unit(rng) > density) {
                        continue;
                    }
                    const float along =
                        (static_cast<float>(i) + 0.5f) * kSeatPitch - sec.length / 2;
                    const Vec3 seat =
                        sec.origin + sec.along * along +
                        sec.back * (kRowDepth * (static_cast<float>(row) + 0.5f) + 0.1f) +
                        Vec3{0, top, 0} - centre;
                    const float height = 0.9f + unit(rng) * 0.2f;
                    // The factor of 7.99 keeps the index at 7 or below even for a draw of 1. It
                    // must follow the length of kShirts, as 3.99 below follows that of kSkins.
                    Colour shirt = kShirts[static_cast<int>(unit(rng) * 7.99f)];
                    // With an empty home list the draw is skipped as well, so the same seed then
                    // seats a different crowd.
                    if (!home.empty() && unit(rng) < 0.5f) {
                        shirt = home[static_cast<std::size_t>(unit(rng) * 0.999f *
                                                              static_cast<float>(home.size()))];
                    }
                    const Colour skin = kSkins[static_cast<int>(unit(rng) * 3.99f)];
                    const float yaw = (unit(rng) - 0.5f) * 30;
                    const Quat turn = Quat::Euler(0, yaw, 0);
                    // The body stretches with the height while the head only moves up: at height 1
                    // the body spans 0.05 to 0.55 above the tread and the head 0.56 to 0.78.
                    b.Add(body, seat + Vec3{0, 0.3f * height, 0}, turn, {1, height, 1}, shirt);
                    b.Add(head, seat + Vec3{0, 0.67f * height, 0}, turn, {1, 1, 1}, skin);
                    // Some wave their arms.
                    if (unit(rng) < 0.12f) {
                        b.Add(arm, seat + Vec3{0.22f, 0.75f * height, 0},
                              turn * Quat::Euler(0, 0, -20), {1, 1, 1}, skin);
                    }
                }
            }
            // A piece with nobody in it adds no chunk, so the result holds at most 12 and can be
            // empty.
            if (b.triangleCount() > 0) {
                chunks.push_back({b.Build("Crowd"), centre});
            }
        }
    }
    return chunks;
}

namespace {

// Where a stand's roof sits: over its back rows, sloping up towards the pitch.
constexpr int kRoofFirstRow = 5;
constexpr float kRoofRise = 2.6f;  // above the back wall's top

// Every stand but the near one: the match's cameras look across the pitch from -z.
bool UnderRoof(const Section& sec) {
    return sec.back.z > -0.5f;
}

// Measured from the tread of the last row: 5.52 + 2.6 = 8.12, which is 0.4 above the back wall's
// top at 7.72.
float RoofHeight() {
    return RowTop(ArenaMeshes::kRows - 1) + kRoofRise;
}

Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace

MeshRef ArenaMeshes::Roofs(const ArenaSize& s, const ArenaColours& colours) {
    MeshBuilder b;
    const engine::Mesh box = Primitives::Box();
    const engine::Mesh post = Primitives::Cylinder(0.5f, 1, 8);
    const Colour metal = Mix(Scale(colours.stand, 0.6f), {0.3f, 0.31f, 0.34f, 1}, 0.6f);
    const Colour steel{0.62f, 0.64f, 0.68f, 1};
    const float front = kRowDepth * static_cast<float>(kRoofFirstRow);
    // The extra 0.4 is the thickness of the back wall, so the roof covers it and ends flush with
    // its outer face: from 4.0 to 10.0 behind the front edge.
    const float back = kRowDepth * static_cast<float>(kRows) + 0.4f;
    const float y = RoofHeight();
    for (const Section& sec : Sections(s)) {
        // Only the near stand is skipped here; colours.roof is not consulted. Trim does check it
        // before adding the roof edge, so the caller has to build roofs by the same flag for the
        // two to match.
        if (!UnderRoof(sec)) {
            continue;
        }
        const bool alongX = sec.along.x != 0;
        const float depth = back - front;
        const Vec3 mid = sec.origin + sec.back * (front + depth / 2) + Vec3{0, y, 0};
        b.Add(box, mid, {},
              alongX ? Vec3{sec.length, 0.22f, depth} : Vec3{depth, 0.22f, sec.length}, metal);
        // Posts along the roof's front edge, standing on the rows below it.
        const int posts = std::max(2, static_cast<int>(sec.length / 6.5f));
        // Counts gaps, so there is one post more than that: a stand of 23.4 gives 3 gaps and 4
        // posts, the outer two right at its ends.
        for (int i = 0; i <= posts; ++i) {
            const float along =
                -sec.length / 2 + sec.length * static_cast<float>(i) / static_cast<float>(posts);
            const Vec3 foot = sec.origin + sec.along * along + sec.back * (front + 0.3f);
            // The top of each post ends at the middle of the 0.22 thick slab, out of sight.
            Bar(b, post, foot + Vec3{0, RowTop(kRoofFirstRow), 0}, foot + Vec3{0, y, 0}, 0.18f,
                steel);
        }
    }
    return b.Build("Roofs");
}

MeshRef ArenaMeshes::Trim(const ArenaSize& s, const ArenaColours& colours) {
    MeshBuilder b;
    const engine::Mesh box = Primitives::Box();
    const Colour trim = colours.trim;
    // The 2.2 repeats the wall height above the last row in Stands; if only one changes, the strip
    // floats over the wall or sinks into it.
    const float wallTop = RowTop(kRows - 1) + 2.2f;
    for (const Section& sec : Sections(s)) {
        const bool alongX = sec.along.x != 0;
        const auto strip = [&](Vec3 at, float height) {
            b.Add(box, at, {},
                  alongX ? Vec3{sec.length, height, 0.08f} : Vec3{0.08f, height, sec.length}, trim);
        };
        // The lip of the first row, facing the pitch.
        strip(sec.origin - sec.back * 0.04f + Vec3{0, RowTop(0) - 0.1f, 0}, 0.16f);
        // The top of the back wall.
        strip(sec.origin + sec.back * (kRowDepth * kRows + 0.2f) + Vec3{0, wallTop + 0.08f, 0},
              0.16f);
        if (colours.roof && UnderRoof(sec)) {
            // Lies against the slab's front face and, at 0.3 high, covers its whole 0.22 edge.
            strip(sec.origin + sec.back * (kRowDepth * static_cast<float>(kRoofFirstRow) - 0.04f) +
                      Vec3{0, RoofHeight(), 0},
                  0.3f);
        }
    }
    return b.Build("Trim");
}

// Places a tower one unit beyond the last row in both directions, in the empty corner between two
// stands: 22.3 and 17.7 from the centre by default. Towers and lamps both read these points, which
// keeps them together.
std::vector<Vec3> ArenaMeshes::FloodlightPositions(const ArenaSize& s) {
    const float x =
        s.length / 2 + s.goalDepth + s.wallThickness + kRunOff + kRowDepth * kRows + 1.0f;
    const float z = s.width / 2 + s.wallThickness + kRunOff + kRowDepth * kRows + 1.0f;
    return {{-x, 0, -z}, {x, 0, -z}, {-x, 0, z}, {x, 0, z}};
}

MeshRef ArenaMeshes::FloodlightTowers(const ArenaSize& s) {
    MeshBuilder b;
    const engine::Mesh mast = Primitives::Cylinder(0.5f, 1, 10);
    const engine::Mesh box = Primitives::Box();
    const Colour grey{0.55f, 0.57f, 0.60f, 1};
    for (const Vec3 at : FloodlightPositions(s)) {
        Bar(b, mast, at, at + Vec3{0, 16, 0}, 0.5f, grey);
        // The panel spans 15.9 to 17.7, overlapping the top of the mast, and turns to face the
        // middle of the pitch.
        b.Add(box, at + Vec3{0, 16.8f, 0}, Quat::LookRotation(Flat(-at).Normalized()),
              {3.2f, 1.8f, 0.3f}, Scale(grey, 0.6f));
    }
    return b.Build("FloodlightTowers");
}

MeshRef ArenaMeshes::FloodlightLamps(const ArenaSize& s) {
    MeshBuilder b;
    const engine::Mesh lamp = Primitives::Box({0.6f, 0.45f, 0.1f});
    for (const Vec3 at : FloodlightPositions(s)) {
        const Quat facing = Quat::LookRotation(Flat(-at).Normalized());
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                // A grid of four by three, centred on the panel: x runs from -1.05 to 1.05 and y
                // from 16.25 to 17.35 round 16.8. At z = 0.2 a lamp 0.1 deep has its back on the
                // panel's front face at 0.15. The numbers belong to the panel in FloodlightTowers
                // and must move with it.
                const Vec3 local{-1.05f + 0.7f * static_cast<float>(c),
                                 16.25f + 0.55f * static_cast<float>(r), 0.2f};
                b.Add(lamp, at + facing * local, facing, {1, 1, 1}, {1, 1, 0.92f, 1});
            }
        }
    }
    return b.Build("FloodlightLamps");
}
