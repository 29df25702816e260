/*
 * Builds the visible meshes for level props from their kind and size, and moves the two kinds that
 * are animated. Dress hangs a child named kViewName under the prop, and the builder for its kind
 * adds meshes beneath that child through Show. The child's presence also marks the prop as
 * dressed, and Animate finds it by the same name, so it does nothing before Dress has run.
 * Movement is applied to the view or its parts, which leaves the prop's own transform alone.
 */
#include "game/presentation/PropMeshes.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

using engine::Colour;
using engine::GameObject;
using engine::MeshBuilder;
using engine::MeshRenderer;
using engine::Primitives;
using engine::Quat;
using engine::Vec3;
using Kind = PropLook::Kind;

namespace {

constexpr const char* kViewName = "PropView";

engine::MaterialRef Material(const char* name, Colour colour = {1, 1, 1, 1},
                             engine::TextureRef texture = nullptr) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->color = colour;
    m->mainTexture = std::move(texture);
    return m;
}

// Turns the collected shapes into one child of the view with a material of its own, so the surface
// settings a builder changes on the returned renderer stay with that part. The layer is copied
// from the view, which must have its own set first.
MeshRenderer& Show(GameObject& view, const char* name, MeshBuilder& mesh,
                   Colour colour = {1, 1, 1, 1}) {
    GameObject& o = engine::CreateObject(name);
    o.transform().SetParent(&view.transform(), false);
    o.SetLayer(view.layer());
    return o.AddComponent<MeshRenderer>(mesh.Build(name), Material(name, colour));
}

void FinishArea(GameObject& view, Vec3 size) {
    // A flat pad the size of the trigger's floor, a bright ring round it and a chequered flag.
    const float radius = std::max(0.3f, std::min(size.x, size.z) / 2);
    MeshBuilder pad;
    pad.Add(Primitives::Disc(radius, 40, {0.2f, 0.95f, 0.4f, 0.45f}), Vec3{0, 0.02f, 0});
    auto& padView = Show(view, "Pad", pad);
    padView.surface.unlit = true;
    // The pad's 0.45 alpha needs this to let the turf show through.
    padView.surface.transparent = true;
    padView.castShadows = false;
    MeshBuilder ring;
    ring.Add(Primitives::Torus(radius, 0.06f, 40, 8, {0.5f, 1, 0.6f, 1}), Vec3{0, 0.05f, 0});
    auto& ringView = Show(view, "Ring", ring);
    ringView.surface.emissive = {0.2f, 1, 0.4f, 1};
    ringView.surface.emissiveIntensity = 0.8f;
    ringView.castShadows = false;
    MeshBuilder flag;
    flag.Add(Primitives::Cylinder(0.035f, 1.6f, 8, true, {0.9f, 0.9f, 0.9f, 1}), Vec3{0, 0.8f, 0});
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const Colour c =
                (row + col) % 2 == 0 ? Colour{0.05f, 0.05f, 0.05f, 1} : Colour{1, 1, 1, 1};
            // Columns start at x 0.1, so the first square's edge is at 0.04, just clear of the
            // 0.035 pole. Rows run down from 1.52, putting the flag's top at 1.58, below the
            // pole's 1.6.
            flag.Add(Primitives::Box({0.12f, 0.12f, 0.02f}, c),
                     Vec3{0.1f + 0.12f * static_cast<float>(col),
                          1.52f - 0.12f * static_cast<float>(row), 0});
        }
    }
    Show(view, "Flag", flag).castShadows = true;
}

void Crate(GameObject& view, Vec3 size) {
    MeshBuilder box;
    // Centred on the prop's origin, unlike the obstacle, which stands with its base there.
    box.Add(Primitives::Box(size, {0.78f, 0.52f, 0.25f, 1}), Vec3{});
    // Dark slats on the faces, as a crate has.
    const Colour slat{0.45f, 0.28f, 0.12f, 1};
    for (const float s : {-1.0f, 1.0f}) {
        // The 2% excess keeps the slats' faces in front of the box's instead of flickering in the
        // same plane. For a height of 1 they sit at 0.36 above and below the middle.
        box.Add(Primitives::Box({size.x * 1.02f, size.y * 0.14f, size.z * 1.02f}, slat),
                Vec3{0, s * size.y * 0.36f, 0});
    }
    box.Add(Primitives::Box({size.x * 0.14f, size.y * 1.02f, size.z * 1.02f}, slat), Vec3{});
    Show(view, "Crate", box).surface.roughness = 0.9f;
}

void Cone(GameObject& view, Vec3 size) {
    const float r = size.x / 2;
    MeshBuilder cone;
    cone.Add(Primitives::Box({size.x * 1.1f, 0.04f, size.x * 1.1f}, {0.9f, 0.15f, 0.1f, 1}),
             Vec3{0, 0.02f, 0});
    // Raised by the base plate's 0.04 thickness so that the cone rests on top of it.
    cone.Add(Primitives::Cone(r, size.y, 16, true, {0.95f, 0.2f, 0.1f, 1}),
             Vec3{0, 0.04f + size.y / 2, 0});
    // The white band has straight sides, so its radius must exceed the cone's at the band's lower
    // edge. At height 1 that edge is at 0.44, where the cone has narrowed to 0.6 r, and 0.62 r
    // just covers it.
    cone.Add(Primitives::Cylinder(r * 0.62f, size.y * 0.12f, 16, true, {1, 1, 1, 1}),
             Vec3{0, size.y * 0.5f, 0});
    auto& r2 = Show(view, "Cone", cone);
    r2.surface.emissive = {0.6f, 0.05f, 0.0f, 1};
    r2.surface.emissiveIntensity = 0.35f;
}

void Obstacle(GameObject& view, Vec3 size) {
    MeshBuilder block;
    block.Add(Primitives::Box(size, {0.85f, 0.12f, 0.1f, 1}), Vec3{0, size.y / 2, 0});
    // White warning bands.
    for (const float y : {0.3f, 0.7f}) {
        // At height 2 the bands are centred at 0.6 and 1.4, each 0.2 tall, and slightly oversized
        // so they show outside the block.
        block.Add(Primitives::Box({size.x * 1.02f, size.y * 0.1f, size.z * 1.02f}, {1, 1, 1, 1}),
                  Vec3{0, size.y * y, 0});
    }
    auto& r = Show(view, "Block", block);
    r.surface.emissive = {0.5f, 0.02f, 0.0f, 1};
    r.surface.emissiveIntensity = 0.3f;
}

void RedArea(GameObject& view, Vec3 size) {
    MeshBuilder zone;
    zone.Add(Primitives::Box({size.x, 0.02f, size.z}, {1, 0.1f, 0.1f, 0.4f}), Vec3{0, 0.02f, 0});
    auto& floor = Show(view, "Zone", zone);
    floor.surface.unlit = true;
    floor.surface.transparent = true;
    floor.castShadows = false;
    MeshBuilder edge;
    const Colour red{1, 0.15f, 0.1f, 1};
    for (const float s : {-1.0f, 1.0f}) {
        // Each strip is centred on the boundary, so half its 0.08 width lies outside the area.
        edge.Add(Primitives::Box({size.x, 0.06f, 0.08f}, red), Vec3{0, 0.04f, s * size.z / 2});
        edge.Add(Primitives::Box({0.08f, 0.06f, size.z}, red), Vec3{s * size.x / 2, 0.04f, 0});
    }
    auto& border = Show(view, "Edge", edge);
    border.surface.unlit = true;
    border.castShadows = false;
}

void Coin(GameObject& view, Vec3 size) {
    MeshBuilder coin;
    // Tipped a quarter turn so the coin stands on its edge. The tilt is baked into the mesh,
    // leaving the view's rotation free for Animate to overwrite.
    coin.Add(Primitives::Cylinder(size.x / 2, 0.06f, 24, true, {1, 0.8f, 0.15f, 1}), Vec3{},
             Quat::Euler(90, 0, 0));
    auto& r = Show(view, "Coin", coin);
    r.surface.roughness = 0.25f;
    r.surface.emissive = {1, 0.7f, 0.1f, 1};
    r.surface.emissiveIntensity = 0.5f;
}

// Fixed in size whatever the prop's: a 0.9 pole with the pennant reaching from its axis to x 0.4.
void PileFlag(GameObject& view, Vec3 /*size*/) {
    MeshBuilder pennant;
    pennant.Add(Primitives::Cylinder(0.03f, 0.9f, 8, true, {0.9f, 0.9f, 0.9f, 1}),
                Vec3{0, 0.45f, 0});
    pennant.Add(Primitives::Box({0.4f, 0.26f, 0.02f}, {1, 0.85f, 0.1f, 1}), Vec3{0.2f, 0.76f, 0});
    auto& r = Show(view, "Pennant", pennant);
    r.surface.emissive = {1, 0.75f, 0.05f, 1};
    r.surface.emissiveIntensity = 0.5f;
}

void GoalBlock(GameObject& view, Vec3 size) {
    // A barrier of red and white bars across the mouth: no way through here.
    MeshBuilder bars;
    const int count = 7;
    for (int i = 0; i < count; ++i) {
        // Spreads the posts evenly from one end to the other: with size.z 6 they stand at -3, -2
        // and so on up to 3. The cast keeps the division from truncating to whole numbers.
        const float z = (static_cast<float>(i) / (count - 1) - 0.5f) * size.z;
        bars.Add(Primitives::Box({0.08f, size.y, 0.08f}, {0.95f, 0.95f, 0.95f, 1}),
                 Vec3{0, size.y / 2, z});
    }
    for (const float y : {0.3f, 0.65f, 1.0f}) {
        // The 0.95 factor keeps the top rail within the height: at size.y 2 its centre is at 1.9
        // and its upper face at 1.95.
        bars.Add(Primitives::Box({0.1f, 0.1f, size.z}, {0.9f, 0.15f, 0.1f, 1}),
                 Vec3{0, size.y * y * 0.95f, 0});
    }
    Show(view, "Bars", bars).surface.roughness = 0.6f;
}

}  // namespace

// Returns true only when this call created the view, so repeated calls on the same prop are
// harmless and build nothing twice.
bool PropMeshes::Dress(PropLook& look) {
    GameObject& prop = look.gameObject();
    if (prop.transform().Find(kViewName) != nullptr) {
        return false;
    }
    GameObject& view = engine::CreateObject(kViewName);
    view.transform().SetParent(&prop.transform(), false);
    // Has to come before the builders run, because Show hands this layer on to each part.
    view.SetLayer(prop.layer());
    // A kind with no case here would get an empty view that still counts as dressed, so a new kind
    // needs its builder added.
    switch (look.kind) {
        case Kind::FinishArea:
            FinishArea(view, look.size);
            break;
        case Kind::Box:
            Crate(view, look.size);
            break;
        case Kind::Cone:
            Cone(view, look.size);
            break;
        case Kind::Obstacle:
            Obstacle(view, look.size);
            break;
        case Kind::RedArea:
            RedArea(view, look.size);
            break;
        case Kind::Coin:
            Coin(view, look.size);
            break;
        case Kind::PileFlag:
            PileFlag(view, look.size);
            break;
        case Kind::GoalBlock:
            GoalBlock(view, look.size);
            break;
    }
    return true;
}

void PropMeshes::Animate(PropLook& look, float time) {
    engine::Transform* view = look.transform().Find(kViewName);
    if (view == nullptr) {
        return;
    }
    if (look.kind == Kind::Coin) {
        // Pose comes from the absolute time instead of being accumulated, so uneven frames cause
        // no drift. The coin turns once every 2 units of time and bobs 0.08 either way.
        view->SetLocalRotation(Quat::Euler(0, time * 180, 0));
        view->SetLocalPosition({0, 0.08f * std::sin(time * 3), 0});
    } else if (look.kind == Kind::FinishArea) {
        if (engine::Transform* ring = view->Find("Ring")) {
            // Pulses between 0.94 and 1.06 across the floor, while y stays at 1 so the ring keeps
            // its thickness. The name must match the one FinishArea gives it.
            const float s = 1 + 0.06f * std::sin(time * 5);
            ring->SetLocalScale({s, 1, s});
        }
    }
}
