#include "app/GameApp.h"

#include <sys/resource.h>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <vector>

#include "app/AdSetup.h"
#include "app/AutoplayBot.h"
#include "app/ChallengeBot.h"
#include "app/MatchKeys.h"
#include "app/MatchTimeline.h"
#include "app/MenuBot.h"
#include "app/PersonBot.h"
#include "app/RandomInput.h"
#include "app/SeatBot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "engine/window/PointerSink.h"
#include "engine/window/UiPainter.h"
#include "engine/window/Window.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/match/HudLayout.h"
#include "game/match/MatchScene.h"
#include "game/match/MatchTemplates.h"
#include "game/match/PowerCard.h"
#include "game/match/PowerCardManager.h"
#include "game/menus/GameQualityManager.h"
#include "game/menus/MenuManager.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/NetworkReachability.h"
#include "game/menus/PauseMenuListner.h"
#include "game/menus/PlayerProfileListner.h"
#include "game/menus/RateDialogListener.h"
#include "game/menus/SettingMenu.h"
#include "game/modes/ChallengeController.h"
#include "game/modes/ChallengeScriptable.h"
#include "game/modes/KnockoutBracket.h"
#include "game/modes/KnockoutModeListner.h"
#include "game/modes/MatchEndListner.h"
#include "game/modes/ModeRules.h"
#include "game/modes/ModeStory.h"
#include "game/modes/ResultScreens.h"
#include "game/modes/TutorialManger.h"
#include "game/modes/VSModeListner.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/GameSounds.h"
#include "game/presentation/HouseAdScreens.h"
#include "game/presentation/MatchSounds.h"
#include "game/presentation/PluginCallbacksManager.h"
#include "game/presentation/SaveNotice.h"
#include "game/presentation/ScreenLayout.h"
#include "game/presentation/SoundManager.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "platform/device/DeviceFacts.h"
#if __has_include("game/presentation/MatchView.h")
#include "game/presentation/MatchView.h"
#define PD_HAS_MATCH_VIEW 1
#endif

using engine::Log;
using engine::Str;

namespace {

// Window pointers to the interface: window units scaled to the UISystem's screen size (the
// two match once the screen size follows the window, but a mismatch must not misplace taps).
class WindowPointers final : public engine::PointerSink {
public:
    explicit WindowPointers(engine::Window& window) : window_(window) {}

    void PointerDown(int id, float x, float y) override {
        if (auto* ui = Ui()) {
            ui->PointerDown(id, Scale(*ui, x, y));
        }
    }
    void PointerMove(int id, float x, float y) override {
        if (auto* ui = Ui()) {
            ui->PointerMove(id, Scale(*ui, x, y));
        }
    }
    void PointerUp(int id, float x, float y) override {
        if (auto* ui = Ui()) {
            ui->PointerUp(id, Scale(*ui, x, y));
        }
    }

private:
    static engine::UISystem* Ui() {
        return engine::Engine::HasCurrent()
                   ? engine::Engine::Current().GetSystem<engine::UISystem>()
                   : nullptr;
    }
    engine::Vec2 Scale(const engine::UISystem& ui, float x, float y) const {
        const engine::WindowSize size = window_.Size();
        const engine::Vec2 screen = ui.screenSize();
        if (size.width <= 0 || size.height <= 0) {
            return {x, y};
        }
        return {x * screen.x / static_cast<float>(size.width),
                y * screen.y / static_cast<float>(size.height)};
    }

    engine::Window& window_;
};

// --difficulty-steps: the steps a run of won matches would have taken, taken on the first frame
// of the first match (the driver's own upgrade, which stores the stronger opponent).
class DifficultySteps final : public engine::Component {
public:
    int steps = 0;

protected:
    void Update() override {
        GameLogic* logic = GameLogic::instance();
        if (logic == nullptr || !logic->enemy) {
            return;
        }
        for (int i = 0; i < steps; ++i) {
            logic->UpgradeDifficultyLevel();
        }
        Log::Debug(Str("opponent raised ", steps, " difficulty steps"));
        engine::Destroy(gameObject());
    }
};

bool AnyKeyDown(std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [](const char* k) { return engine::Input::GetKeyDown(k); });
}

}  // namespace

GameApp::GameApp() = default;
GameApp::~GameApp() = default;

// Fills the card holders as the power shop would: each kind in its holder with three cards, and
// the kinds counted as collected so the opponent draws its powers from the same range.
void GameApp::StockPowers(const std::vector<int>& powers) {
    if (powers.empty()) {
        return;
    }
    int collected = GameConstants::GetMaxPowerCollection();
    for (int slot = 0; slot < 4; ++slot) {
        const int kind = slot < static_cast<int>(powers.size()) ? powers[slot] : -1;
        GameConstants::SetMySelectedPower(slot, kind);
        if (kind >= 0) {
            GameConstants::SetCardAmountAtIndex(kind, 3);
            collected = std::max(collected, kind + 1);
        }
    }
    GameConstants::SetMaxPowerCollection(collected);
    Log::Debug(Str("power holders stocked with ", powers.size(), " kinds"));
}

void GameApp::Mark(std::string_view what) const {
    Log::Debug(Str("start-up: ", what, " after ",
                   std::lround(std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - launch_)
                                   .count()),
                   " ms"));
}

bool GameApp::Init(const Options& options) {
    options_ = options;
    // The match's story is for runs that are watched or checked, not for a person playing.
    options_.timeline = options.timeline && (options.timelineWanted || options.headless ||
                                             options.autoplay || !engine::Window::DisplayNamed());
    if (options_.twoPlayer && !options_.sceneGiven) {
        options_.scene = "Match";  // two people (or two bots) go straight to the pitch
    }
    Log::SetPrintLevel(options.logLevel);
#ifdef __GLIBC__
    // The renderer's worker threads and the per-frame effect meshes each got an allocator
    // arena of their own (eight per core by default), and the freed space scattered over
    // them cost about 20 MB of peak memory; a few shared arenas do the same work.
    mallopt(M_ARENA_MAX, 4);
#endif
    if (!options.headless) {
        // A window may open: its sounds are made while the window and the scene get ready.
        GameSounds::Prepare();
    }

    const std::uint64_t seed = options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::Random::InitState(seed);
    Log::Debug(Str("seed ", seed));

    if (!options.dataDir.empty()) {
        engine::Paths::SetDataDir(options.dataDir);
    }
    if (!options.contentDir.empty()) {
        engine::Paths::SetContentDir(options.contentDir);
    }
    bool heldByAnother = false;
    std::string lockTrouble;
    folderLock_ = engine::FolderLock::Claim(engine::Paths::DataDir(), lockTrouble, heldByAnother);
    if (heldByAnother) {
        Log::Error("Pitch Duel is already running with the data folder " +
                   engine::Paths::DataDir().string() +
                   "; close that game first, or start this one with another --data-dir");
        return false;
    }
    if (!folderLock_) {
        Log::Debug(lockTrouble);  // an unwritable folder: the store says what that means
    } else if (!Log::SetFile(engine::Paths::DataDir() / "pitch-duel.log", kLogFileBytes,
                             startLine_)) {
        Log::Debug("no log file in " + engine::Paths::DataDir().string());
    }
    store_ = engine::KeyValueStore::Open(engine::Paths::DataDir() / "save.db");
    engine::Prefs::Use(store_.get());
    MatchEndListner::PayOwed();  // a result the last run recorded but stopped before paying
    StockPowers(options.powers);
    if (options.level) {
        GameConstants::SetLevel(*options.level);
    }
    if (options.stadium) {
        GameConstants::SetSelectedStadium(*options.stadium);
    }
    difficultyStepsLeft_ = options.difficultySteps;
    Mark("save store open");

    if (std::error_code ec;
        !std::filesystem::is_regular_file(engine::Paths::Content("catalog.json"), ec)) {
        Log::Error("the game's content is not in " + engine::Paths::ContentDir().string() +
                   " (no catalog.json); reinstall, or name the folder with --content-dir or "
                   "PD_CONTENT_DIR");
        return false;
    }
    if (!Catalog::Shared().ok()) {
        Log::Error("the game's content is damaged; reinstall or check " +
                   engine::Paths::Content("catalog.json").string());
        return false;
    }

    // Without its animations no footballer could kick: a match that never ends. Stop here.
    if (!MatchTemplates::FootballerController()) {
        Log::Error("the game's content is damaged; reinstall or check " +
                   engine::Paths::Content("animators/footballer.json").string());
        return false;
    }
    Mark("catalog read");
    engine_ = std::make_unique<engine::Engine>();
    engine_->AddSystem<engine::PhysicsWorld>();
    engine_->AddSystem<engine::NavMeshSystem>();
    engine_->AddSystem<engine::UISystem>().SetScreenSize(1920, 1080);
    session_ = &engine_->AddSystem<GameSession>();
    session_->twoPlayer = options_.twoPlayer;
    session_->networkReachable = [] { return NetworkReachability::IsReachable(); };
    ModeRules::Install(*session_);
    SaveNotice::Create();
    session_->gameMode = options.mode;
    // The screens' layout files are read on a worker while the window opens (most of the
    // start-up's own work); checking them below then finds them read.
    std::future<void> screensRead = ScreenLayout::ReadAllAhead();
    // Without --headless a window is tried; only an explicit --window insists on one.
    if (!options.headless && !OpenWindow() && options.window) {
        Log::Error("--window was asked for but no window could be opened");
        startFailureCode_ = 2;
        return false;
    }
    Mark(window_ ? "window and renderer ready" : "running without a window");
    screensRead.wait();
    MatchTemplates::Register();
    if (!MatchScene::Register(*engine_) || !ResultScreens::Register()) {
        return false;
    }
    // A drill whose file is refused is passed over, but the set is won only by its final: without
    // it the challenges would send the player round for ever.
    const MatchLayout& pitch = MatchScene::Registered();
    if (!ChallengeScriptable::LoadAll(pitch.length / 2, pitch.width / 2).back()) {
        Log::Error(
            Str("the game's content is damaged; reinstall or check ",
                engine::Paths::Content(Str("challenges/", ChallengeScriptable::kCount - 1, ".json"))
                    .string()));
        return false;
    }
    // A screen left out would be refused each time the menus ask for it, in a loop that never
    // ends: the damaged file stops the game here, named on the line above.
    if (!MenuScreens::Register()) {
        Log::Error("the game's content is damaged; reinstall or check " +
                   engine::Paths::Content("screens").string());
        return false;
    }
    MenuScreens::RegisterScenes(*engine_, static_cast<float>(options.splashSeconds));
    AdSetup::Start(
        options.ads, options_.timeline, *session_,
        {options.remoteConfig, options.analyticsUrl, options.deviceProfile, options.headless});
    engine_->scenes().sceneLoaded.Add([this](const std::string& name) { OnSceneLoaded(name); });
    if (options_.scene != "Match") {
        StartFrontEnd();
    }
    Mark("engine and scenes registered");
    // Sound only where someone can hear it; headless runs keep the silent back end.
    // The card opens in the background: the first frame need not wait for it.
    engine_->AddSystem<engine::AudioSystem>(
        window_ ? engine::AudioBackend::Auto : engine::AudioBackend::Null, window_ != nullptr);
    if (!window_) {
        // Nobody hears a headless run: its clips keep their lengths (the channels time them)
        // but no sound is computed, which would otherwise cost more than the match itself.
        engine::Synth::SetSilent(true);
    }
    SoundManager::Create();
    if (window_ && SoundManager::instance()) {
        SoundManager::instance()->Play_BackGroundMusic();
    }
    ChooseQuality();
    Mark("sound ready");
#ifdef __GLIBC__
    malloc_trim(0);  // the synthesis scratch, before the first frame adds the driver's
#endif
    return true;
}

bool GameApp::OpenWindow() {
    auto window = std::make_unique<engine::Window>();
    window->SetLaunchTime(launch_);
    engine::WindowOptions wo;
    wo.width = options_.windowWidth;
    wo.height = options_.windowHeight;
    wo.resizable = true;
    wo.vsync = true;
    if (!options_.window && !engine::Window::DisplayNamed()) {
        // Nobody could see a window: run headless without trying (and logging the failure).
        Log::Debug("no display; running headless");
        return false;
    }
    if (!window->Open(wo)) {
        if (!options_.window) {
            Log::Warning("no window could be opened; running headless");
        }
        return false;
    }
    window_ = std::move(window);
    session_->keysAndPad = true;
    Mark("window open");
    const engine::WindowSize drawable = window_->DrawableSize();
    // The level chosen in the settings, unless the command line names one.
    engine::RenderQuality quality = options_.quality;
    if (SettingMenu::MyGraphics chosen{};
        !options_.qualityGiven && SettingMenu::SavedChoice(chosen)) {
        quality = static_cast<engine::RenderQuality>(static_cast<int>(chosen));
    }
    engine_->AddSystem<engine::Renderer>(engine::Window::GlProcLoader(), drawable.width,
                                         drawable.height, quality);
    const engine::WindowSize size = window_->Size();
    engine_->GetSystem<engine::UISystem>()->SetScreenSize(static_cast<float>(size.width),
                                                          static_cast<float>(size.height));
    // The player left the window or came back: the app-open ad's cue.
    window_->onBackground = [this](bool away) {
        session_->applicationPause.Raise(away);
        // A person who leaves the window finds the match waiting; a bot never leaves.
        if (away && !options_.autoplay) {
            PauseOnLeaving();
        }
    };
    // Typing goes to the focused input field.
    auto* ui = engine_->GetSystem<engine::UISystem>();
    window_->onText = [ui](std::string_view text) { ui->TypeText(text); };
    window_->onBackspace = [ui] { ui->Backspace(); };
    window_->onSubmit = [ui] { ui->Submit(); };
    pointerSink_ = std::make_unique<WindowPointers>(*window_);
    window_->SetPointerSink(pointerSink_.get());
    painter_ = std::make_unique<engine::UiPainter>(window_->ui());
    diagnostics_ = std::make_unique<DiagnosticsOverlay>(*engine_);
    if (options_.diagnostics) {
        diagnostics_->Toggle();
    }
    return true;
}

// A run that starts at the splash: its story is the screens it passes and the coins, and the
// bot taps its way through them when it plays.
void GameApp::StartFrontEnd() {
    if (options_.timeline) {
        session_->menuRequested.Add([](MenuState state) {
            std::printf("menu %s\n", MenuStateName(state));
            std::fflush(stdout);
        });
        session_->coinsAdded.Add([] {
            std::printf("coins %d\n", GameConstants::GetCoins());
            std::fflush(stdout);
        });
        session_->purchaseMade.Add([](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
        session_->Own<ModeStory>().line.Add([](std::string line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    }
    if (options_.randomInput) {
        engine_->CreateObject("RandomInput")
            .AddComponent<RandomInput>()
            .Seed(options_.seed.value_or(1));
    }
    if (options_.autoplay) {
        auto& bot = engine_->CreateObject("MenuBot").AddComponent<MenuBot>();
        bot.matchesWanted = options_.matches;
        bot.modeWanted = options_.mode;
        bot.twoPlayerWanted = options_.twoPlayer;
        menuBot_ = bot;
    }
}

void GameApp::OnSceneLoaded(const std::string& name) {
    if (name != "Match") {
        return;
    }
    menuRequestsAtLoad_ = session_->menuRequests;
    sinceResult_ = -1;
    keys_.Reset();
    seatKeys_.Reset();
    if (session_->twoPlayer && !options_.autoplay) {
        // Nobody joined (a match started on its own): the keyboard's two halves.
        session_->Own<SeatAssignment>().DefaultToKeyboard();
    }
    if (window_) {
#ifdef PD_HAS_MATCH_VIEW
        MatchView::Attach(*engine_);
#endif
    }
    // Before the first frame, so the match's first cue is heard.
    engine_->CreateObject("MatchSounds").AddComponent<MatchSounds>();
    if (difficultyStepsLeft_ > 0) {
        engine_->CreateObject("DifficultySteps").AddComponent<DifficultySteps>().steps =
            difficultyStepsLeft_;
        difficultyStepsLeft_ = 0;  // stored: later matches start from there
    }
    engine::GameObject& watcher = engine_->CreateObject("Timeline");
    timeline_ = watcher.AddComponent<MatchTimeline>(options_.timeline ? stdout : nullptr);
    if (options_.autoplay && session_->twoPlayer) {
        // A bot in each seat, each at its own skill.
        for (int seat = 1; seat <= 2; ++seat) {
            AutoplayBot::Skill skill = AutoplayBot::Skill::Expert;
            AutoplayBot::ParseSkill(seat == 1 ? options_.bot : options_.bot2, skill);
            auto& bot = watcher.AddComponent<SeatBot>();
            bot.seatNumber = seat;
            bot.SetSkill(skill);
        }
    } else if (PersonBot::Style style{}; options_.autoplay &&
                                         PersonBot::ParseStyle(options_.bot, style) &&
                                         session_->gameMode != GameMode::Tutorial &&
                                         session_->gameMode != GameMode::Challenges) {
        // The tutorial and the challenges are played by following what their panels say, which
        // the stand-in does not read: the skilled bot plays those, the stand-in every match.
        // A new player at the keyboard: its keys go through SDL's event queue.
        if (!window_ && !headlessEvents_) {
            if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
                headlessEvents_ = std::make_unique<engine::InputRouter>();
            } else {
                Log::Error(Str("no event queue for the new player's keys: ", SDL_GetError()));
            }
        }
        watcher.AddComponent<PersonBot>().Setup(style,
                                                options_.seed.value_or(1) + ++personMatches_);
    } else if (options_.autoplay) {
        AutoplayBot::Skill skill = AutoplayBot::Skill::Expert;
        AutoplayBot::ParseSkill(options_.bot, skill);
        watcher.AddComponent<AutoplayBot>().SetSkill(skill);
        if (session_->gameMode == GameMode::Challenges) {
            watcher.AddComponent<ChallengeBot>();
        }
    }
}

int GameApp::Run() {
    if (!options_.screensDir.empty()) {
        return RunScreens();
    }
    if (!engine_->scenes().LoadScene(options_.scene)) {
        return 2;
    }
    Mark("scene loaded");
    return window_ ? RunWindow() : ReportSaving(RunHeadless());
}

// A headless run ends with whether its progress was kept: a run whose writes were lost did
// not do what it was asked.
int GameApp::ReportSaving(int code) const {
    const std::string problem = store_ ? store_->saveProblem() : std::string();
    if (problem.empty()) {
        return code;
    }
    std::printf("progress NOT saved: %s\n", problem.c_str());
    std::fflush(stdout);
    return code == 0 ? 1 : code;
}

// The device rule picks the level unless the command line or the player's own choice did.
void GameApp::ChooseQuality() {
    SettingMenu::MyGraphics chosen{};
    if (!window_ || options_.qualityGiven || SettingMenu::SavedChoice(chosen)) {
        return;
    }
    platform::DeviceFacts device = platform::DeviceFacts::Query();
    if (std::string error;
        !options_.deviceProfile.empty() &&
        !platform::DeviceFacts::LoadProfile(options_.deviceProfile, device, error)) {
        device = platform::DeviceFacts::Query();
    }
    GameQualityManager::SetGraphicsAPI(device, engine::Renderer::Software());
}

void GameApp::PauseOnLeaving() {
    HudButtonListener* hud = HudButtonListener::instance();
    if (hud == nullptr || hud->paused() || PauseMenuListner::Current() != nullptr) {
        return;  // no match, or it waits already
    }
    hud->OnClick_PauseBtn();
}

void GameApp::DrawFrame(float dt) {
    window_->PumpEvents();
    window_->ui().BeginFrame();
    engine_->Step(dt);
    painter_->Paint(*engine_->GetSystem<engine::UISystem>());
    window_->ui().EndFrame();
}

// Each screen that exists, alone over the menus scene, a moment into its life (some screens
// leave by themselves: the loading screen starts a load at once).
int GameApp::RunScreens() {
    std::error_code error;
    std::filesystem::create_directories(options_.screensDir, error);
    if (error) {
        Log::Error("cannot make the folder " + options_.screensDir + ": " + error.message());
        return 1;
    }
    // The pictures show the screens as they look with a network, whatever this machine has:
    // the versus search would otherwise turn back to the main menu.
    session_->networkReachable = nullptr;
    int written = 0;
    for (int i = 0; i <= static_cast<int>(kLastMenuState); ++i) {
        const auto state = static_cast<MenuState>(i);
        if (state == MenuState::GamePlay || !MenuManager::HasScreen(state)) {
            continue;
        }
        const bool result = state == MenuState::MatchEndMenu || state == MenuState::LoseSummaryMenu;
        // A result screen stands over the match it ends, whose score it shows.
        engine_->scenes().LoadScene(result ? "Match" : "Menus");
        DrawFrame(kFrameDt);
        if (MenuManager* menus = MenuManager::instance()) {
            menus->CleanMenus();
        }
        if (GameLogic* match = result ? GameLogic::instance() : nullptr) {
            const bool won = state == MenuState::MatchEndMenu;
            match->playerGoals = won ? 2 : 1;
            match->enemyGoals = won ? 1 : 2;
        }
        DrawFrame(kFrameDt);
        // The result screen shows the panel of the result it follows.
        session_->isPlayerWon = state != MenuState::LoseSummaryMenu;
        // The versus pause is the one over a versus match.
        session_->gameMode = state == MenuState::VSModePauseMenu ? GameMode::VSMode : options_.mode;
        MenuManager::LoadMenu(state);
        // Half a second for its entrance, or until it leaves by itself.
        for (int frame = 0; frame < kScreenFrames; ++frame) {
            DrawFrame(kFrameDt);
            if (session_->currentState != state) {
                break;
            }
        }
        const std::string file = (std::filesystem::path(options_.screensDir) /
                                  (std::string(MenuStateName(state)) + ".png"))
                                     .string();
        if (!window_->SaveScreenshot(file)) {
            return 1;
        }
        window_->SwapBuffers();
        ++written;
        if (state == MenuState::PlayerProfileMenu && ShotProfileKeyboard()) {
            ++written;
        }
        // A load the screen started lands before the next screen's scene does.
        for (int frame = 0; frame < 3; ++frame) {
            DrawFrame(kFrameDt);
        }
    }
    written += RunModeScreens();
    written += RunAdScreens();
    std::printf("%d screens written to %s\n", written, options_.screensDir.c_str());
    return 0;
}

// The modes' screens at the moments that show them, staged on a save of their own so that the
// player's is left alone: the versus search shuffling and then on its opponent, the summary of
// a won match, a tournament at its semi-final, the final alert and the trophy.
int GameApp::RunModeScreens() {
    std::unique_ptr<engine::KeyValueStore> staged = engine::KeyValueStore::OpenInMemory();
    engine::Prefs::Use(staged.get());
    int written = 0;
    bool ok = true;
    // Game time runs on without drawing until the moment wanted (or the time is up).
    const auto runFor = [this](float seconds, const std::function<bool()>& until = {}) {
        for (float t = 0; t < seconds && !(until && until()); t += kFrameDt) {
            engine_->Step(kFrameDt);
        }
    };
    const auto open = [this](MenuState state, GameMode mode) {
        engine_->scenes().LoadScene("Menus");
        DrawFrame(kFrameDt);
        if (MenuManager* menus = MenuManager::instance()) {
            menus->CleanMenus();
        }
        DrawFrame(kFrameDt);
        session_->gameMode = mode;
        MenuManager::LoadMenu(state);
    };
    const auto shoot = [&](const char* name) {
        // An ad the staged moments brought up is not what these pictures show.
        for (const char* ad : {"HouseAd INTERSTITIAL", "HouseAd REWARDED"}) {
            if (engine::GameObject* shown = engine_->Find(ad)) {
                engine::Destroy(*shown);
            }
        }
        for (int frame = 0; frame < 3; ++frame) {
            DrawFrame(kFrameDt);
        }
        const std::string file =
            (std::filesystem::path(options_.screensDir) / (std::string(name) + ".png")).string();
        ok = ok && window_->SaveScreenshot(file);
        window_->SwapBuffers();
        written += ok ? 1 : 0;
    };
    const auto versus = [this] { return engine_->FindObjectOfType<VSModeListner>(); };

    GameConstants::SetCoins(1000);
    GameConstants::SetPlayerSelectedTeam(3);
    open(MenuState::VSModeMenu, GameMode::VSMode);
    runFor(1.2f);
    shoot("VSModeSearch");
    runFor(16, [&] { return versus() == nullptr || versus()->found(); });
    runFor(0.6f);
    shoot("VSModeOpponent");

    session_->afterVsMatch = true;
    session_->isPlayerWon = true;
    open(MenuState::VSModeSummary, GameMode::VSMode);
    runFor(5, [&] { return versus() == nullptr || versus()->settled(); });
    runFor(0.6f);
    shoot("VSModeSummaryWon");
    // And the rematch of that series, lost.
    session_->afterVsMatch = true;
    session_->isPlayerWon = false;
    open(MenuState::VSModeSummary, GameMode::VSMode);
    runFor(5, [&] { return versus() == nullptr || versus()->settled(); });
    runFor(0.6f);
    shoot("VSModeSummaryLost");

    KnockoutBracket bracket = KnockoutBracket::Draw(3);
    bracket.RecordRound(true);
    bracket.RecordRound(true);
    bracket.Save();
    open(MenuState::KnockoutMenu, GameMode::Knockout);
    runFor(0.6f);
    shoot("KnockoutBracket");

    bracket.RecordRound(true);
    bracket.RecordRound(true);
    bracket.Save();
    open(MenuState::KnockoutMenu, GameMode::Knockout);
    const auto alert = [this] { return engine_->FindObjectOfType<KOFinalAlert>(); };
    runFor(KnockoutModeListner::kEndDelay + 1, [&] { return alert() != nullptr; });
    runFor(0.6f);
    shoot("KOFinalAlert");
    // The trophy on the result screen a won final leads to.
    session_->playerWinTrophy = true;
    session_->isPlayerWon = true;
    open(MenuState::MatchEndMenu, GameMode::Knockout);
    runFor(1.5f);
    shoot("KnockoutTrophy");
    session_->playerWinTrophy = false;
    session_->isPlayerWon = false;

    session_->gameMode = options_.mode;
    engine_->scenes().LoadScene("Menus");
    DrawFrame(kFrameDt);
    engine::Prefs::Use(store_.get());
    return written;
}

// The profile again, with its on-screen keyboard open and a name part typed on it.
bool GameApp::ShotProfileKeyboard() {
    PlayerProfileListner* profile = engine_->FindObjectOfType<PlayerProfileListner>();
    ScreenKeyboard* keys = profile != nullptr ? profile->keyboard.Get() : nullptr;
    if (keys == nullptr) {
        return false;
    }
    keys->Open();
    if (engine::InputField* field = profile->nameInput.Get()) {
        field->SetText("");
    }
    for (const char* key : {"Z", "ACCENTS", "CASE", "é"}) {
        if (engine::Button* button = keys->Key(key)) {
            engine_->GetSystem<engine::UISystem>()->Tap(*button);
        }
    }
    for (int frame = 0; frame < kScreenFrames; ++frame) {
        DrawFrame(kFrameDt);
    }
    const std::string file =
        (std::filesystem::path(options_.screensDir) / "PlayerProfileKeyboard.png").string();
    const bool saved = window_->SaveScreenshot(file);
    window_->SwapBuffers();
    return saved;
}

// The ad framework's pictures over the main menu: a full-screen creative, a rewarded one
// counting down, the banner strip, the no-video toast and the rating dialog.
int GameApp::RunAdScreens() {
    struct Shot {
        const char* file;
        std::function<void()> put;
    };
    HouseAdScreens screens;
    const platform::HouseAdConfig house = platform::HouseAdConfig::Defaults();
    const Shot shots[] = {
        {"AdInterstitial",
         [&] {
             screens.PresentFullScreen(house.creatives[0], platform::AdFormat::Interstitial, 0, {});
         }},
        {"AdRewarded",
         [&] {
             screens.PresentFullScreen(house.creatives[2], platform::AdFormat::Rewarded, 5, {});
         }},
        {"AdBanner",
         [&] {
             screens.ShowBanner(house.creatives[1], platform::AdFormat::Banner,
                                platform::BannerPosition::BottomRight);
         }},
        {"AdToast", [] { PluginCallbacksManager::Toast("No Video Ad Available"); }},
        {"RateDialog", [] { engine::Instantiate(RateDialogListener::kTemplate); }},
    };
    int written = 0;
    for (const Shot& shot : shots) {
        engine_->scenes().LoadScene("Menus");
        DrawFrame(kFrameDt);
        if (MenuManager* menus = MenuManager::instance()) {
            menus->CleanMenus();
        }
        MenuManager::LoadMenu(MenuState::MainMenu);
        DrawFrame(kFrameDt);
        shot.put();
        for (int frame = 0; frame < kScreenFrames; ++frame) {
            DrawFrame(kFrameDt);
        }
        const std::string file =
            (std::filesystem::path(options_.screensDir) / (std::string(shot.file) + ".png"))
                .string();
        if (!window_->SaveScreenshot(file)) {
            return written;
        }
        window_->SwapBuffers();
        ++written;
        for (const char* name : {"HouseAd INTERSTITIAL", "HouseAd REWARDED"}) {
            if (engine::GameObject* ad = engine_->Find(name)) {
                engine::Destroy(*ad);
            }
        }
        screens.HideBanner(platform::AdFormat::Banner);
        if (PluginCallbacksManager* toasts = PluginCallbacksManager::instance()) {
            if (engine::GameObject* toast = toasts->toastShown().Get()) {
                engine::Destroy(*toast);
            }
        }
        engine::Time::SetTimeScale(1);
        DrawFrame(kFrameDt);
    }
    return written;
}

bool GameApp::StepHeadless(const std::function<bool()>& done, double maxSeconds) {
    const double end = engine::Time::unscaledTime() + maxSeconds;
    while (!done()) {
        if (engine::Time::unscaledTime() >= end) {
            return false;
        }
        PumpHeadlessEvents();
        engine_->Step(kFrameDt);
    }
    return true;
}

void GameApp::PumpHeadlessEvents() {
    if (!headlessEvents_) {
        return;
    }
    engine::Input::NewFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        headlessEvents_->Handle(e, nullptr, 1280, 720);
    }
    headlessEvents_->ApplyAxes();
    HandleKeys(kFrameDt);
}

int GameApp::RunHeadless() {
    if (options_.seconds) {
        const double end = engine::Time::unscaledTime() + *options_.seconds - 1e-6;
        StepHeadless([end] { return engine::Time::unscaledTime() >= end; }, *options_.seconds + 1);
        Log::Debug(Str("stopped after ", *options_.seconds, " s"));
        return 0;
    }
    if (!options_.autoplay) {
        engine_->RunFor(kDefaultHeadlessSeconds, kFrameDt);
        return 0;
    }
    if (MenuBot* bot = menuBot_.Get()) {
        // Through the menus, match after match, until the last result screen is up.
        // Versus and knockout runs unlock their mode on the way and play a series or a
        // whole tournament.
        const bool wholeMode = options_.mode == GameMode::VSMode ||
                               options_.mode == GameMode::Knockout ||
                               options_.mode == GameMode::Challenges;
        // One match's time more: a fresh save plays the tutorial first.
        const double limit =
            (kMatchTimeLimit + 60.0) * ((wholeMode ? 40 : std::max(1, options_.matches)) + 1);
        if (!StepHeadless([bot] { return bot->done() || !bot->gaveUp().empty(); }, limit)) {
            Log::Error(Str("the bot did not get through ", options_.matches, " matches"));
            return 1;
        }
        if (!bot->gaveUp().empty()) {
            Log::Error("the bot stopped: " + bot->gaveUp());
            return 1;
        }
        return 0;
    }
    // A whole match: until the result menu has been asked for, which happens 3 s of real time
    // after the result.
    const int requestsBefore = session_->menuRequests;
    const bool over = StepHeadless(
        [&] {
            return timeline_ && timeline_->decided() && session_->menuRequests > requestsBefore;
        },
        kMatchTimeLimit);
    if (!over) {
        Log::Error(Str("the match did not end within ", kMatchTimeLimit, " s"));
        return 1;
    }
    return 0;
}

int GameApp::RunWindow() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    std::uint64_t frame = 0;
    double played = 0;
    engine::WindowSize shownSize = window_->Size();
    FrameStats stats(launch_);
    bool prepareArena =
        false;  // a match is loading: its stands go to a worker once its pitch is up
    const std::uint64_t loadWatch = session_->menuRequested.Add([&](MenuState state) {
        if (state == MenuState::LoadingMenu && engine_->scenes().activeSceneName() == "Menus") {
            stats.LoadStarted();
            prepareArena = true;
        }
    });
    while (true) {
        stats.BeginFrame(WhatFrameShows());
        if (!window_->PumpEvents()) {
            break;
        }
        const Clock::time_point now = Clock::now();
        const float realDt =
            std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, kMaxFrameDt);
        last = now;
        // Counted-frame runs step a fixed 1/60 s so a screenshot shows the same moment on any
        // machine; played runs follow the clock on the wall.
        const float dt = options_.frames ? kFrameDt : realDt;

        const engine::WindowSize size = window_->Size();
        if (!(size == shownSize) && size.width > 0 && size.height > 0) {
            shownSize = size;
            engine_->GetSystem<engine::UISystem>()->SetScreenSize(static_cast<float>(size.width),
                                                                  static_cast<float>(size.height));
        }
        HandleKeys(dt);

        window_->ui().BeginFrame();
        const std::uint64_t loadsBefore = engine_->scenes().loadsDone();
        engine_->Step(dt);
        // A scene that landed at the end of this step was not in its 3-D picture, while its
        // interface is already up: that mixed frame is not shown, the last one stays.
        const bool mixedFrame = engine_->scenes().loadsDone() != loadsBefore;
#ifdef PD_HAS_MATCH_VIEW
        if (prepareArena) {
            prepareArena = !MatchView::PrepareArena(*engine_) &&
                           engine_->scenes().activeSceneName() != "Match";
        }
#endif
        window_->SetTextInput(engine_->GetSystem<engine::UISystem>()->focused() != nullptr);
        painter_->Paint(*engine_->GetSystem<engine::UISystem>());
        DrawOverlays();
        window_->ui().EndFrame();
        ++frame;
        played += dt;

        // A bot sent through a number of matches stops on the last result screen.
        const MenuBot* bot = menuBot_.Get();
        const bool lastFrame = (options_.frames && frame >= *options_.frames) ||
                               (options_.seconds && played >= *options_.seconds) ||
                               (bot != nullptr && bot->done());
        if (lastFrame && !options_.screenshot.empty()) {
            if (!window_->SaveScreenshot(options_.screenshot)) {
                return 1;
            }
            Log::Debug(Str("screenshot of frame ", frame, " written to ", options_.screenshot));
        }
        if (!mixedFrame || lastFrame) {
            window_->SwapBuffers();
        }
        stats.EndFrame(WhatFrameShows());
        if (frame == 1) {
            Mark("first frame shown");
#ifdef __GLIBC__
            // Start-up's scratch (sound synthesis on worker threads, shader compiles) leaves
            // freed memory in the allocator's pools; hand it back to the system.
            malloc_trim(0);
#endif
        }
        if (lastFrame) {
            break;
        }
    }
    session_->menuRequested.Remove(loadWatch);
    if (options_.frameStats) {
        PrintFrameStats(stats.frameTimes());
        stats.Print(stdout);
    }
    return 0;
}

FrameStats::Shows GameApp::WhatFrameShows() const {
    const engine::SceneManager& scenes = engine_->scenes();
    if (scenes.activeSceneName() == "Match") {
        return FrameStats::Shows::Match;
    }
    if (scenes.activeSceneName() != "Menus") {
        return FrameStats::Shows::Other;
    }
    const MenuManager* menus = MenuManager::instance();
    return session_->currentState == MenuState::MainMenu && menus != nullptr && menus->currentScreen
               ? FrameStats::Shows::MainMenu
               : FrameStats::Shows::Menus;
}

void GameApp::PrintFrameStats(std::vector<float> frameTimes) const {
    std::sort(frameTimes.begin(), frameTimes.end());
    const auto at = [&](double q) {
        return frameTimes.empty()
                   ? 0.0f
                   : frameTimes[static_cast<std::size_t>(q * (frameTimes.size() - 1))];
    };
    double total = 0;
    for (const float t : frameTimes) {
        total += t;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (const auto* renderer = engine_->GetSystem<engine::Renderer>()) {
        const engine::RenderStats& s = renderer->stats();
        std::printf(
            "scene of the last frame: %dx%d pixels, %d draws (%d instances, %llu triangles), "
            "%d shadow draws\n",
            s.sceneWidth, s.sceneHeight, s.drawCalls, s.instances,
            static_cast<unsigned long long>(s.triangles), s.shadowDrawCalls);
    }
    std::printf(
        "frames %zu, %.1f fps, frame time p50 %.2f ms, p95 %.2f ms, p99 %.2f ms, "
        "first frame %.0f ms, peak memory %.1f MB\n",
        frameTimes.size() + 1, total > 0 ? 1000.0 * frameTimes.size() / total : 0.0, at(0.50),
        at(0.95), at(0.99), window_->TimeToFirstFrame() * 1000.0, usage.ru_maxrss / 1024.0);
}

void GameApp::HandleKeys(float realDt) {
    if (window_ && window_->textInput()) {
        return;  // letters are being typed into a field, not played
    }
    if (diagnostics_ && AnyKeyDown({"i"})) {
        diagnostics_->Toggle();
    }
    if (HudButtonListener* hud = HudButtonListener::instance();
        hud != nullptr && hud->PowerCollectChest && hud->PowerCollectChest->activeInHierarchy() &&
        AnyKeyDown({"return", "keypad enter", "pad_a"})) {
        if (engine::Transform* collect = hud->PowerCollectChest->transform().Find("CollectBtn")) {
            if (auto* button = collect->gameObject().GetComponent<engine::Button>()) {
                engine_->GetSystem<engine::UISystem>()->Tap(*button, MatchKeys::kPowerKeyPointer);
            }
        }
        return;
    }
    // The challenge's objective panel: Enter (pad A) is its Continue, once it shows.
    if (ChallengeController* challenge = ChallengeController::instance();
        challenge != nullptr && challenge->ObjectivePanelOpen() && challenge->continueBtn &&
        challenge->continueBtn->activeInHierarchy() &&
        AnyKeyDown({"return", "keypad enter", "pad_a"})) {
        if (auto* button = challenge->continueBtn->GetComponent<engine::Button>()) {
            engine_->GetSystem<engine::UISystem>()->Tap(*button, MatchKeys::kPowerKeyPointer);
        }
        return;
    }
    // The tutorial's summary: Enter (pad A) is its Continue.
    if (const TutorialManger* tutorial = engine_->FindObjectOfType<TutorialManger>();
        tutorial != nullptr && tutorial->endPanel && tutorial->endPanel->activeInHierarchy() &&
        AnyKeyDown({"return", "keypad enter", "pad_a"})) {
        if (auto* button =
                ScreenLayout::Find<engine::Button>(tutorial->endPanel, "Panel/TutorialDoneBtn")
                    .Get()) {
            engine_->GetSystem<engine::UISystem>()->Tap(*button, MatchKeys::kPowerKeyPointer);
        }
        return;
    }
    // A match started on its own has no result screen to go on from: Enter plays again.
    if (options_.scene == "Match" && session_->menuRequests > menuRequestsAtLoad_) {
        sinceResult_ = sinceResult_ < 0 ? 0 : sinceResult_ + realDt;
        if (sinceResult_ >= kReplayPromptDelay && AnyKeyDown({"return", "keypad enter", "pad_a"})) {
            PlayAgain();
            return;
        }
    }
    if (session_->currentState == MenuState::TwoPlayerJoin) {
        seatKeys_.Join(session_->Own<SeatAssignment>());
    } else if (session_->twoPlayer) {
        seatKeys_.Update(*engine_, session_->Own<SeatAssignment>());
    }
    // In the menus Esc goes back (the header's keys); in a match it pauses.
    keys_.Update(*engine_);
}

void GameApp::PlayAgain() {
    engine::Time::SetTimeScale(1);
    Log::Debug("playing again");
    engine_->scenes().LoadScene("Match");
}

void GameApp::DrawOverlays() {
    if (diagnostics_) {
        diagnostics_->Draw();
    }
    const engine::WindowSize size = window_->Size();
    const float w = static_cast<float>(size.width);
    const float h = static_cast<float>(size.height);
    if (const HudButtonListener* hud = HudButtonListener::instance(); hud && hud->paused()) {
        painter_->Fill({0, 0, w, h}, {0, 0, 0, 0.45f});
        painter_->Caption("PAUSED", {0, h * 0.35f, w, h * 0.2f}, h * 0.12f, {1, 1, 1, 1});
        painter_->Caption("Esc or II to play on", {0, h * 0.52f, w, h * 0.08f}, h * 0.045f,
                          {1, 1, 1, 0.85f});
    }
    if (sinceResult_ >= kReplayPromptDelay) {
        // A slow pulse draws the eye to the prompt.
        const float pulse = 0.75f + 0.25f * static_cast<float>(std::sin(sinceResult_ * 4.0));
        // Low in the play area, clear of the card row and the controls below it.
        const engine::Rect area = HudLayout::For({w, h}).PlayAreaOnScreen();
        const float size = std::max(h * 0.055f, HudLayout::kLegiblePixels * 1.5f);
        painter_->Caption("Press Enter to play again",
                          {0, (area.y + area.height) * h - size * 1.6f, w, size * 1.4f}, size,
                          {1, 1, 1, pulse});
    }
}

void GameApp::Shutdown() {
    // Screens closing with the engine still ask for states; nobody needs to hear of them.
    if (session_ != nullptr) {
        session_->menuRequested.Clear();
        session_->coinsAdded.Clear();
        session_->purchaseMade.Clear();
    }
    if (window_) {
        window_->SetPointerSink(nullptr);
        window_->onBackground = nullptr;
    }
    engine_.reset();
    painter_.reset();
    pointerSink_.reset();
    window_.reset();
    if (store_) {
        store_->Flush();
    }
    engine::Prefs::Use(nullptr);
    store_.reset();
    Log::CloseFile();  // before the folder's claim goes: another game may take the folder next
}

const MatchTimeline* GameApp::timeline() const {
    return timeline_.Get();
}
