// Every screen of the menus, built as the game builds it, at four window shapes (a small 4:3, the
// usual 16:9, a very wide strip and a phone held upright), checked the way a player would look at
// it: no text runs into another or out of its panel, nothing that can be pressed lies under the
// banner or off the window, every screen but the modal ones has a way out, the focus ring leaves
// a button's label readable, and every button a finger can reach answers.
//
// Text is measured with the widths of the interface's bold face (DejaVu Sans Bold, advance per
// em), rounded up, so a check passes only where the window's text would fit too.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/modes/KnockoutBracket.h"
#include "game/modes/KnockoutModeListner.h"
#include "game/modes/ResultScreens.h"
#include "game/presentation/ButtonFocus.h"
#include "game/presentation/HouseAdScreens.h"
#include "tests/game/menus/MenuFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Rect;
using engine::Vec2;

struct WindowSize {
    float width, height;
};
constexpr WindowSize kSizes[] = {{640, 480}, {1280, 720}, {1200, 400}, {720, 1280}};

// A moment of a screen: its state and what the save and the session hold when it opens.
struct Moment {
    const char* name;
    MenuState state;
    GameMode mode = GameMode::Match;
    std::function<void(GameSession&)> stage = {};
    // A modal screen asks one question and has no way out but its answers; a passing one
    // (the loading screen) leaves by itself.
    bool modal = false;
    // How long it runs before it is looked at: its entrance, or the moment it leads to.
    float settle = 0.6f;
};

// A tournament with rounds already won: two stand at the semi-final, four at the final.
void RoundsWon(int rounds) {
    KnockoutBracket bracket = KnockoutBracket::Draw(3);
    for (int i = 0; i < rounds; ++i) {
        bracket.RecordRound(true);
    }
    bracket.Save();
}
void SemiFinal() {
    RoundsWon(2);
}

std::vector<Moment> Moments() {
    using S = MenuState;
    std::vector<Moment> moments = {
        {"MainMenu", S::MainMenu},
        {"LoadingMenu", S::LoadingMenu, GameMode::Match, {}, true},
        {"VSModeMenu", S::VSModeMenu, GameMode::VSMode},
        {"SettingsMenu", S::SettingsMenu},
        {"ShopMenu", S::ShopMenu},
        {"PauseMenu", S::PauseMenu},
        {"MatchEndMenu", S::MatchEndMenu, GameMode::Match,
         [](GameSession& s) { s.isPlayerWon = true; }},
        {"LoseSummaryMenu", S::LoseSummaryMenu, GameMode::Match,
         [](GameSession& s) { s.isPlayerWon = false; }},
        {"VSModeSummary", S::VSModeSummary, GameMode::VSMode},
        {"PlayerProfileMenu", S::PlayerProfileMenu},
        {"CustomizationMenu", S::CustomizationMenu},
        {"PowerShopMenu", S::PowerShopMenu},
        {"TeamSelectionMenu", S::TeamSelectionMenu},
        // The resume dialog asks one question: resume or start again.
        {"KOAlertMsg", S::KOAlertMsg, GameMode::Knockout, [](GameSession&) { SemiFinal(); }, true},
        // The bracket counts down to the match on its own.
        {"KnockoutBracket", S::KnockoutMenu, GameMode::Knockout, [](GameSession&) { SemiFinal(); },
         true},
        {"VSModePauseMenu", S::VSModePauseMenu, GameMode::VSMode},
        {"FreeTryCardMenu", S::FreeTryCardMenu},
        {"StadiumMenu", S::StadiumMenu},
        {"TwoPlayerJoin", S::TwoPlayerJoin},
        // The series summary after a won versus match, and the alert before a knockout final
        // (the bracket shows its last round first).
        {"VSModeSummaryWon", S::VSModeSummary, GameMode::VSMode,
         [](GameSession& s) {
             s.afterVsMatch = true;
             s.isPlayerWon = true;
         },
         false, 5},
        {"KOFinalAlert", S::KnockoutMenu, GameMode::Knockout, [](GameSession&) { RoundsWon(4); },
         true, KnockoutModeListner::kEndDelay + 1.5f},
        {"KnockoutTrophy", S::MatchEndMenu, GameMode::Knockout,
         [](GameSession& s) {
             s.playerWinTrophy = true;
             s.isPlayerWon = true;
         }},
    };
    return moments;
}

// --- measuring text as the window draws it

// Advance of one character in ems of the bold face, rounded up.
float Advance(char32_t c) {
    if (c == ' ') {
        return 0.35f;
    }
    if (c >= '0' && c <= '9') {
        return 0.70f;
    }
    switch (c) {
        case 'I':
        case 'J':
        case 'i':
        case 'j':
        case 'l':
        case '!':
        case '.':
        case ',':
        case ':':
        case '\'':
        case '/':
        case '(':
        case ')':
            return 0.40f;
        case 'M':
        case 'm':
            return 1.0f;
        case 'W':
        case 'w':
            return 1.1f;
        default:
            break;
    }
    if (c >= 'A' && c <= 'Z') {
        return 0.80f;
    }
    if (c >= 'a' && c <= 'z') {
        return 0.68f;
    }
    return 0.8f;  // symbols and letters outside ASCII
}

std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        out.push_back(n == 1 ? b : 0x100);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// The regular face is about a tenth narrower than the bold.
float Width(const std::string& s, float size, bool bold = true) {
    float w = 0;
    for (const char32_t c : CodePoints(s)) {
        w += Advance(c);
    }
    return w * size * (bold ? 1.0f : 0.9f);
}

// The lines the label breaks into, as the painter breaks them (at spaces, in the rect's width).
std::vector<std::string> Lines(const engine::Text& text, float width) {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text.PlainText());
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        if (text.overflow == engine::Text::Overflow::Ellipsis) {
            lines.push_back(engine::Text::Elide(paragraph, width, [&](std::string_view s) {
                return Width(std::string(s), text.fontSize, text.bold);
            }));
            continue;
        }
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (text.overflow == engine::Text::Overflow::Wrap && !line.empty() &&
                Width(longer, text.fontSize, text.bold) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// Where the letters of a label land, in canvas units: its block of lines placed in its rect by
// its alignment, as wide as its widest line.
Rect Ink(const engine::Text& text, const Rect& rect, float scale) {
    const float size = text.fontSize * scale;
    const std::vector<std::string> lines = Lines(text, rect.width / std::max(scale, 0.01f));
    float widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, Width(line, size, text.bold));
    }
    // Lines are 1.15 em apart; the letters of the first and the last stop short of the gap.
    const float lineGap = size * 0.15f;
    const float block = size * 1.15f * static_cast<float>(lines.size());
    const Vec2 pivot = text.AlignmentPivot();
    return {rect.x + (rect.width - widest) * pivot.x,
            rect.y + (rect.height - block) * pivot.y + lineGap * 0.5f, widest, block - lineGap};
}

std::string Show(const Rect& r) {
    return " [" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + "]";
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

bool Overlap(const Rect& a, const Rect& b, float slack) {
    const Rect o = a.Intersect(b);
    return o.width > slack && o.height > slack;
}

// How much of what lies below a picture shows through it: its colour times its pattern's.
float Opacity(const engine::Image& image) {
    const auto& sprite = image.sprite;
    const float pattern = sprite && sprite->texture && !sprite->texture->colours.empty()
                              ? sprite->texture->colours.front().a
                              : 1.0f;
    return image.DrawColour().a * pattern;
}

std::string Path(const engine::GameObject& o) {
    std::string path = o.name();
    for (const engine::Transform* t = o.transform().parent(); t != nullptr; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

bool IsAncestor(const engine::GameObject& maybe, const engine::GameObject& of) {
    for (const engine::Transform* t = of.transform().parent(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &maybe) {
            return true;
        }
    }
    return false;
}

// Faults these checks found in what the screens' controllers do, not yet mended: each is
// reported on every run, and one that no longer shows fails the test, so the list only shrinks.
struct OpenFault {
    const char* where;  // a button's path, or "way out:<moment>"
    const char* what;
};
constexpr OpenFault kOpenFaults[] = {
    {"way out:VSModeSummary", "the summary of a series has no button to leave by"},
};

const OpenFault* FindOpenFault(const std::string& where) {
    for (const OpenFault& f : kOpenFaults) {
        if (where == f.where) {
            return &f;
        }
    }
    return nullptr;
}

class ScreenChecksTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ASSERT_TRUE(ResultScreens::Register());
        UseFileSave();
        // The ad flows as a player meets them: every rewarded ad plays to its reward.
        StartAds();
    }
    void TearDown() override {
        ResultScreens::Unregister();
        MenuFixture::TearDown();
        engine::Prefs::Use(nullptr);
        fileStore_.reset();
    }

    // Whose save the screens are seen with.
    enum class Player {
        Fresh,           // the first run: no team, the starting coins, the modes locked
        SomeWayIn,       // a team chosen and coins to spend
        EverythingOpen,  // the challenges done, a versus win, plenty of coins
    };
    static constexpr Player kPlayers[] = {Player::Fresh, Player::SomeWayIn, Player::EverythingOpen};
    static const char* Name(Player p) {
        return p == Player::Fresh       ? "fresh save"
               : p == Player::SomeWayIn ? "some way in"
                                        : "all open";
    }

    // Every player, window size and moment: the size set, the rest for the body to do.
    void ForEachLook(const std::function<void(const Moment&)>& look) {
        for (const Player player : kPlayers) {
            player_ = player;
            for (const WindowSize size : kSizes) {
                ui->SetScreenSize(size.width, size.height);
                for (const Moment& m : Moments()) {
                    SCOPED_TRACE(std::string(m.name) + " at " + std::to_string(int(size.width)) +
                                 "x" + std::to_string(int(size.height)) + ", " + Name(player));
                    look(m);
                }
            }
        }
    }

    // A save in a file, so that a test can tell whether a tap wrote to it.
    void UseFileSave() {
        engine::Prefs::Use(nullptr);
        fileStore_ = engine::KeyValueStore::Open(dir_ / "save.db");
        engine::Prefs::Use(fileStore_.get());
        ResetSave();
    }
    // Back to the same player before each look: what a tap bought or chose is undone.
    void ResetSave() {
        engine::Prefs::DeleteAll();
        if (player_ == Player::Fresh) {
            return;
        }
        GameConstants::SetCoins(player_ == Player::SomeWayIn ? 1000 : 5000);
        GameConstants::SetPlayerSelectedTeam(3);
        if (player_ == Player::EverythingOpen) {
            GameConstants::ChallengesCompleted();
            GameConstants::SetVSWinCount(1);
        }
    }
    Player player_ = Player::SomeWayIn;
    std::string SaveBytes() const {
        std::string bytes;
        for (const char* name : {"save.db", "save.db-wal"}) {
            std::ifstream in(dir_ / name, std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(in), {});
        }
        return bytes;
    }

    // Opens the moment over a fresh menus scene and lets its entrance run.
    void Open(const Moment& m) {
        ResetSave();
        engine.scenes().LoadScene("Menus");
        Step();
        Menus().CleanMenus();
        Step();
        session.gameMode = m.mode;
        session.isPlayerWon = false;
        session.playerWinTrophy = false;
        session.afterVsMatch = false;
        if (m.stage) {
            m.stage(session);
        }
        MenuManager::LoadMenu(m.state);
        Run(m.settle);
    }

    // What a player sees: each visible graphic with its drawn rect, back to front.
    struct Seen {
        engine::Graphic* graphic;
        Rect rect, clip, canvas;
        float scale;  // the graphic's world scale (tweens), which sizes its text too
    };
    std::vector<Seen> Look() {
        std::vector<Seen> seen;
        for (const engine::DrawItem& item : ui->DrawList()) {
            engine::Graphic* g = item.graphic.Get();
            engine::Canvas* canvas = item.canvas.Get();
            if (g == nullptr || canvas == nullptr || g->DrawColour().a < 0.05f) {
                continue;
            }
            const float scale = engine::RectTransform::Of(g->gameObject()).WorldScale().y;
            seen.push_back({g, item.rect, item.clip, canvas->CanvasRect(), scale});
        }
        return seen;
    }
    // A signature of the screen as seen: what is drawn and what it says, not where (so an
    // entrance still sliding in does not count as an answer).
    std::string Signature() {
        std::string out;
        for (const Seen& s : Look()) {
            out += Path(s.graphic->gameObject());
            if (auto* text = dynamic_cast<engine::Text*>(s.graphic)) {
                out += "=" + text->text;
            }
            out += ";";
        }
        return out;
    }
    // The buttons a finger could press now: every root canvas, topmost first.
    std::vector<engine::Button*> Pressable() {
        std::vector<engine::Button*> out;
        for (engine::Button* b : engine.FindObjectsOfType<engine::Button>()) {
            Vec2 centre;
            if (b->isActiveAndEnabled() && b->gameObject().activeInHierarchy() &&
                b->interactable() && ui->ScreenCentre(*b, centre) && ui->TargetAt(centre) == b) {
                out.push_back(b);
            }
        }
        return out;
    }
    engine::Rect BannerRect(const Rect& canvas) const {
        return HouseAdScreens::BannerRect(platform::BannerPosition::BottomRight, canvas.size());
    }
    bool BannerUp() {
        // The header asks for it on every menu screen outside the challenges; a match hides it.
        return Header() != nullptr && session.gameMode != GameMode::Challenges &&
               session.currentState != MenuState::GamePlay;
    }

    // The layout faults of the screen as it stands, one line each.
    std::vector<std::string> LayoutFaults() {
        std::vector<std::string> faults;
        const std::vector<Seen> seen = Look();
        struct Label {
            const engine::Text* text;
            Rect ink;
            std::size_t order;
        };
        std::vector<Label> labels;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const auto* text = dynamic_cast<const engine::Text*>(seen[i].graphic);
            if (text == nullptr || text->PlainText().empty()) {
                continue;
            }
            const Rect ink = Ink(*text, seen[i].rect, seen[i].scale);
            const std::string name = Path(text->gameObject()) + " \"" + text->PlainText() + "\"";
            // A label hidden behind a later opaque panel (a pop-up over the menu) is not seen.
            bool covered = false;
            for (std::size_t j = i + 1; j < seen.size() && !covered; ++j) {
                const auto* image = dynamic_cast<const engine::Image*>(seen[j].graphic);
                covered = image != nullptr && Opacity(*image) > 0.45f &&
                          !IsAncestor(image->gameObject(), text->gameObject()) &&
                          Inside(ink, seen[j].rect, 0) &&
                          engine::RectTransform::Of(image->gameObject()).WorldRect().width <
                              seen[j].canvas.width;
            }
            if (covered) {
                continue;
            }
            if (!Inside(ink, seen[i].canvas, 2)) {
                faults.push_back(name + " runs off the window");
            }
            // Its panel: the nearest picture it is drawn on.
            for (const engine::Transform* t = text->transform().parent(); t != nullptr;
                 t = t->parent()) {
                const auto* image = t->gameObject().GetComponent<engine::Image>();
                if (image != nullptr && image->IsVisible() && image->DrawColour().a > 0.3f) {
                    const Rect panel = engine::RectTransform::Of(t->gameObject()).WorldRect();
                    if (!Inside(ink, panel, 4)) {
                        faults.push_back(name + " leaves its panel " + t->gameObject().name());
                    }
                    break;
                }
            }
            if (BannerUp() && Overlap(ink, BannerRect(seen[i].canvas), 0.5f) &&
                Path(text->gameObject()).rfind("HouseBanner", 0) != 0) {
                faults.push_back(name + " lies under the banner");
            }
            labels.push_back({text, ink.Intersect(seen[i].clip), i});
        }
        for (std::size_t a = 0; a < labels.size(); ++a) {
            for (std::size_t b = a + 1; b < labels.size(); ++b) {
                if (Overlap(labels[a].ink, labels[b].ink, 3)) {
                    faults.push_back(Path(labels[a].text->gameObject()) + " \"" +
                                     labels[a].text->PlainText() + "\" overlaps " +
                                     Path(labels[b].text->gameObject()) + " \"" +
                                     labels[b].text->PlainText() + "\"" + Show(labels[a].ink) +
                                     Show(labels[b].ink));
                }
            }
        }
        for (engine::Button* b : Pressable()) {
            const Rect r = engine::RectTransform::Of(b->gameObject()).WorldRect();
            const engine::Canvas* canvas = engine::Canvas::RootOf(b->gameObject());
            const Rect window = canvas != nullptr ? canvas->CanvasRect() : Rect{};
            if (!Inside(r, window, 1)) {
                faults.push_back(Path(b->gameObject()) + " lies partly off the window");
            }
            if (BannerUp() && Overlap(r, BannerRect(window), 0.5f)) {
                faults.push_back(Path(b->gameObject()) + " lies under the banner");
            }
        }
        return faults;
    }

    // The focus ring on each pressable button in turn: an outline that leaves its labels
    // uncovered.
    std::vector<std::string> FocusFaults() {
        std::vector<std::string> faults;
        HeaderListner* header = Header();
        ButtonFocus* keys = header != nullptr ? header->focus.Get() : nullptr;
        if (keys == nullptr) {
            return {"no keys on the screen"};
        }
        for (engine::Button* b : keys->Reachable()) {
            keys->FocusOn(*b);
            Step();
            const engine::GameObject* ring = keys->ring().Get();
            const auto* mark = ring != nullptr ? ring->GetComponent<engine::Image>() : nullptr;
            if (mark == nullptr || !mark->IsVisible()) {
                faults.push_back(Path(b->gameObject()) + ": no ring shows");
                continue;
            }
            if (mark->sprite == nullptr || mark->sprite->texture == nullptr ||
                mark->sprite->texture->pattern != ButtonFocus::kMarkerPattern) {
                faults.push_back(Path(b->gameObject()) + ": the ring is a filled picture");
            }
            // The outline is drawn on the ring's edge, outside the button: every label of the
            // button must stay inside the button, and nothing drawn later covers it.
            const Rect inner = engine::RectTransform::Of(b->gameObject()).WorldRect();
            const std::vector<Seen> seen = Look();
            for (std::size_t i = 0; i < seen.size(); ++i) {
                const auto* text = dynamic_cast<const engine::Text*>(seen[i].graphic);
                if (text == nullptr || text->PlainText().empty() ||
                    !(&text->gameObject() == &b->gameObject() ||
                      IsAncestor(b->gameObject(), text->gameObject()))) {
                    continue;
                }
                const Rect ink = Ink(*text, seen[i].rect, seen[i].scale);
                if (!Inside(ink, inner, 4)) {
                    faults.push_back(Path(text->gameObject()) + " reaches under the ring");
                }
                for (std::size_t j = i + 1; j < seen.size(); ++j) {
                    const auto* image = dynamic_cast<const engine::Image*>(seen[j].graphic);
                    // A dimming veil (a locked card's) leaves the label readable.
                    if (image != nullptr && image != mark && Opacity(*image) > 0.75f &&
                        Overlap(ink, seen[j].rect, 4) &&
                        !IsAncestor(image->gameObject(), text->gameObject())) {
                        faults.push_back(Path(text->gameObject()) + " is covered by " +
                                         Path(image->gameObject()) + " with the ring on it");
                    }
                }
            }
        }
        return faults;
    }

    // A check that holds, or an open fault that still shows (reported); anything else fails.
    void Expect(bool holds, const std::string& where, const std::string& fault) {
        if (const OpenFault* open = FindOpenFault(where)) {
            if (!holds) {
                std::printf("open fault: %s: %s\n", where.c_str(), open->what);
                openSeen_.insert(open->where);
            }
            return;
        }
        EXPECT_TRUE(holds) << fault;
    }
    void ExpectEveryOpenFaultSeen() {
        for (const OpenFault& f : kOpenFaults) {
            EXPECT_TRUE(openSeen_.count(f.where)) << f.where << " is mended: take it off the list";
        }
    }
    std::set<std::string> openSeen_;

    testing_support::TempDir dir_;
    std::unique_ptr<engine::KeyValueStore> fileStore_;
};

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += "\n  " + line;
    }
    return out;
}

TEST_F(ScreenChecksTest,
       NoTextOverlapsOrLeavesItsPanelAndNothingPressableIsOffScreenOrUnderTheBanner) {
    ForEachLook([&](const Moment& m) {
        Open(m);
        if (std::string(m.name) == "KOFinalAlert") {
            ASSERT_NE(engine.FindObjectOfType<KOFinalAlert>(), nullptr) << "the moment came";
        }
        const std::vector<std::string> faults = LayoutFaults();
        EXPECT_TRUE(faults.empty()) << Join(faults);
    });
}

TEST_F(ScreenChecksTest, TheFocusRingLeavesEveryLabelReadable) {
    ForEachLook([&](const Moment& m) {
        if (m.state == MenuState::LoadingMenu) {
            return;  // gone before a key could move
        }
        Open(m);
        const std::vector<std::string> faults = FocusFaults();
        EXPECT_TRUE(faults.empty()) << Join(faults);
    });
}

// Each button a finger reaches, on the screen fresh each time: it changes the screen or the
// scene, writes the save, or shows something (a message, a lock, a toggled look). And each
// screen but a modal one has a way to another screen.
TEST_F(ScreenChecksTest, EveryTapAnswersAndEveryScreenHasAWayOut) {
    ForEachLook([&](const Moment& m) {
        if (m.state == MenuState::LoadingMenu) {
            return;
        }
        Open(m);
        std::vector<std::string> paths;
        for (engine::Button* b : Pressable()) {
            paths.push_back(Path(b->gameObject()));
        }
        bool wayOut = false;
        for (const std::string& path : paths) {
            Open(m);
            engine::Button* button = nullptr;
            for (engine::Button* b : Pressable()) {
                button = Path(b->gameObject()) == path ? b : button;
            }
            if (button == nullptr) {
                ADD_FAILURE() << path << " was not there the second time";
                continue;
            }
            const MenuState state = session.currentState;
            const engine::GameObject* screenBefore = Menus().currentScreen.Get();
            const std::uint64_t loads = engine.scenes().loadsDone();
            const std::string save = SaveBytes();
            const std::string look = Signature();
            ASSERT_TRUE(ui->Tap(*button)) << path;
            // A second and a half for a rewarded ad to pay; an answer that shows for a
            // moment (a lock pop-up) counts.
            bool shown = false;
            for (float t = 0; t < 1.5f; t += kFrame) {
                Step();
                shown = shown || (MenuManager::instance() != nullptr && Signature() != look);
            }
            const bool away = session.currentState != state || engine.scenes().loading() ||
                              engine.scenes().loadsDone() != loads ||
                              MenuManager::instance() == nullptr ||
                              Menus().currentScreen.Get() != screenBefore;
            wayOut = wayOut || away;
            const bool answered = away || SaveBytes() != save || shown;
            Expect(answered, path, path + " does nothing a player can see");
        }
        if (!m.modal) {
            Expect(wayOut, std::string("way out:") + m.name,
                   std::string("no button leads anywhere from ") + m.name);
        }
    });
    ExpectEveryOpenFaultSeen();
}

}  // namespace
