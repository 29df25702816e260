#pragma once
// The content catalog as a component: maps the small integers kept in saved state to
// characters, opponents, teams, stadiums and power cards. The first one created becomes
// `instance` and survives scene loads; later copies remove themselves.

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Resources.h"

class PlayerProfile : public engine::Component {
public:
    // The live catalog, or nullptr.
    static PlayerProfile* instance();

    std::vector<engine::SpriteRef> playerSprites;
    std::vector<engine::SpriteRef> mainOpponentSprite;
    std::vector<std::string> playerNames;
    std::vector<engine::SpriteRef> teamFlag;
    std::vector<std::string> teamName;
    std::vector<engine::SpriteRef> teamKit;
    int totalEnemy = 8;
    engine::MaterialRef enemyKiMatrial;
    engine::MaterialRef playerKitMaterial;
    std::vector<engine::MaterialRef> skin;
    int totalPowers = 9;
    std::vector<std::string> powerName;
    std::vector<std::string> powerDescription;
    std::vector<engine::SpriteRef> powerImage;

    PlayerProfile();

    // Templates "Players/Player_" + i, "Enemy/Enemy_" + i, "Stadiums/Stadium_" + i, or nullptr.
    const engine::Prefab* LoadPlayer(int index) const;
    const engine::Prefab* LoadEnemy(int index) const;
    const engine::Prefab* LoadStadium(int index) const;

    engine::SpriteRef GetPlayerProfImage() const;
    engine::MaterialRef GetSkin(int selectedIndex) const;
    std::string GetPowerName(int powerIndex) const;
    engine::SpriteRef GetPowerImage(int powerIndex) const;
    // The live profile's name and picture of a power, else the catalog's (screens shown
    // before the profile exists, tests).
    static std::string PowerNameOf(int powerIndex);
    static engine::SpriteRef PowerImageOf(int powerIndex);
    engine::SpriteRef GetTeamKitAtIndex(int i) const;
    std::string GetTeamNameAtIndex(int i) const;
    engine::SpriteRef GetFlagAtIndex(int index) const;
    // The kit of the team called exactly name, or nullptr.
    engine::SpriteRef GetMaterialIndex(const std::string& name) const;
    // The team whose flag is this very sprite object, or -1.
    int GetMyFlagIndex(const engine::SpriteRef& flag) const;
    // The shop holder (0..2) that holds powerIndex, or -1; the fourth holder is not examined.
    int HasSelectedPowerIndex(int powerIndex) const;

    engine::MaterialRef EnemyKitMaterial() const { return enemyKiMatrial; }
    void SetEnemyKitMaterial(engine::MaterialRef m) { enemyKiMatrial = std::move(m); }
    engine::MaterialRef PlayerKitMaterial() const { return playerKitMaterial; }
    void SetPlayerKitMaterial(engine::MaterialRef m) { playerKitMaterial = std::move(m); }
    int TotalEnemy() const { return totalEnemy; }

    void SaveMaxPowerCollection(int maxLimit) const;
    void SetSelectedPowerCollection(int powerIndex) const;

protected:
    void Awake() override;

private:
    void Fill();
};
