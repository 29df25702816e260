// The crowd flipbook on game time: the pictures it puts on the shared crowd material, in order,
// with the first held over at each wrap.

#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "game/presentation/TextureSwitcher.h"

namespace {

class TextureSwitcherTest : public WidgetFixture {
protected:
    TextureSwitcher& Build(int pictures) {
        engine::Prefab prefab{"Crowd", [this, pictures](engine::GameObject& root) {
                                  auto& switcher = root.AddComponent<TextureSwitcher>();
                                  switcher.CrowdMat = material;
                                  for (int i = 0; i < pictures; ++i) {
                                      switcher.crowd.push_back(std::make_shared<engine::Texture>(
                                          engine::Texture{std::to_string(i), "crowd", {}, ""}));
                                  }
                              }};
        crowd = engine::Instantiate(prefab);
        return *crowd->GetComponent<TextureSwitcher>();
    }
    // The picture on the material after each of periods switching periods.
    std::vector<std::string> Shown(const TextureSwitcher& switcher, int periods) {
        std::vector<std::string> shown;
        for (int i = 0; i < periods; ++i) {
            Run(switcher.DelayInSwitch);
            shown.push_back(material->mainTexture ? material->mainTexture->name : "-");
        }
        return shown;
    }

    engine::MaterialRef material = std::make_shared<engine::Material>();
    engine::Ref<engine::GameObject> crowd;
};

TEST_F(TextureSwitcherTest, FlipsThroughThePicturesAndHoldsTheFirstAtTheWrap) {
    TextureSwitcher& switcher = Build(3);
    EXPECT_EQ(Shown(switcher, 7), (std::vector<std::string>{"0", "1", "2", "0", "0", "1", "2"}));
}

TEST_F(TextureSwitcherTest, StandsStillWhileGameTimeIsFrozenOrItIsStopped) {
    TextureSwitcher& switcher = Build(3);
    Shown(switcher, 1);
    engine::Time::SetTimeScale(0);
    EXPECT_EQ(Shown(switcher, 3), (std::vector<std::string>{"0", "0", "0"}));
    engine::Time::SetTimeScale(1);
    switcher.StopCrowd();
    EXPECT_EQ(Shown(switcher, 2), (std::vector<std::string>{"0", "0"}));
    switcher.StartCrowd();
    switcher.StartCrowd();  // started twice, it still flips at its own pace
    EXPECT_EQ(Shown(switcher, 2), (std::vector<std::string>{"1", "2"}));
}

TEST_F(TextureSwitcherTest, WithoutPicturesThereIsNothingToFlip) {
    TextureSwitcher& switcher = Build(0);
    EXPECT_EQ(Shown(switcher, 3), (std::vector<std::string>{"-", "-", "-"}));
}

}  // namespace
