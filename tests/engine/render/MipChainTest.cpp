// Mip levels made on the CPU: halving down to one texel, in linear light.

#include <gtest/gtest.h>

#include "engine/render/MipChain.h"

using engine::Bitmap;
using engine::MipChain;

TEST(MipChain, HalvesDownToOneTexel) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> levels;
    };
    const Case cases[] = {
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {5, 5, {{2, 2}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Bitmap> chain = MipChain::Build(Bitmap(c.width, c.height, 3));
        ASSERT_EQ(chain.size(), c.levels.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i].width, c.levels[i].first);
            EXPECT_EQ(chain[i].height, c.levels[i].second);
            EXPECT_TRUE(chain[i].valid());
        }
    }
    EXPECT_TRUE(MipChain::Build(Bitmap()).empty());
}

TEST(MipChain, AveragesColourInLinearLightAndAlphaAsItIs) {
    Bitmap checker(2, 2, 4);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            std::uint8_t* p = checker.At(x, y);
            const std::uint8_t v = (x + y) % 2 == 0 ? 255 : 0;
            p[0] = p[1] = p[2] = v;
            p[3] = v;
        }
    }
    const Bitmap half = MipChain::Halve(checker);
    ASSERT_EQ(half.width, 1);
    // Half the light is sRGB 188, not the 128 an average of the stored bytes would give (which
    // would darken every striped or checked texture in the distance).
    EXPECT_NEAR(half.At(0, 0)[0], 188, 1);
    EXPECT_EQ(half.At(0, 0)[0], half.At(0, 0)[2]);
    EXPECT_NEAR(half.At(0, 0)[3], 128, 1);
}
