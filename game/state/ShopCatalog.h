#pragma once
// What the shops sell and for how much, as read from data/shop.json: the coin price of each
// power card (or that it is paid with a rewarded ad), the two holder locks paid with ads, and
// each character's coin price and the ads that unlock it instead. Every count is checked to lie
// in 0..2^31-1 when the file is read; a file that fails any check is refused as a whole, with
// one error line naming the field, and the built-in table (the shipped values) stands instead,
// so a bad file never makes a price negative or a card free by accident.

#include <filesystem>
#include <string>
#include <vector>

struct ShopCatalog {
    struct PowerCard {
        int price = 0;
        bool rewardedAd = false;  // paid with one rewarded ad instead of coins
    };
    struct HolderLock {
        std::string name;  // its rewarded-ad counter: "AdCount_" + name
        int adsRequired = 1;
    };
    struct Character {
        int price = 0;
        int adsRequired = 1;
    };
    static constexpr int kPowers = 9;
    static constexpr int kLocks = 2;

    std::vector<PowerCard> powerCards;
    std::vector<HolderLock> holderLocks;  // [0]: holder 2, [1]: holder 3
    std::vector<Character> characters;

    // Parses and checks a document; on failure error names the field and out is untouched.
    static bool Parse(const std::string& text, ShopCatalog& out, std::string& error);
    static bool LoadFile(const std::filesystem::path& file, ShopCatalog& out, std::string& error);
    static ShopCatalog BuiltIn();
    // data/shop.json, read on first use; BuiltIn() with one error line when it cannot be read.
    static const ShopCatalog& Shared();

    // The card's entry, or a card no one can afford for an index outside the table.
    const PowerCard& Power(int index) const;
    // The character's entry; characters beyond the table cost like the last one listed.
    const Character& CharacterAt(int index) const;
};
