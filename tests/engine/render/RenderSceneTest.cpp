// Rendering through a real window and OpenGL context. Needs a display: run the suite under
// `xvfb-run -a`; without one these tests are skipped.

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/window/ThirdPartyLeaks.h"
#include "engine/window/Window.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

Colour Hex(const char* text) {
    Colour c;
    Colour::Parse(text, c);
    return c;
}

// Every call makes a new material, even for the same colour. Since draws are batched by material,
// objects that are meant to be drawn together must be given the same MaterialRef, as the test with
// the fifty dots does.
MaterialRef Plain(const char* hex) {
    return std::make_shared<Material>(Material{hex, Hex(hex), nullptr});
}

// A ground plane with mown stripes, three boxes, a kit-dressed capsule, a sun and a camera.
struct TestScene {
    Ref<Camera> camera;
    Ref<Light> sun;
    Ref<GameObject> redBox;
    // Half of the box's 1.5 height, so it stands on the ground.
    Vec3 redBoxCentre{-2, 0.75f, 2};
    // The tall box is the same 1.5 cube stretched to twice its height, 3 in all, so its middle is
    // at 1.5.
    Vec3 tallBoxCentre{2.5f, 1.5f, 4};
    // A patch of open grass in front of the boxes, used to sample the ground's colour.
    Vec3 groundPoint{0, 0, -3};

    // Fills the engine with five mesh objects that use three meshes: a plane, one box shared by
    // three objects, and a capsule. The tests count on these numbers for instances and mesh
    // uploads, so an object added here changes what they expect.
    explicit TestScene(Engine& engine) {
        GameObject& ground = engine.CreateObject("Ground");
        auto grass = std::make_shared<Material>(
            Material{"Grass",
                     {},
                     std::make_shared<Texture>(
                         Texture{"grass", "stripes", {Hex("#3f9b3a"), Hex("#4aab44")}, ""})});
        auto& g = ground.AddComponent<MeshRenderer>(
            std::make_shared<Mesh>(Primitives::Plane(40, 30, 8, 6)), grass);
        // Repeats the texture six times across the width and once along the depth, which makes the
        // stripes.
        g.surface.uvScale = {6, 1};
        // The ground only receives shadows.
        g.castShadows = false;

        // One mesh for all three boxes, so it is uploaded once; their size and colour differ
        // through the transform and the material.
        auto box = std::make_shared<Mesh>(Primitives::Box({1.5f, 1.5f, 1.5f}));
        GameObject& red = engine.CreateObject("Red");
        red.transform().SetPosition(redBoxCentre);
        red.AddComponent<MeshRenderer>(box, Plain("#d02020"));
        redBox = red;
        GameObject& blue = engine.CreateObject("Blue");
        blue.transform().SetPosition({0.5f, 0.75f, 6});
        blue.AddComponent<MeshRenderer>(box, Plain("#2040d0"));
        GameObject& tall = engine.CreateObject("Tall");
        tall.transform().SetPosition(tallBoxCentre);
        tall.transform().SetLocalScale({1, 2, 1});
        tall.AddComponent<MeshRenderer>(box, Plain("#e0c020"));

        GameObject& player = engine.CreateObject("Player");
        player.transform().SetPosition({-5, 1, 7});
        auto kit = std::make_shared<Material>(
            Material{"Kit",
                     {},
                     std::make_shared<Texture>(
                         Texture{"kit",
                                 "kit:stripes",
                                 {Hex("#74acdf"), Hex("#ffffff"), Hex("#1b1b3a"), Hex("#ffffff")},
                                 ""})});
        player.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Primitives::Capsule(0.4f, 2)),
                                          kit);

        GameObject& sunObject = engine.CreateObject("Sun");
        // From behind the scene, so shadows fall towards the camera.
        sunObject.transform().SetRotation(Quat::Euler(50, 150, 0));
        sun = sunObject.AddComponent<Light>(LightType::Directional);

        GameObject& eye = engine.CreateObject("Camera");
        eye.SetTag("MainCamera");
        // The camera stands at negative z and looks towards positive z, so the side of a box that
        // it sees is the one with the smaller z.
        eye.transform().SetPosition({0, 7, -12});
        eye.transform().LookAt({0, 0, 3});
        camera = eye.AddComponent<Camera>();
    }
};

// One window serves the whole suite, while each test makes its own Engine and Renderer on top of
// it. A test that resizes the window has to put it back to 1280 by 720, because the others use
// that size as a constant.
class RenderSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = new Window();
        WindowOptions options;
        options.title = "render tests";
        // Without vsync a buffer swap does not wait for the display, so the tests run as fast as
        // they can draw.
        options.vsync = false;
        // With no display the pointer goes back to null, which is what SetUp looks at to skip each
        // test.
        if (!window_->Open(options)) {
            delete window_;
            window_ = nullptr;
            return;
        }
        engine::PinLoadedLibraries();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    // A skip here keeps the test's body from running, so window() can follow the pointer without a
    // check of its own.
    void SetUp() override {
        if (window_ == nullptr) {
            GTEST_SKIP() << "no display: run under xvfb-run -a";
        }
    }

    Window& window() { return *window_; }

    // Sized by the drawable area in pixels, which can differ from the window's size on a scaled
    // display. The engine holds the renderer as a system, so it is the engine's step that draws.
    // Call this before the first frame.
    Renderer& AddRenderer(Engine& engine, RenderQuality quality = RenderQuality::MEDIUM) {
        const WindowSize d = window_->DrawableSize();
        Renderer& r =
            engine.AddSystem<Renderer>(Window::GlProcLoader(), d.width, d.height, quality);
        EXPECT_TRUE(r.ready());
        return r;
    }

    // One frame: events, the engine step (which draws), a read-back before the swap.
    Bitmap Frame(Engine& engine) {
        window_->PumpEvents();
        engine.Step(1.0f / 60.0f);
        Bitmap image;
        // Once the buffers are swapped, OpenGL leaves the contents of the back buffer undefined,
        // so reading after the swap could give anything.
        EXPECT_TRUE(window_->ReadPixels(image));
        window_->SwapBuffers();
        return image;
    }

    static Window* window_;
};

Window* RenderSceneTest::window_ = nullptr;

// Takes a result of WorldToScreenPoint as it is: x and y are cut to whole pixels, with y counted
// down from the top as in the bitmap's rows, and the depth in z is ignored. The point must lie
// inside the picture.
Colour PixelAt(const Bitmap& img, Vec3 screen) {
    return img.Get(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

// A plain sum from 0 for black to 3 for white, enough to compare one pixel with another.
float Brightness(Colour c) {
    return c.r + c.g + c.b;
}

// Clearly red: not dark, and well ahead of the other channels.
bool IsRed(Colour c) {
    // The ratio holds for a face in shade as well as in full light. The floor is for nearly black
    // pixels, where a tiny difference would already make a large ratio.
    return c.r > 0.15f && c.r > 2.5f * std::max(c.g, c.b);
}

}  // namespace

TEST_F(RenderSceneTest, DrawsTheSceneWhereTheCameraSaysItIs) {
    Engine engine;
    // Captures from before the renderer is made, so that OpenGL errors during its setup count too.
    LogCapture log;
    Renderer& renderer = AddRenderer(engine);
    TestScene scene(engine);
    const Bitmap img = Frame(engine);
    // The projections below are worked out for this size, so another one would make them point at
    // the wrong pixels.
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    // Not blank: many colours, and most pixels differ from the clear colour.
    std::set<std::uint32_t> colours;
    int differing = 0, total = 0;
    const Colour clear = scene.camera->clearColour;
    // Every eighth pixel both ways gives 160 * 90 = 14400 samples, plenty for the shares below.
    for (int y = 0; y < img.height; y += 8) {
        for (int x = 0; x < img.width; x += 8) {
            const std::uint8_t* p = img.At(x, y);
            colours.insert(static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
            const Colour c = img.Get(x, y);
            // The comparison is made first and adds 1 or 0. A pixel counts once its three channels
            // together are more than 0.05 away from the clear colour.
            differing +=
                std::abs(c.r - clear.r) + std::abs(c.g - clear.g) + std::abs(c.b - clear.b) > 0.05f;
            ++total;
        }
    }
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(differing, total * 9 / 10);

    // Each object shows in its own colour at the pixel the camera projects it to.
    const float w = 1280, h = 720;
    // The centre lies inside the box, but it projects to the same pixel as the point of the
    // surface in front of it.
    const Colour red = PixelAt(img, scene.camera->WorldToScreenPoint(scene.redBoxCentre, w, h));
    EXPECT_TRUE(IsRed(red)) << red.r << " " << red.g << " " << red.b;
    const Colour grass = PixelAt(img, scene.camera->WorldToScreenPoint(scene.groundPoint, w, h));
    EXPECT_GT(grass.g, grass.r + 0.1f);
    EXPECT_GT(grass.g, grass.b + 0.1f);
    // Near the top edge, above all the objects.
    const Colour sky = img.Get(640, 5);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 0.5f);

    // At least the five mesh objects of the scene.
    EXPECT_GE(renderer.stats().instances, 5);
    // The two cubes share mesh and shader but not material: batches are by material.
    EXPECT_LE(renderer.stats().drawCalls, 7);
    EXPECT_GT(renderer.stats().shadowDrawCalls, 0);
    EXPECT_EQ(log.Count("OpenGL error"), 0);

    // For a person to look at: PD_RENDER_SNAPSHOT=path.png writes the frame.
    if (const char* path = std::getenv("PD_RENDER_SNAPSHOT")) {
        EXPECT_TRUE(PngWriter::Write(img, path));
    }
}

TEST_F(RenderSceneTest, ObjectsOfOneMaterialAndMeshAreOneInstancedDraw) {
    Engine engine;
    Renderer& renderer = AddRenderer(engine, RenderQuality::VERYLOW);
    TestScene scene(engine);
    // The first frame uploads the scene's own meshes and sets the number of draws to compare with.
    Frame(engine);
    const int drawsBefore = renderer.stats().drawCalls;
    auto mesh = std::make_shared<Mesh>(Primitives::Sphere(0.3f, 12, 8));
    auto material = Plain("#ffffff");
    // Ten to a row: number 37 goes to x = 7 - 5 = 2 and z = 3.
    for (int i = 0; i < 50; ++i) {
        GameObject& o = engine.CreateObject("Dot");
        o.transform().SetPosition(
            {static_cast<float>(i % 10) - 5, 0.3f, static_cast<float>(i / 10)});
        o.AddComponent<MeshRenderer>(mesh, material);
    }
    Frame(engine);
    // Fifty more objects cost a single draw, because they share both the mesh and the material.
    EXPECT_EQ(renderer.stats().drawCalls, drawsBefore + 1);
    // The count runs over both frames, so it also shows that no mesh was uploaded a second time.
    EXPECT_EQ(renderer.meshes().uploadCount(), 4u);  // plane, box, capsule, sphere
}

TEST_F(RenderSceneTest, ShadowsDarkenTheGroundBehindABoxAndQualityLevelsSwitch) {
    Engine engine;
    Renderer& renderer = AddRenderer(engine);
    TestScene scene(engine);
    // The ground point the sun's ray through the tall box's middle reaches.
    const Vec3 d = scene.sun->transform().forward();
    // Follows the light from the box's middle down to y = 0. The sun shines downwards, so d.y is
    // negative, and a distance of height / -d.y takes away exactly the height of 1.5.
    const Vec3 shadowPoint = scene.tallBoxCentre + d * (scene.tallBoxCentre.y / -d.y);
    const Vec3 screen = scene.camera->WorldToScreenPoint(shadowPoint, 1280, 720);
    // A point behind the camera would also get an x and a y, and they would mean nothing.
    ASSERT_GT(screen.z, 0);

    // What each level should give: the width the scene is drawn at before it is brought to the
    // window's size, and whether it has shadows and multisampling.
    struct Expect {
        RenderQuality quality;
        int sceneWidth;
        bool shadows;
        bool msaa;
    };
    float shadowed[3] = {};
    // The widths are the full 1280, three quarters of it and half of it. The order matters further
    // down, where the last level, the one without shadows, serves as the yardstick.
    const Expect levels[] = {{RenderQuality::MEDIUM, 1280, true, true},
                             {RenderQuality::LOW, 960, true, false},
                             {RenderQuality::VERYLOW, 640, false, false}};
    for (int i = 0; i < 3; ++i) {
        const Expect& e = levels[i];
        SCOPED_TRACE(ToString(e.quality));
        // The level changes on a running renderer, so the shadow map and the multisampled target
        // of the level before must go when the new one has none.
        renderer.SetQuality(e.quality);
        const Bitmap img = Frame(engine);
        const RenderStats& s = renderer.stats();
        EXPECT_EQ(s.sceneWidth, e.sceneWidth);
        EXPECT_EQ(s.outputWidth, 1280);
        EXPECT_EQ(s.shadowMapSize > 0, e.shadows);
        // A driver may offer no multisampling at all; then 0 samples is right for MEDIUM too.
        EXPECT_EQ(s.msaaSamples > 0, e.msaa && renderer.maxSamples() > 0);
        // Whatever the level, the picture fills the window.
        const Colour red =
            PixelAt(img, scene.camera->WorldToScreenPoint(scene.redBoxCentre, 1280, 720));
        EXPECT_TRUE(IsRed(red)) << red.r << " " << red.g << " " << red.b;
        shadowed[i] = Brightness(PixelAt(img, screen));
    }
    // The same ground pixel each time: with shadows it has to be at least a fifth darker than in
    // the level that draws none. Comparing levels avoids guessing how bright lit grass should be.
    EXPECT_LT(shadowed[0], shadowed[2] * 0.8f);
    EXPECT_LT(shadowed[1], shadowed[2] * 0.8f);
}

TEST_F(RenderSceneTest, PointLightsAndTransparencyShowOnTheirObjects) {
    Engine engine;
    Renderer& renderer = AddRenderer(engine, RenderQuality::VERYLOW);
    TestScene scene(engine);
    // The box is 1.5 deep, so its near face is 0.75 before the centre; 0.74 aims at the middle of
    // that face.
    const Vec3 front =
        scene.camera->WorldToScreenPoint(scene.redBoxCentre + Vec3{0, 0, -0.74f}, 1280, 720);
    const float unlitBefore = PixelAt(Frame(engine), front).r;
    GameObject& lamp = engine.CreateObject("Lamp");
    // 0.75 in front of the near face, well within the range of 4 set below.
    lamp.transform().SetPosition(scene.redBoxCentre + Vec3{0, 0, -1.5f});
    Light& point = lamp.AddComponent<Light>(LightType::Point);
    point.range = 4;
    point.intensity = 2;
    const float lit = PixelAt(Frame(engine), front).r;
    EXPECT_GT(lit, unlitBefore + 0.15f);

    // A half-transparent blue pane in front of the red box tints it without hiding it.
    GameObject& pane = engine.CreateObject("Pane");
    // Between the box's face at -0.75 and the lamp at -1.5.
    pane.transform().SetPosition(scene.redBoxCentre + Vec3{0, 0, -1.0f});
    auto& glass = pane.AddComponent<MeshRenderer>(
        std::make_shared<Mesh>(Primitives::Quad(3, 3)),
        std::make_shared<Material>(Material{"glass", {0, 0, 1, 0.5f}, nullptr}));
    // Keeps the lamp and the sun from changing the pane's blue, so the colour seen depends on the
    // blending alone.
    glass.surface.unlit = true;
    const Colour seen = PixelAt(Frame(engine), front);
    // Both channels must be there: an opaque pane would leave no red, and one that was not drawn
    // would leave little blue.
    EXPECT_GT(seen.b, 0.5f);
    EXPECT_GT(seen.r, 0.15f);
    EXPECT_EQ(renderer.stats().shadowDrawCalls, 0);  // VERYLOW has no shadows
}

TEST_F(RenderSceneTest, ResizingTheWindowResizesTheViewport) {
    Engine engine;
    Renderer& renderer = AddRenderer(engine, RenderQuality::LOW);
    TestScene scene(engine);
    // The new size is only a request, and the window system may apply it some time later. The loop
    // handles events until it has arrived, for at most 200 * 10 ms, about 2 seconds.
    window().SetSize(800, 600);
    for (int i = 0; i < 200 && window().DrawableSize().width != 800; ++i) {
        window().PumpEvents();
        SDL_Delay(10);
    }
    // Nothing here tells the renderer about the new size; it has to pick it up by itself within
    // this frame.
    const Bitmap img = Frame(engine);
    EXPECT_EQ(renderer.outputWidth(), 800);
    EXPECT_EQ(renderer.outputHeight(), 600);
    EXPECT_EQ(renderer.stats().sceneWidth, 600);  // LOW draws at three quarters
    EXPECT_EQ(img.width, 800);
    EXPECT_EQ(img.height, 600);
    // Going from 16:9 to 4:3 changes the projection as well, so the box is found here only if the
    // drawing uses the new shape too.
    const Colour red = PixelAt(img, scene.camera->WorldToScreenPoint(scene.redBoxCentre, 800, 600));
    EXPECT_TRUE(IsRed(red)) << red.r << " " << red.g << " " << red.b;

    // Back to the size the other tests rely on, with the same wait.
    window().SetSize(1280, 720);
    for (int i = 0; i < 200 && window().DrawableSize().width != 1280; ++i) {
        window().PumpEvents();
        SDL_Delay(10);
    }
    EXPECT_EQ(window().DrawableSize(), (WindowSize{1280, 720}));
}

TEST_F(RenderSceneTest, InterfaceLayerDrawsOverTheSceneWithCrispFonts) {
    Engine engine;
    AddRenderer(engine, RenderQuality::VERYLOW);
    TestScene scene(engine);
    UiDrawSurface& ui = window().ui();
    ASSERT_TRUE(ui.ready());
    EXPECT_EQ(ui.foreground(), nullptr);  // only inside a frame

    // The frame is taken step by step instead of through Frame, because the interface layer has to
    // be opened before the engine's step and closed after it. Closing it after the scene is drawn
    // puts it on top, and the read-back has to wait for that.
    window().PumpEvents();
    ui.BeginFrame();
    ImDrawList* list = ui.foreground();
    ASSERT_NE(list, nullptr);
    ImFont* bold = ui.Font(24, true);
    ImFont* regular = ui.Font(24, false);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(bold, regular);
    // A font is picked from a set of ready sizes, so one slightly under the size asked for is
    // accepted.
    EXPECT_GE(bold->FontSize, 24 * 0.95f);
    EXPECT_LT(ui.Font(10)->FontSize, ui.Font(60)->FontSize);
    list->AddRectFilled({100, 100}, {300, 200}, IM_COL32(255, 0, 255, 255));
    list->AddText(bold, 32, {400, 100}, IM_COL32(255, 255, 255, 255), "GOAL 1-0");
    engine.Step(1.0f / 60.0f);
    ui.EndFrame();
    Bitmap img;
    ASSERT_TRUE(window().ReadPixels(img));
    window().SwapBuffers();
    // The middle of the rectangle from (100, 100) to (300, 200), away from its edges.
    const Colour magenta = img.Get(200, 150);
    EXPECT_GT(magenta.r, 0.9f);
    EXPECT_LT(magenta.g, 0.1f);
    EXPECT_GT(magenta.b, 0.9f);
    int white = 0;  // the text's pixels
    for (int y = 100; y < 140; ++y) {
        for (int x = 400; x < 560; ++x) {
            // 2.8 out of 3 leaves out the blended edges of the letters, so only solid strokes
            // count.
            white += Brightness(img.Get(x, y)) > 2.8f;
        }
    }
    EXPECT_GT(white, 100);
    if (std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")) {
        EXPECT_TRUE(ui.fontsFromFiles());
    }

    // A much taller window rebuilds the atlas at a larger raster size.
    const auto generation = ui.fontGeneration();
    // The last entry is taken as the largest raster size, to be compared after the window has
    // grown.
    const float before = ui.FontSizes().back();
    window().SetSize(1280, 1000);
    for (int i = 0; i < 200 && window().Size().height != 1000; ++i) {
        window().PumpEvents();
        SDL_Delay(10);
    }
    // An empty frame is enough for the layer to notice the new height and rebuild its fonts. Font
    // pointers taken before this must not be used afterwards.
    ui.BeginFrame();
    ui.EndFrame();
    EXPECT_GT(ui.fontGeneration(), generation);
    EXPECT_GT(ui.FontSizes().back(), before);
    // The height goes back for the tests that follow.
    window().SetSize(1280, 720);
    for (int i = 0; i < 200 && window().Size().height != 720; ++i) {
        window().PumpEvents();
        SDL_Delay(10);
    }
}

TEST_F(RenderSceneTest, ScreenshotsAreWrittenAndTheFirstFrameIsTimed) {
    Engine engine;
    AddRenderer(engine, RenderQuality::LOW);
    TestScene scene(engine);
    // Done without Frame, because both the read-back and the screenshot need the same picture and
    // so must come before the swap.
    window().PumpEvents();
    engine.Step(1.0f / 60.0f);
    testing_support::TempDir dir;
    Bitmap frame;
    ASSERT_TRUE(window().ReadPixels(frame));
    ASSERT_TRUE(window().SaveScreenshot(dir / "shot.png"));
    window().SwapBuffers();
    EXPECT_GT(window().TimeToFirstFrame(), 0.0);
    // The file holds the frame as it was read back, pixel for pixel.
    const testing_support::Png shot = testing_support::LoadPng(dir / "shot.png");
    ASSERT_EQ(shot.error, "");
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);
    EXPECT_EQ(shot.channels, frame.channels);
    // Every byte must match, which holds only because PNG loses nothing and no frame was drawn
    // between the two reads.
    EXPECT_TRUE(shot.pixels == frame.pixels);
}

TEST_F(RenderSceneTest, BrokenMeshesAreReportedOnceAndTheRestStillDraws) {
    Engine engine;
    LogCapture log;
    Renderer& renderer = AddRenderer(engine, RenderQuality::VERYLOW);
    TestScene scene(engine);
    GameObject& bad = engine.CreateObject("Bad");
    // Three vertices with an index of 7, so the mesh cannot pass validation. The two objects after
    // it try an empty mesh without a material, and a renderer with no mesh at all.
    bad.AddComponent<MeshRenderer>(
        std::make_shared<Mesh>(std::vector<Vertex>(3), std::vector<std::uint32_t>{0, 1, 7}, "Torn"),
        Plain("#ffffff"));
    GameObject& empty = engine.CreateObject("Empty");
    empty.AddComponent<MeshRenderer>(std::make_shared<Mesh>(), nullptr);
    GameObject& noMesh = engine.CreateObject("NoMesh");
    noMesh.AddComponent<MeshRenderer>();
    // Drawn twice, so that a message written in every frame would be counted as 2 below.
    Frame(engine);
    const Bitmap img = Frame(engine);
    EXPECT_EQ(log.Count("mesh 'Torn' is not drawn"), 1);
    EXPECT_GE(renderer.stats().instances, 5);
    const Colour red =
        PixelAt(img, scene.camera->WorldToScreenPoint(scene.redBoxCentre, 1280, 720));
    EXPECT_TRUE(IsRed(red)) << red.r << " " << red.g << " " << red.b;

    // Hidden, inactive and destroyed objects are not drawn.
    const int before = renderer.stats().instances;
    scene.redBox->GetComponent<MeshRenderer>()->visible = false;
    Frame(engine);
    EXPECT_EQ(renderer.stats().instances, before - 1);
    // The box is still hidden at this point, so the count must stay where it is and not drop a
    // second time.
    scene.redBox->SetActive(false);
    Frame(engine);
    EXPECT_EQ(renderer.stats().instances, before - 1);
    // Made active and visible again first, so that only the destruction can explain the missing
    // instance below.
    scene.redBox->SetActive(true);
    scene.redBox->GetComponent<MeshRenderer>()->visible = true;
    Destroy(*scene.redBox);
    // Two frames give a removal that is put off to the end of a step time to happen.
    Frame(engine);
    Frame(engine);
    EXPECT_EQ(renderer.stats().instances, before - 1);
}

// No window, no GL: the components are plain data and the scene runs.
TEST(RenderHeadless, ComponentsNeedNoRendererAndARendererWithoutGlDrawsNothing) {
    // The case needs a program in which no OpenGL functions have been loaded; after a test with a
    // window that is no longer so.
    if (gl::Loaded()) {
        GTEST_SKIP() << "a context is current";
    }
    Engine engine;
    LogCapture log;
    TestScene scene(engine);
    EXPECT_EQ(Camera::main(), scene.camera.Get());
    EXPECT_EQ(Light::Sun(), scene.sun.Get());
    EXPECT_EQ(MeshRenderer::Enabled().size(), 5u);
    engine.RunFor(0.5);
    // With no loader the renderer can find no OpenGL functions. It must say so once in the log and
    // then stay idle through the engine's steps instead of failing.
    Renderer& renderer = engine.AddSystem<Renderer>(nullptr, 640, 480);
    EXPECT_FALSE(renderer.ready());
    EXPECT_TRUE(log.Contains("without a picture"));
    engine.Step(0.02f);
    EXPECT_EQ(renderer.stats().instances, 0);
    // An inactive object leaves the list of enabled renderers at once, with no step in between: 5
    // becomes 4.
    scene.redBox->SetActive(false);
    EXPECT_EQ(MeshRenderer::Enabled().size(), 4u);
}

namespace {

// The sum of the three channel differences, from 0 for equal colours to 3 for black against white.
float Difference(Colour a, Colour b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

TEST_F(RenderSceneTest, CheapPathsKeepThePicture) {
    // What LOW does to save pixels (per-vertex lighting for low-detail surfaces, covering objects
    // first, the sky after the opaque scene) must not change what the player sees.
    Engine engine;
    Renderer& renderer = AddRenderer(engine, RenderQuality::LOW);
    TestScene scene(engine);
    GameObject& lamp = engine.CreateObject("Lamp");
    lamp.transform().SetPosition(scene.redBoxCentre + Vec3{0, 0, -1.5f});
    Light& point = lamp.AddComponent<Light>(LightType::Point);
    point.range = 4;
    point.intensity = 2;
    const Vec3 front =
        scene.camera->WorldToScreenPoint(scene.redBoxCentre + Vec3{0, 0, -0.74f}, 1280, 720);
    const Vec3 ground = scene.camera->WorldToScreenPoint(scene.groundPoint, 1280, 720);
    // The reference picture, taken before any object is given a draw order or marked as low
    // detail.
    const Bitmap before = Frame(engine);

    auto* red = scene.redBox->GetComponent<MeshRenderer>();
    red->surface.lowDetail = true;
    // Moves the red box to the front of the order and, below, the ground and the other boxes to
    // the back. Depth testing has to give the same picture in either order.
    red->drawOrder = -1;
    for (const char* name : {"Ground", "Blue", "Tall"}) {
        engine.Find(name)->GetComponent<MeshRenderer>()->drawOrder = 5;  // drawn last
    }
    const Bitmap after = Frame(engine);

    // Lit per vertex (coarser on a face this large) the box still takes the lamp's light; the
    // rest is the same picture.
    EXPECT_TRUE(IsRed(PixelAt(after, front)));
    // Switched off only after the picture was taken, to learn how red the face is without the lamp
    // while it is still lit per vertex.
    point.intensity = 0;
    const float unlit = PixelAt(Frame(engine), front).r;
    EXPECT_GT(PixelAt(after, front).r, unlit + 0.1f);
    // The ground was moved in the order but not marked as low detail, so its colour may differ by
    // no more than rounding.
    EXPECT_LT(Difference(PixelAt(after, ground), PixelAt(before, ground)), 0.02f);
    EXPECT_LT(Difference(after.Get(640, 5), before.Get(640, 5)), 0.02f);  // sky
    EXPECT_GT(after.Get(640, 5).b, 0.5f);
    // Textures are on the GPU; the cache keeps no pixels of them.
    Material* grass = engine.Find("Ground")->GetComponent<MeshRenderer>()->material.get();
    EXPECT_TRUE(renderer.textures().Get(grass->mainTexture)->image.pixels.empty());
}

// At LOW a shadow's edge fades over a few centimetres instead of stepping from lit to dark at a
// texel's edge (the map's texels are some 6 cm across there), still with only four taps; the
// single tap it replaced is the yardstick.
TEST_F(RenderSceneTest, ShadowEdgesAtLowFadeInsteadOfStepping) {
    Engine engine;
    Renderer& renderer = AddRenderer(engine, RenderQuality::LOW);
    TestScene scene(engine);
    const Vec3 d = scene.sun->transform().forward();
    const Vec3 centre = scene.tallBoxCentre + d * (scene.tallBoxCentre.y / -d.y);
    // Along the ground, across the shadow's side.
    const Vec3 across = Vec3{-d.z, 0, d.x}.Normalized();
    // 400 samples of 4 mm make a line of 1.6 m. It starts in the middle of the shadow and so is
    // long enough to leave it.
    constexpr int kSamples = 400;
    constexpr float kStep = 0.004f;  // m
    // Draws a frame and returns the brightness along the line from `from` outwards. It projects
    // through the camera as it stands, so the camera has to be moved before the call.
    auto line = [&](Vec3 from) {
        const Bitmap img = Frame(engine);
        std::vector<float> out;
        for (int i = 0; i < kSamples; ++i) {
            const Vec3 p = from + across * (kStep * static_cast<float>(i));
            out.push_back(Brightness(PixelAt(img, scene.camera->WorldToScreenPoint(p, 1280, 720))));
        }
        return out;
    };
    // Find the edge from afar, then look at it from close by.
    Frame(engine);
    const std::vector<float> far = line(centre);
    // The darkest sample stands for shade and the brightest for sunlight. The check that they
    // differ also makes sure that the search below finds a sample above their middle.
    const auto [farLo, farHi] = std::minmax_element(far.begin(), far.end());
    ASSERT_GT(*farHi - *farLo, 0.3f) << "the line leaves the shadow";
    const float middle = (*farLo + *farHi) / 2;
    const auto crossing = std::find_if(far.begin(), far.end(), [&](float b) { return b > middle; });
    // The number of the first bright sample times the step is the distance from the middle: sample
    // 250 would be 1 m out.
    const Vec3 edge = centre + across * (kStep * static_cast<float>(crossing - far.begin()));
    // From this near, a pixel covers far less ground than from the scene's usual viewpoint, so the
    // width of the fade can be measured.
    scene.camera->transform().SetPosition(edge + Vec3{0, 1.2f, -0.6f});
    scene.camera->transform().LookAt(edge);

    auto fade = [&](int taps) {
        // Starts from LOW's own settings and changes only the number of taps, so that nothing else
        // can explain a different width.
        RenderQualitySettings s = RenderQualitySettings::For(RenderQuality::LOW);
        s.shadowFilterTaps = taps;
        renderer.SetQualitySettings(s);
        Frame(engine);
        // Starts half a line, 0.8 m, before the edge. The first half therefore lies in shade and
        // the second in the sun.
        const std::vector<float> near = line(edge - across * (kStep * kSamples / 2));
        // Shade and sunlight as the two ends of the line see them (the lit ground brightens a
        // little towards the box, so not the extremes).
        auto median = [](std::vector<float> part) {
            // Only the middle element has to be in its place, so a full sort is not needed. Unlike
            // a mean, the median ignores a few odd pixels.
            std::nth_element(part.begin(), part.begin() + part.size() / 2, part.end());
            return part[part.size() / 2];
        };
        // The outer quarters, 100 samples or 0.4 m at each end, lie away from the edge and show
        // plain shade and plain sunlight.
        const float shade = median({near.begin(), near.begin() + kSamples / 4});
        const float sun = median({near.end() - kSamples / 4, near.end()});
        EXPECT_GT(sun - shade, 0.3f) << "the close line crosses the edge";
        int between = 0;
        for (const float b : near) {
            // Counts the samples between 15 and 85 percent of the way from shade to sun; each
            // comparison adds 1 or 0. The margins keep small variations of the lit ground out of
            // the count.
            between += b > shade + 0.15f * (sun - shade) && b < shade + 0.85f * (sun - shade);
        }
        // 50 such samples would be 0.2 m of fading ground.
        return static_cast<float>(between) * kStep;  // metres of ground in half shade
    };
    // One tap gives the narrowest edge this camera and shadow map can show, so the comparison
    // needs no fixed width in metres. If it measured 0.05 m, LOW's own filter would have to fade
    // over more than 0.08 m.
    const float single = fade(1);
    const float low = fade(RenderQualitySettings::For(RenderQuality::LOW).shadowFilterTaps);
    EXPECT_GT(low, single * 1.6f);
}
