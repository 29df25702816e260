/*
 * Turns the small integers of saved state and menus into sprites, names, kits, materials and
 * prefabs. Fill copies the shared Catalog into parallel vectors when the object is constructed, so
 * one index picks the same team or power in each of the related vectors. The member lookups by
 * index go through At, which gives an empty value for a bad index, while the two static ones fall
 * back to the Catalog when no profile is live. The chosen powers are not stored here but read and
 * written through GameConstants.
 */
#include "game/state/PlayerProfile.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

namespace {

// Indices come from saved state and menus; one that is out of range finds nothing rather than
// reading past the content.
template <class T>
T At(const std::vector<T>& items, int index, const char* what) {
    // With 9 items the accepted range is 0 to 8. The T{} handed back otherwise is an empty string
    // for names and an empty reference for sprites and materials, so callers must expect either.
    if (index < 0 || index >= static_cast<int>(items.size())) {
        engine::Log::Warning(engine::Str("no ", what, " at index ", index));
        return T{};
    }
    return items[static_cast<std::size_t>(index)];
}

const engine::Prefab* LoadTemplate(const std::string& path) {
    const engine::Prefab* prefab = engine::Resources::Load(path);
    // A missing template is logged here but still returned as null, so the caller has to check
    // before using it.
    if (prefab == nullptr) {
        engine::Log::Warning("no template at " + path);
    }
    return prefab;
}

}  // namespace

PlayerProfile::PlayerProfile() {
    Fill();
}

// Appends to the vectors without clearing them, so it must run once per object; a second run would
// list each team, character and power twice.
void PlayerProfile::Fill() {
    const Catalog& c = Catalog::Shared();
    for (const TeamEntry& t : c.teams) {
        teamFlag.push_back(t.flag);
        teamName.push_back(t.name);
        teamKit.push_back(t.kit);
    }
    for (const CharacterEntry& ch : c.characters) {
        mainOpponentSprite.push_back(ch.portrait);
        // Each character gets a material of its own, at the same index as its portrait.
        auto material = std::make_shared<engine::Material>();
        material->name = ch.name + " skin";
        material->color = ch.skin;
        skin.push_back(material);
    }
    playerSprites = c.avatars;
    playerNames = c.playerNames;
    totalEnemy = c.totalEnemy;
    for (const PowerEntry& p : c.powers) {
        powerName.push_back(p.name);
        powerDescription.push_back(p.description);
        powerImage.push_back(p.icon);
    }
    // Counted from the list just filled, which replaces the default of 9 in the header.
    totalPowers = static_cast<int>(powerName.size());
    playerKitMaterial =
        std::make_shared<engine::Material>(engine::Material{"PlayerKit", {}, nullptr});
    enemyKiMatrial = std::make_shared<engine::Material>(engine::Material{"EnemyKit", {}, nullptr});
    if (teamKit.size() > 1) {
        // Until a team is chosen the two sides still wear different kits.
        playerKitMaterial->mainTexture = teamKit[0]->texture;
        enemyKiMatrial->mainTexture = teamKit[1]->texture;
    }
}

PlayerProfile* PlayerProfile::instance() {
    return GameSession::Current().Instance<PlayerProfile>();
}

void PlayerProfile::Awake() {
    // A later copy stops here, before DontDestroyOnLoad, so that just the published profile is
    // kept across scene loads.
    if (!GameSession::Current().Publish(*this)) {
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
}

const engine::Prefab* PlayerProfile::LoadPlayer(int index) const {
    return LoadTemplate("Players/Player_" + std::to_string(index));
}
const engine::Prefab* PlayerProfile::LoadEnemy(int index) const {
    return LoadTemplate("Enemy/Enemy_" + std::to_string(index));
}
const engine::Prefab* PlayerProfile::LoadStadium(int index) const {
    return LoadTemplate("Stadiums/Stadium_" + std::to_string(index));
}

engine::SpriteRef PlayerProfile::GetPlayerProfImage() const {
    return At(playerSprites, GameConstants::GetPlayerProfileImage(), "avatar");
}
engine::MaterialRef PlayerProfile::GetSkin(int selectedIndex) const {
    return At(skin, selectedIndex, "skin");
}
std::string PlayerProfile::GetPowerName(int powerIndex) const {
    return At(powerName, powerIndex, "power");
}
engine::SpriteRef PlayerProfile::GetPowerImage(int powerIndex) const {
    return At(powerImage, powerIndex, "power icon");
}
// An index outside the list gives different results on the two paths: with a live profile At logs
// a warning and returns an empty string, without one the text is built from the number, such as
// "power 12".
std::string PlayerProfile::PowerNameOf(int powerIndex) {
    if (const PlayerProfile* profile = instance()) {
        return profile->GetPowerName(powerIndex);
    }
    const Catalog& c = Catalog::Shared();
    return powerIndex >= 0 && powerIndex < static_cast<int>(c.powers.size())
               ? c.powers[static_cast<std::size_t>(powerIndex)].name
               : "power " + std::to_string(powerIndex);
}
// Unlike the name, the picture has no substitute for a bad index: both paths end in an empty
// sprite, and just the one through the profile logs a warning.
engine::SpriteRef PlayerProfile::PowerImageOf(int powerIndex) {
    if (const PlayerProfile* profile = instance()) {
        return profile->GetPowerImage(powerIndex);
    }
    const Catalog& c = Catalog::Shared();
    return powerIndex >= 0 && powerIndex < static_cast<int>(c.powers.size())
               ? c.powers[static_cast<std::size_t>(powerIndex)].icon
               : engine::SpriteRef{};
}
engine::SpriteRef PlayerProfile::GetTeamKitAtIndex(int i) const {
    return At(teamKit, i, "kit");
}
std::string PlayerProfile::GetTeamNameAtIndex(int i) const {
    return At(teamName, i, "team");
}
engine::SpriteRef PlayerProfile::GetFlagAtIndex(int index) const {
    return At(teamFlag, index, "flag");
}

// Returns a kit, found by the position of the name in teamName, so teamName and teamKit must keep
// the same length and order. If two teams share a name, the first wins.
engine::SpriteRef PlayerProfile::GetMaterialIndex(const std::string& name) const {
    for (std::size_t i = 0; i < teamName.size(); ++i) {
        if (teamName[i] == name) {
            engine::Log::Debug(engine::Str("Kit index: ", i));
            return teamKit[i];
        }
    }
    return nullptr;
}

int PlayerProfile::GetMyFlagIndex(const engine::SpriteRef& flag) const {
    for (std::size_t i = 0; i < teamFlag.size(); ++i) {
        // The null test keeps an empty flag from matching a team that has no flag.
        if (flag && teamFlag[i] == flag) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Holders are tested in the order 0, 1, 2, so a power held twice reports the lower one.
int PlayerProfile::HasSelectedPowerIndex(int powerIndex) const {
    if (GameConstants::GetAtPower0() == powerIndex) {
        return 0;
    }
    if (GameConstants::GetAtPower1() == powerIndex) {
        return 1;
    }
    if (GameConstants::GetAtPower2() == powerIndex) {
        return 2;
    }
    return -1;
}

void PlayerProfile::SaveMaxPowerCollection(int maxLimit) const {
    GameConstants::SetMaxPowerCollection(maxLimit);
}

void PlayerProfile::SetSelectedPowerCollection(int powerIndex) const {
    for (int holder = 0; holder < 3; ++holder) {
        // A holder with -1 counts as free. With holders 4, -1, -1 and power 7, holder 1 gets the 7
        // and the loop ends, leaving holder 2 free.
        if (GameConstants::GetMySelectedPowerIndex(holder) == -1) {
            GameConstants::SetMySelectedPower(holder, powerIndex);
            engine::Log::Debug(
                engine::Str("PowerSelected: ", GetPowerName(powerIndex), " ptr: ", holder));
            return;
        }
    }
    engine::Log::Debug("There is no space in array");
}
