/*
 * Takes the save notice through one run in which saving works at first and then fails. Swapping in
 * a store that cannot write brings the notice up, and running on shows that it leaves after its
 * time and stays away.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/presentation/SaveNotice.h"
#include "game/presentation/ScreenLayout.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/game/presentation/WidgetFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class SaveNoticeTest : public WidgetFixture {};

TEST_F(SaveNoticeTest, APlayerIsToldOnceWhenProgressCannotBeKept) {
    SaveNotice& notice = SaveNotice::Create();
    Run(1);
    EXPECT_FALSE(notice.shown()) << "nothing to tell while saving works";

    // A save folder that cannot hold a file: the store runs from memory.
    testing_support::TempDir dir;
    store_test::WriteBytes(dir / "a-file", "x");
    engine::LogCapture log;
    // The path treats a plain file as a folder, so save.db cannot be created there. The test keeps
    // ownership of the store; Prefs is handed a raw pointer.
    auto unsaved = engine::KeyValueStore::Open(dir / "a-file" / "save.db");
    engine::Prefs::Use(unsaved.get());
    engine::Time::SetTimeScale(0);  // shown on real time, over a paused game too
    Run(0.1);
    ASSERT_TRUE(notice.notice());
    auto title = ScreenLayout::Find<engine::Text>(notice.notice(), "Box/Title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "Your progress can't be saved right now");
    Run(SaveNotice::kShowSeconds);
    EXPECT_FALSE(notice.notice()) << "it goes by itself";
    Run(2);
    EXPECT_FALSE(notice.notice()) << "once a run";
    EXPECT_EQ(&SaveNotice::Create(), &notice);
}

}  // namespace
