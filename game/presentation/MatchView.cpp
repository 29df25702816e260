/*
 * Gives a running match its visible side: pitch, goals, stadium, crowd, figures, ball, marker and
 * props are hung as renderers on the objects the game logic owns. Start builds the pitch, sun and
 * camera, then DressNewcomers adds whatever exists by then; Update repeats that scan, since
 * objects appear late or are replaced. The handles kept here go empty with their objects, which is
 * how a loss is noticed. The pitch is built first in default colours and recoloured once the
 * stadium is known. LateUpdate rolls the ball and moves props and marker.
 */
#include "game/presentation/MatchView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"
#include "game/match/CameraMotion.h"
#include "game/match/CoachingHud.h"
#include "game/match/FootballerLook.h"
#include "game/match/GameLogic.h"
#include "game/match/HudLayout.h"
#include "game/match/MatchTemplates.h"
#include "game/match/PitchLook.h"
#include "game/match/StadiumLook.h"
#include "game/presentation/ArenaCache.h"
#include "game/presentation/EffectView.h"
#include "game/presentation/FootballerRig.h"
#include "game/presentation/PropMeshes.h"
#include "game/state/GameConstants.h"

using engine::Colour;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kRescanSeconds = 0.5f;  // how often a fully dressed match looks for newcomers

// Opaque draw order (MeshRenderer::drawOrder): what covers goes before what it covers, so the
// software renderers many players have shade each pixel about once. Footballers, ball, goals
// and boards keep the default 0.
constexpr int kDrawOnGround = 1;  // markings on the turf, spectators in their seats
constexpr int kDrawStands = 2;
constexpr int kDrawGround = 3;

// Makes a new material on each call, so BuildStadium can recolour the turf or run-off later
// without touching another renderer.
engine::MaterialRef Material(const char* name, Colour colour = {},
                             engine::TextureRef texture = nullptr) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->color = colour;
    m->mainTexture = std::move(texture);
    return m;
}

// The layer is copied from the parent at this moment; a later change of the parent's layer is not
// followed here.
GameObject& Child(GameObject& parent, const char* name, Vec3 local = {}) {
    GameObject& o = engine::CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetLocalPosition(local);
    o.SetLayer(parent.layer());
    return o;
}

// Returns the renderer so the caller can set surface, shadows and draw order. The mesh may be
// null, as for the stands, which BuildCrowd fills in.
MeshRenderer& Show(GameObject& parent, const char* name, engine::MeshRef mesh,
                   engine::MaterialRef material, Vec3 local = {}) {
    GameObject& o = Child(parent, name, local);
    return o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

// Alpha is kept and nothing is clamped, so a factor above 1 can push a channel past 1.
Colour Scale(Colour c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a};
}

// The stadium's mowing colours, pulled a little apart so the stripes read from the stands.
std::vector<Colour> TurfColours(const std::vector<Colour>& grass) {
    std::vector<Colour> out = grass;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Even entries get darker and odd ones lighter: a channel of 0.5 becomes 0.45 in one
        // stripe and 0.54 in the next.
        out[i] = Scale(out[i], i % 2 == 0 ? 0.9f : 1.08f);
        out[i].a = 1;
    }
    return out;
}

// The light of a time of day: the sun (or the moon) and the sky's bounce, and how strongly
// the floodlights, where a stadium has them, light the pitch.
struct StadiumLight {
    float pitch, yaw;  // the key light's direction
    Colour colour;
    float intensity;
    Colour ambientSky, ambientGround;
    float ambient;
    // The floodlights' pools: strength, reach, and where the light seems to come from (a
    // fraction of the way out to the towers, at a height): close in and low, the stands stay dark.
    float floodlights, floodlightRange, floodlightSpread, floodlightHeight;
};

const StadiumLight& LightFor(TimeOfDay time) {
    // Day: high, white and hard, from behind the camera's left shoulder.
    static const StadiumLight kDay{.pitch = 52,
                                   .yaw = 35,
                                   .colour = {1, 0.96f, 0.88f, 1},
                                   .intensity = 1.1f,
                                   .ambientSky = {0.55f, 0.65f, 0.8f, 1},
                                   .ambientGround = {0.45f, 0.42f, 0.35f, 1},
                                   .ambient = 0.55f,
                                   .floodlights = 0.3f,
                                   .floodlightRange = 22,
                                   .floodlightSpread = 0.5f,
                                   .floodlightHeight = 9};
    // Evening: a low orange sun across the pitch, long shadows, a warm sky, lamps coming on.
    static const StadiumLight kEvening{.pitch = 17,
                                       .yaw = -62,
                                       .colour = {1, 0.62f, 0.34f, 1},
                                       .intensity = 1.15f,
                                       .ambientSky = {0.72f, 0.5f, 0.55f, 1},
                                       .ambientGround = {0.42f, 0.3f, 0.22f, 1},
                                       .ambient = 0.5f,
                                       .floodlights = 0.45f,
                                       .floodlightRange = 30,
                                       .floodlightSpread = 0.5f,
                                       .floodlightHeight = 9};
    // Night: a faint blue moon; the floodlights, low over the pitch, make it the brightest place.
    static const StadiumLight kNight{.pitch = 62,
                                     .yaw = 20,
                                     .colour = {0.55f, 0.65f, 1, 1},
                                     .intensity = 0.3f,
                                     .ambientSky = {0.2f, 0.25f, 0.45f, 1},
                                     .ambientGround = {0.08f, 0.08f, 0.1f, 1},
                                     .ambient = 0.42f,
                                     .floodlights = 3.0f,
                                     .floodlightRange = 11.5f,
                                     .floodlightSpread = 0.2f,
                                     .floodlightHeight = 4};
    switch (time) {
        case TimeOfDay::Evening:
            return kEvening;
        case TimeOfDay::Night:
            return kNight;
        case TimeOfDay::Day:
            break;
    }
    // Day, and a value outside the enum, end here.
    return kDay;
}

// What it tests is the rig, not renderers as such: a figure with a FootballerRig on it or below it
// counts as dressed, which keeps DressNewcomers from building a second body.
bool HasRenderers(const GameObject& o) {
    return o.GetComponentInChildren<FootballerRig>(true) != nullptr;
}

}  // namespace

MatchView* MatchView::Attach(engine::Engine& engine) {
    // Calling Attach again is harmless: the view already in the scene is returned and no second
    // one is made.
    if (MatchView* existing = engine.FindObjectOfType<MatchView>()) {
        return existing;
    }
    GameObject* pitch = engine.Find("Pitch");
    // The arena's size is read from PitchLook, so the match scene has to be loaded before a view
    // is attached.
    if (pitch == nullptr || pitch->GetComponent<PitchLook>() == nullptr) {
        engine::Log::Error("MatchView: no match scene is loaded (no Pitch with its measurements)");
        return nullptr;
    }
    GameObject& o = engine.CreateObject("MatchView");
    o.AddComponent<EffectView>();
    return &o.AddComponent<MatchView>();
}

namespace {

// PrepareArena and BuildCrowd both form their request here, so what is prepared ahead is described
// in the same terms as what the match later asks for.
ArenaCache::Ask SeatsAsk(const ArenaSize& size, const ArenaColours& colours,
                         engine::RenderQuality quality) {
    ArenaCache::Ask ask;
    ask.size = size;
    ask.colours = colours;
    ask.benches = quality != engine::RenderQuality::MEDIUM;
    ask.density = MatchView::CrowdDensity(quality);
    return ask;
}

}  // namespace

bool MatchView::PrepareArena(engine::Engine& engine) {
    GameObject* pitch = engine.Find("Pitch");
    const PitchLook* look = pitch != nullptr ? pitch->GetComponent<PitchLook>() : nullptr;
    const auto* renderer = engine.GetSystem<engine::Renderer>();
    // The pitch gives the size and the renderer the quality; without either the request cannot be
    // formed, and false says that nothing was prepared.
    if (look == nullptr || renderer == nullptr) {
        return false;
    }
    // The match draws its stadium when it starts; with none chosen, any of them.
    const int chosen = GameConstants::GetSelectedStadium();
    for (int stadium = 0; stadium < Catalog::kStadiums; ++stadium) {
        // A negative choice prepares every stadium in the catalogue, while a choice of 2 prepares
        // number 2 and skips the rest.
        if (chosen < 0 || chosen == stadium) {
            ArenaCache::Prepare(SeatsAsk(ArenaSize::From(*look), ArenaColours::ForStadium(stadium),
                                         renderer->quality()));
        }
    }
    return true;
}

// The share of the crowd shown at each quality; the 0.7 after the switch serves values the switch
// does not list.
float MatchView::CrowdDensity(engine::RenderQuality quality) {
    switch (quality) {
        case engine::RenderQuality::VERYLOW:
            return 0.25f;
        case engine::RenderQuality::LOW:
            return 0.5f;
        case engine::RenderQuality::MEDIUM:
            return 0.92f;
    }
    return 0.7f;
}

engine::RenderQuality MatchView::CurrentQuality() const {
    if (const auto* renderer = engine::Engine::Current().GetSystem<engine::Renderer>()) {
        return renderer->quality();
    }
    // Without a renderer the match counts as LOW: benches, a density of 0.5 and no shadows from
    // the stands.
    return engine::RenderQuality::LOW;
}

// The order matters. BuildPitch measures size_, which the stadium's meshes need, and the sun must
// exist before DressNewcomers reaches BuildStadium, which relights it for the time of day.
void MatchView::Start() {
    BuildPitch();
    EnsureSunAndCamera();
    DressNewcomers();
    LendCoachingTheCamera();
}

// The coaching gauges and arrow follow the footballers where this view's camera shows them.
void MatchView::LendCoachingTheCamera() {
    CoachingHud* coaching = CoachingHud::Of();
    if (coaching == nullptr) {
        return;
    }
    // Captures nothing: camera and interface are looked up on each call, so the function holds no
    // pointer to this view and follows a change of camera. It returns false when no point can be
    // given, and canvasPoint is then left untouched.
    coaching->toCanvas = [](engine::Vec3 world, engine::Vec2& canvasPoint) {
        const engine::Camera* camera = engine::Camera::main();
        const auto* ui = engine::Engine::Current().GetSystem<engine::UISystem>();
        if (camera == nullptr || ui == nullptr) {
            return false;
        }
        const engine::Vec2 screen = ui->screenSize();
        const float scale = HudLayout::ScaleFor(screen);
        const engine::Vec3 p = camera->WorldToScreenPoint(world, screen.x, screen.y);
        if (p.z <= 0 || scale <= 0) {
            return false;  // behind the camera
        }
        // From pixels to canvas units: at a scale of 0.5, pixel 960 is canvas 1920. The test above
        // also keeps a zero scale out of this division.
        canvasPoint = {p.x / scale, p.y / scale};
        return true;
    };
}

void MatchView::BuildPitch() {
    GameObject* pitch = engine::Engine::Current().Find("Pitch");
    const PitchLook* look = pitch != nullptr ? pitch->GetComponent<PitchLook>() : nullptr;
    // Leaving here keeps pitch_ empty, so the next scan tries again.
    if (look == nullptr) {
        return;
    }
    size_ = ArenaSize::From(*look);
    pitch_ = *pitch;
    // The pitch object sits half a metre under the turf (its collider's middle).
    GameObject& view = Child(*pitch, "PitchView");
    // A world position, which cancels the offset of the pitch object.
    view.transform().SetPosition({0, 0, 0});
    auto stripes = std::make_shared<engine::Texture>();
    stripes->name = "Turf";
    stripes->pattern = "stripes";
    // On the first build these are still the default colours; BuildStadium replaces them in this
    // same texture.
    stripes->colours = TurfColours(colours_.grass);
    auto& turf =
        Show(view, "Turf", ArenaMeshes::Turf(size_), Material("Turf", {}, stripes), {0, 0.002f, 0});
    turf.surface.uvScale = {5, 1};  // ten stripes across the pitch
    turf.surface.roughness = 0.95f;
    turf.castShadows = false;
    turf.drawOrder = kDrawGround;
    auto& runOff = Show(view, "RunOff", ArenaMeshes::RunOff(size_, Scale(colours_.grass[0], 0.78f)),
                        Material("RunOff"));
    runOff.surface.roughness = 1;
    runOff.castShadows = false;
    runOff.drawOrder = kDrawGround + 1;  // under the turf, so after it
    auto& lines = Show(view, "Lines", ArenaMeshes::Lines(size_), Material("Lines"));
    lines.castShadows = false;
    lines.drawOrder = kDrawOnGround;
    lines.surface.roughness = 0.9f;
    Show(view, "Boards", ArenaMeshes::Boards(size_), Material("Boards")).surface.roughness = 0.5f;
    // The number tells the mesh builders which end of the pitch the goal stands at.
    BuildGoal("PlayerGoal", -1);
    BuildGoal("EnemyGoal", 1);
}

void MatchView::BuildGoal(const char* name, float end) {
    GameObject* goal = engine::Engine::Current().Find(name);
    // A missing goal costs only its own view. BuildPitch is not repeated once pitch_ is set, so
    // both goals should be in the scene before it runs.
    if (goal == nullptr) {
        engine::Log::Warning(std::string("MatchView: the match has no ") + name);
        return;
    }
    GameObject& view = Child(*goal, "GoalView");
    Show(view, "GoalFrame", ArenaMeshes::GoalFrame(size_, end), Material("GoalFrame"))
        .surface.roughness = 0.3f;
    auto& net = Show(view, "GoalNet", ArenaMeshes::GoalNet(size_, end),
                     Material("GoalNet", {1, 1, 1, 0.75f}));
    // The material's alpha of 0.75 needs the transparent path, and both sides are drawn because
    // the net is seen from in front and from behind.
    net.surface.transparent = true;
    net.surface.doubleSided = true;
    net.castShadows = true;
}

void MatchView::BuildStadium() {
    const auto* look = engine::Engine::Current().FindObjectOfType<StadiumLook>();
    // stadiumBuilt_ stays false here, so Update keeps scanning until a stadium turns up.
    if (look == nullptr) {
        return;
    }
    GameObject& stadium = look->gameObject();
    stadium_ = stadium;
    colours_ = ArenaColours::ForStadium(look->stadium);
    // Re-dress the turf in this stadium's grass.
    if (GameObject* pitch = pitch_.Get()) {
        // The path is made of the names BuildPitch gave its objects; renaming one there means
        // changing it here too, or the turf silently keeps its old colours.
        if (engine::Transform* turf = pitch->transform().Find("PitchView/Turf")) {
            if (auto* r = turf->gameObject().GetComponent<MeshRenderer>(); r && r->material) {
                r->material->mainTexture->colours = TurfColours(colours_.grass);
            }
        }
        if (engine::Transform* runOff = pitch->transform().Find("PitchView/RunOff")) {
            if (auto* r = runOff->gameObject().GetComponent<MeshRenderer>(); r && r->material) {
                r->material->color = Scale(colours_.grass[0], 0.78f);
                r->material->color.a = 1;
            }
        }
    }
    GameObject& view = Child(stadium, "StadiumView");
    // World position and rotation are reset because the meshes are built from the pitch's
    // measurements and must line up with it, however the stadium object itself is placed.
    view.transform().SetPosition({0, 0, 0});
    view.transform().SetRotation({});
    auto& stands = Show(view, "Stands", nullptr, Material("Stands"));
    stands.surface.lowDetail = true;
    stands.drawOrder = kDrawStands;
    // stands_ and crowdRoot_ both have to be set before BuildCrowd, which reaches the stands and
    // the crowd's parent through them.
    stands_ = stands.gameObject();
    crowdRoot_ = Child(view, "Crowd");
    BuildCrowd();
    const StadiumLight& lighting = LightFor(colours_.time);
    if (colours_.roof) {
        auto& roofs = Show(view, "Roofs", ArenaMeshes::Roofs(size_, colours_), Material("Roofs"));
        roofs.surface.roughness = 0.6f;
        roofs.drawOrder = kDrawStands;
    }
    auto& trim = Show(view, "Trim", ArenaMeshes::Trim(size_, colours_), Material("Trim"));
    trim.castShadows = false;
    if (colours_.time != TimeOfDay::Day) {
        // After dark the fascias are lit strips, the brightest things round the pitch.
        trim.surface.unlit = true;
        trim.surface.emissive = colours_.trim;
        trim.surface.emissiveIntensity = 1;
    }
    if (colours_.lights) {
        Show(view, "FloodlightTowers", ArenaMeshes::FloodlightTowers(size_), Material("Towers"));
        auto& lamps =
            Show(view, "FloodlightLamps", ArenaMeshes::FloodlightLamps(size_), Material("Lamps"));
        lamps.surface.unlit = true;
        lamps.surface.emissive = {1, 0.97f, 0.85f, 1};
        lamps.surface.emissiveIntensity = 2;
        lamps.castShadows = false;
        for (const Vec3 at : ArenaMeshes::FloodlightPositions(size_)) {
            GameObject& glow =
                Child(view, "FloodlightGlow",
                      Vec3{at.x * lighting.floodlightSpread, lighting.floodlightHeight,
                           at.z * lighting.floodlightSpread});
            auto& light = glow.AddComponent<engine::Light>(engine::LightType::Point);
            light.colour = {1, 0.97f, 0.9f, 1};
            light.intensity = lighting.floodlights;
            light.range = lighting.floodlightRange;
        }
    }
    // sun_ is set only when this view made the sun; one that the scene brought along keeps its own
    // direction and colours.
    if (GameObject* sun = sun_.Get()) {
        if (auto* light = sun->GetComponent<engine::Light>()) {
            sun->transform().SetRotation(Quat::Euler(lighting.pitch, lighting.yaw, 0));
            light->colour = lighting.colour;
            light->intensity = lighting.intensity;
            light->ambientSky = lighting.ambientSky;
            light->ambientGround = lighting.ambientGround;
            light->ambientIntensity = lighting.ambient;
        }
    }
    // Called again for the camera, whose sky and ground colours come from the colours_ read above.
    EnsureSunAndCamera();
    // Set last, since Update starts to watch for a change of quality as soon as this is true.
    stadiumBuilt_ = true;
}

// Also serves as the rebuild after a change of quality: it clears the old sections, asks for seats
// that fit the new quality and swaps the mesh of the stands in place, leaving the rest of the
// stadium alone.
void MatchView::BuildCrowd() {
    GameObject* root = crowdRoot_.Get();
    if (root == nullptr) {
        return;
    }
    // Runs from the last child to the first, so the indices still to come stay valid if a
    // destroyed child leaves its parent at once.
    for (int i = root->transform().childCount() - 1; i >= 0; --i) {
        engine::Destroy(root->transform().GetChild(i)->gameObject());
    }
    crowd_.clear();
    // Remembered for Update, which compares it with the current quality; left unset, the crowd
    // would be rebuilt on every frame.
    crowdQuality_ = CurrentQuality();
    // Below MEDIUM the seats are benches, and the stands throw no shadows: their thousands of
    // small faces cost the renderer more than the few shadows they cast onto the pitch.
    const bool standShadows = crowdQuality_ == engine::RenderQuality::MEDIUM;
    const ArenaSeats& seats = ArenaCache::Get(SeatsAsk(size_, colours_, crowdQuality_));
    if (GameObject* stands = stands_.Get()) {
        if (auto* r = stands->GetComponent<MeshRenderer>()) {
            r->mesh = seats.stands;
            r->castShadows = standShadows;
        }
    }
    const auto material = Material("Crowd");
    float phase = 0;
    for (const CrowdChunk& chunk : seats.crowd) {
        auto& r = Show(*root, "CrowdChunk", chunk.mesh, material, chunk.centre);
        r.castShadows = standShadows;
        r.surface.lowDetail = true;
        r.drawOrder = kDrawOnGround;  // in front of the seats
        crowd_.push_back({r.gameObject(), chunk.centre, phase});
        // Sections start at 0, 1.7, 3.4 and so on, in radians, so neighbours do not rise together.
        phase += 1.7f;
    }
}

// May run more than once: it creates a sun or camera only where one is lacking, but sets the
// camera's sky colours each time.
void MatchView::EnsureSunAndCamera() {
    engine::Engine& engine = engine::Engine::Current();
    if (!sun_ && engine::Light::Sun() == nullptr) {
        GameObject& sun = engine.CreateObject("Sun");
        // From behind the camera's left shoulder, high: faces lit, shadows falling up-screen.
        sun.transform().SetRotation(Quat::Euler(52, 35, 0));
        auto& light = sun.AddComponent<engine::Light>();
        light.intensity = 1.1f;
        light.ambientIntensity = 0.55f;
        sun_ = sun;
    }
    engine::Camera* camera = engine.FindObjectOfType<engine::Camera>();
    // A camera found in the scene keeps its place, lens angle and fog; those are set only on one
    // made here.
    if (camera == nullptr) {
        // The lens goes on the match's camera rig, which places and moves it.
        CameraMotion* rig = engine.FindObjectOfType<CameraMotion>();
        GameObject& o = rig != nullptr ? rig->gameObject() : engine.CreateObject("MatchCamera");
        if (rig == nullptr) {
            o.SetTag("MainCamera");
            o.transform().SetPosition({0, 12.3f, -14.0f});
            o.transform().LookAt({0, 0, 0.6f});
        }
        camera = &o.AddComponent<engine::Camera>();
        if (rig != nullptr) {
            // The rig gets a handle to the new lens; without a rig the camera stands at the fixed
            // place given above.
            rig->lens = *camera;
        }
        camera->fieldOfView = rig != nullptr ? rig->fieldOfView : 40;
        camera->fogStart = 80;
        camera->fogEnd = 350;
        camera_ = o;
    }
    const Colour sky = colours_.sky;
    camera->clearColour = sky;
    // The horizon is a lighter version of the sky, capped at 1: red 0.5 gives 0.5 * 1.15 + 0.08 =
    // 0.655, while red 0.9 would give 1.115 and is cut to 1.
    camera->skyHorizon = {std::min(1.0f, sky.r * 1.15f + 0.08f),
                          std::min(1.0f, sky.g * 1.1f + 0.08f),
                          std::min(1.0f, sky.b * 1.05f + 0.06f), 1};
    camera->skyTop = Scale(sky, 0.7f);
    camera->skyGround = Scale(colours_.grass[0], 0.5f);
}

void MatchView::Update() {
    // The crowd bobs, each section to its own beat.
    const float t = static_cast<float>(engine::Time::time());
    for (const CrowdPiece& piece : crowd_) {
        if (GameObject* o = piece.object.Get()) {
            // The negative half of the wave is cut to 0, so a section sits still for half of each
            // beat and rises up to 0.06 in the other half. One beat lasts 2 * pi / 4.5, about 1.4
            // s.
            const float bob = std::max(0.0f, std::sin(t * 4.5f + piece.phase)) * 0.06f;
            o->transform().SetLocalPosition(piece.home + Vec3{0, bob, 0});
        }
    }
    if (stadiumBuilt_ && CurrentQuality() != crowdQuality_) {
        BuildCrowd();
    }
    // Unscaled time, so the scan goes on while the game's time is slowed or stopped.
    scanTimer_ -= engine::Time::unscaledDeltaTime();
    // While one of the expected pieces is lacking, the scan runs on every frame: a ball, a
    // stadium, two footballers, two keepers and the marker. Once all are there it falls back to
    // twice a second, unless the props change.
    const bool missing =
        !ball_ || !stadiumBuilt_ || footballers_.size() < 2 || keepers_.size() < 2 || !arrowCone_;
    if (missing || scanTimer_ <= 0 || PropsChanged()) {
        scanTimer_ = kRescanSeconds;
        DressNewcomers();
    }
}

// A level is destroyed and a new one placed on every attempt; the new one shows at once.
bool MatchView::PropsChanged() const {
    for (const engine::Ref<PropLook>& prop : props_) {
        if (!prop) {
            return true;
        }
    }
    // The counter catches what the handles cannot: a level placed while props_ is empty, such as
    // the first one.
    const GameLogic* logic = GameLogic::instance();
    return logic != nullptr && logic->levelsPlaced != propsSeenFor_;
}

// Can be repeated at will, since each step first checks what is already dressed. The order carries
// meaning: the pitch comes before the stadium that recolours it, and footballers come before
// keepers, whose shirts are chosen against the kits on the pitch.
void MatchView::DressNewcomers() {
    engine::Engine& engine = engine::Engine::Current();
    if (!pitch_) {
        BuildPitch();
    }
    if (!stadiumBuilt_) {
        BuildStadium();
    }
    // Handles of destroyed figures are dropped first; otherwise the sizes that Update checks would
    // go on counting them.
    std::erase_if(footballers_, [](const engine::Ref<GameObject>& r) { return !r; });
    std::erase_if(keepers_, [](const engine::Ref<GameObject>& r) { return !r; });
    for (const char* tag : {"Player", "Enemy"}) {
        for (GameObject* o : engine.FindGameObjectsWithTag(tag)) {
            // FootballerLook is required here because DressFootballer uses it without a check of
            // its own.
            if (o->GetComponent<FootballerLook>() != nullptr && !HasRenderers(*o)) {
                DressFootballer(*o);
            }
        }
    }
    for (GameObject* o : engine.FindGameObjectsWithTag("GoalKeeper")) {
        if (!HasRenderers(*o)) {
            DressKeeper(*o);
        }
    }
    if (!ball_) {
        if (GameObject* ball = engine.FindWithTag("Disc")) {
            DressBall(*ball);
        }
    }
    if (!arrowCone_) {
        DressArrow();
    }
    DressProps();
    if (const GameLogic* logic = GameLogic::instance()) {
        // Noted after the props are dressed. Without this PropsChanged would stay true and force a
        // full scan on every frame.
        propsSeenFor_ = logic->levelsPlaced;
    }
}

// A challenge level comes with every attempt: its props are dressed as soon as they show.
void MatchView::DressProps() {
    std::erase_if(props_, [](const engine::Ref<PropLook>& r) { return !r; });
    for (PropLook* look : engine::Engine::Current().FindObjectsOfType<PropLook>()) {
        // The search also returns props from earlier scans; only those for which Dress returns
        // true are added to the list.
        if (PropMeshes::Dress(*look)) {
            props_.push_back(*look);
        }
    }
}

void MatchView::DressFootballer(GameObject& footballer) {
    const FootballerLook* look = footballer.GetComponent<FootballerLook>();
    FootballerRig::Dress dress;
    dress.kit = look->kit;
    dress.skin = look->skin;
    dress.hair = look->hair;
    dress.boots = look->boots;
    dress.height = MatchTemplates::kFootballerHeight;
    // Adding the rig is also what marks the footballer as dressed for the next scan.
    footballer.AddComponent<FootballerRig>().Build(dress);
    footballers_.push_back(footballer);
}

namespace {

// Keeper shirts, as far apart as a few colours can be.
constexpr Colour kKeeperShirts[] = {{0.65f, 0.95f, 0.15f, 1},
                                    {0.95f, 0.2f, 0.75f, 1},
                                    {1, 0.55f, 0.05f, 1},
                                    {0.1f, 0.85f, 0.9f, 1},
                                    {0.55f, 0.3f, 0.95f, 1}};

// Straight-line distance in RGB, from 0 to about 1.73 for channels between 0 and 1; alpha is left
// out.
float ColourDistance(Colour a, Colour b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

}  // namespace

void MatchView::DressKeeper(GameObject& keeper) {
    // Each keeper wears a shirt no outfield side and not the other keeper wears: the farthest
    // of a few from the kits already on the pitch; black shorts, orange gloves.
    std::vector<Colour> taken = keeperShirts_;
    for (const engine::Ref<GameObject>& f : footballers_) {
        const FootballerLook* look = f ? f->GetComponent<FootballerLook>() : nullptr;
        if (look != nullptr && look->kit) {
            const engine::TextureRef& t = look->kit->mainTexture;
            // The first colour of the kit's texture stands for the whole shirt; a kit without a
            // texture, or with one that lists no colours, is judged by its plain colour.
            taken.push_back(t && !t->colours.empty() ? t->colours[0] : look->kit->color);
        }
    }
    std::size_t best = 0;
    // Each shirt is scored by its nearest taken colour, and the highest score wins. Against a
    // single red (1, 0, 0) the five score about 1.02, 0.78, 0.55, 1.53 and 1.09, so the fourth is
    // worn and the kit is named KeeperKit3. With nothing taken all score 1e9, and the strict
    // comparison keeps the first.
    float bestDistance = -1;
    for (std::size_t i = 0; i < std::size(kKeeperShirts); ++i) {
        float nearest = 1e9f;
        for (const Colour& c : taken) {
            nearest = std::min(nearest, ColourDistance(kKeeperShirts[i], c));
        }
        if (nearest > bestDistance) {
            bestDistance = nearest;
            best = i;
        }
    }
    const Colour shirt = kKeeperShirts[best];
    keeperShirts_.push_back(shirt);
    const Colour trim{shirt.r * 0.3f, shirt.g * 0.3f, shirt.b * 0.3f, 1};
    const std::string name = "KeeperKit" + std::to_string(best);
    const engine::TextureRef kit = std::make_shared<engine::Texture>(
        engine::Texture{name, "kit:hoops", {shirt, {0.08f, 0.08f, 0.08f, 1}, shirt, trim}, {}});
    FootballerRig::Dress dress;
    dress.kit = Material(name.c_str(), {}, kit);
    dress.gloves = true;
    dress.gloveColour = {1, 0.45f, 0.1f, 1};
    dress.hair = {0.1f, 0.07f, 0.05f, 1};
    dress.height = 1.85f;
    auto& rig = keeper.AddComponent<FootballerRig>();
    rig.keeper = true;
    // May still be empty, as keepers are dressed before the ball in a scan; DressBall then fills
    // it in.
    rig.watch = ball_;
    rig.Build(dress);
    keepers_.push_back(keeper);
}

void MatchView::DressBall(GameObject& ball) {
    auto panels = std::make_shared<engine::Texture>();
    panels->name = "Ball";
    panels->pattern = "checker";
    panels->colours = {{0.97f, 0.97f, 0.97f, 1}, {0.08f, 0.08f, 0.1f, 1}};
    auto mesh = std::make_shared<engine::Mesh>(
        engine::Primitives::Sphere(MatchTemplates::kBallRadius, 20, 14));
    mesh->SetName("Ball");
    auto& r = Show(ball, "BallView", mesh, Material("Ball", {}, panels));
    r.surface.roughness = 0.35f;
    ball_ = ball;
    // The panels are on a child, so SpinBall can turn them without turning the ball's own object.
    ballSkin_ = r.gameObject();
    // A new ball has no earlier position, so the first frame only records one and does not roll
    // from where the last ball was.
    haveBallPosition_ = false;
    // Keepers dressed earlier get the new ball to watch; those dressed later take it from ball_ in
    // DressKeeper.
    for (const auto& keeper : keepers_) {
        if (GameObject* k = keeper.Get()) {
            if (auto* rig = k->GetComponent<FootballerRig>()) {
                rig->watch = ball_;
            }
        }
    }
}

void MatchView::DressArrow() {
    const GameLogic* logic = GameLogic::instance();
    GameObject* arrow = logic != nullptr ? logic->playerArrowUI.Get() : nullptr;
    // Without game logic or its arrow, arrowCone_ stays empty, which Update counts as missing, so
    // this is tried again on the next frame.
    if (arrow == nullptr) {
        return;
    }
    auto mesh = std::make_shared<engine::Mesh>(engine::Primitives::Cone(0.16f, 0.36f, 16));
    mesh->SetName("Marker");
    GameObject& cone = Child(*arrow, "MarkerView");
    cone.transform().SetLocalRotation(Quat::Euler(180, 0, 0));  // apex down, at the head
    auto& r = cone.AddComponent<MeshRenderer>(mesh, Material("Marker", {1, 0.85f, 0.1f, 1}));
    r.surface.emissive = {1, 0.7f, 0.05f, 1};
    r.surface.emissiveIntensity = 0.6f;
    r.castShadows = false;
    arrow_ = *arrow;
    arrowCone_ = cone;
}

void MatchView::SpinBall() {
    GameObject* ball = ball_.Get();
    GameObject* skin = ballSkin_.Get();
    if (ball == nullptr || skin == nullptr) {
        return;
    }
    // Roll the panels with the ground the ball covers, whatever the physics does to its root.
    const Vec3 position = ball->transform().position();
    if (haveBallPosition_) {
        const Vec3 delta = Flat(position - lastBallPosition_);
        const float distance = delta.Length();
        // Below 1e-5 there is no reliable direction to divide out; 5 or more in one frame is
        // treated as the ball being moved elsewhere, not as rolling.
        if (distance > 1e-5f && distance < 5) {
            // Up crossed with the direction of travel gives a level axis at right angles to it:
            // for a ball moving along +z that is +x.
            const Vec3 axis = Cross(Vec3::Up(), delta / distance);
            // Distance over radius is the angle in radians, and 57.29578 turns it into degrees;
            // one full circumference comes out as 360.
            const float degrees = distance / MatchTemplates::kBallRadius * 57.29578f;
            // The new turn multiplies from the left, so it is about a world axis and is added to
            // the rolling done so far.
            skin->transform().SetRotation(Quat::AngleAxis(degrees, axis) *
                                          skin->transform().rotation());
        }
    }
    // Recorded even when the roll was skipped, so a jump is not measured again on the next frame.
    lastBallPosition_ = position;
    haveBallPosition_ = true;
}

void MatchView::LateUpdate() {
    SpinBall();
    const float now = static_cast<float>(engine::Time::time());
    for (const engine::Ref<PropLook>& prop : props_) {
        if (PropLook* look = prop.Get()) {
            PropMeshes::Animate(*look, now);
        }
    }
    if (GameObject* cone = arrowCone_.Get()) {
        const float t = static_cast<float>(engine::Time::time());
        // Moves only the cone, 0.08 up and down about every 1.6 s (2 * pi / 4); the arrow object
        // it hangs on is left to whatever places it.
        cone->transform().SetLocalPosition({0, 0.08f * std::sin(t * 4), 0});
    }
}
