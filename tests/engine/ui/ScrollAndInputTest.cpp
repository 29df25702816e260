#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class ScrollTest : public ui_test::UiFixture {
protected:
    ScrollTest() {
        GameObject& view = MakeImage("List", Anchor::Center, {400, 300}).gameObject();
        scroll = &view.AddComponent<ScrollRect>();
        // Content 1000 high in a viewport 300 high leaves 700 units of travel. Since y points
        // down, anchoredPosition.y runs from 0 at the top of the list to -700 at its end.
        GameObject& contentObject = Make("Content", Anchor::Top, {400, 1000}, {}, &view);
        content = &RectTransform::Of(contentObject);
        scroll->content = *content;
        item = &MakeButton("Item", Anchor::Top, {400, 100}, {0, 50}, &contentObject);
    }
    // Drags by dy canvas units (screen = canvas at 1920 x 1080), starting at the list centre.
    void Drag(float dy) {
        const Vec2 from = Centre(*scroll) + Vec2{0, 100};  // below the item
        ui.PointerDown(1, from);
        // The sideways 30 is there to show that x does not follow the finger.
        ui.PointerMove(1, from + Vec2{30, dy});
        ui.PointerUp(1, from + Vec2{30, dy});
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Counted* item = nullptr;
};

TEST_F(ScrollTest, DragsAreClampedToTheContent) {
    Drag(-280);  // finger up: the list moves up, x stays (horizontal is off)
    // 280 of the 700 units of travel is 0.4.
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.4f, 1e-4f);
    EXPECT_EQ(content->anchoredPosition.x, 0);
    // Far more than the travel, so the content stops with its bottom edge on the viewport's.
    Drag(-5000);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);
    EXPECT_NEAR(content->WorldRect().max().y,
                RectTransform::Of(scroll->gameObject()).WorldRect().max().y, 1e-3f);
    Drag(5000);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    scroll->SetNormalizedPosition({0, 0.5f});
    // Half of the 700 units, upwards.
    EXPECT_NEAR(content->anchoredPosition.y, -350, 1e-3f);
    EXPECT_EQ(item->clicks, 0);
}

// A drag that starts on an item scrolls the list and cancels the item's press; items scrolled
// out of the viewport cannot be tapped through it.
TEST_F(ScrollTest, DragOverAnItemScrollsAndClipsIt) {
    const Vec2 onItem = Centre(*item->button);
    ui.PointerDown(1, onItem);
    // The press arrives at once, before the finger has moved far enough to tell a tap from a drag.
    EXPECT_EQ(item->presses, 1);
    ui.PointerMove(1, onItem + Vec2{0, -200});
    ui.PointerUp(1, onItem + Vec2{0, -200});
    EXPECT_EQ(item->releases, 1);
    EXPECT_EQ(item->clicks, 0);
    EXPECT_NEAR(content->anchoredPosition.y, -200, 1e-3f);
    // The item began 50 units below the viewport's top and is 100 high, so after moving up by 200
    // it spans 150 to 50 units above that edge.
    EXPECT_FALSE(ui.Tap(*item->button));  // now above the viewport, clipped away
}

class InputFieldTest : public ui_test::UiFixture {
protected:
    InputFieldTest() {
        GameObject& o = MakeImage("NameField", Anchor::Center, {600, 100}).gameObject();
        field = &o.AddComponent<InputField>();
        shown = &Make("Text", Anchor::Center, {580, 90}, {}, &o).AddComponent<Text>();
        hint = &Make("Hint", Anchor::Center, {580, 90}, {}, &o).AddComponent<Text>();
        field->textComponent = *shown;
        field->placeholder = *hint;
        // The callbacks write to the fixture's own members, so each test starts with no changes
        // and no ended edits.
        field->onValueChanged.Add([this](const std::string&) { ++changes; });
        field->onEndEdit.Add([this](const std::string& t) { ended.push_back(t); });
    }
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* hint = nullptr;
    int changes = 0;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, ContentTypesAndCharacterLimit) {
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* expected;
    };
    // A limit of 0 means no limit. Standard drops the newline and tab but keeps markup as plain
    // characters. Alphanumeric drops the accented letter along with spaces and punctuation. Name
    // drops leading spaces, reduces repeated spaces and hyphens to one, and capitalises after a
    // space or hyphen but not after an apostrophe.
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "Hi, <b>you</b>!\n\t", "Hi, <b>you</b>!"},
        {InputField::ContentType::Alphanumeric, 0, "ab-12 c!\xc3\xa9", "ab12c"},
        {InputField::ContentType::Name, 0, "  john  o'neil--smith", "John O'neil-Smith"},
        {InputField::ContentType::Standard, 5, "abcdefg", "abcde"},
        // The limit counts characters, not bytes.
        {InputField::ContentType::Name, 3, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         "\xc3\xa9\xc3\xa9\xc3\xa9"},
    };
    for (const Case& c : cases) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // TypeText adds to what is there, so each case has to start from an empty field.
        field->SetText("");
        field->TypeText(c.typed);
        EXPECT_EQ(field->text(), c.expected) << c.typed;
        field->SetText(c.typed);  // set from code: the same rules
        EXPECT_EQ(field->text(), c.expected) << c.typed;
    }
    // Relies on the last case having left three two-byte characters; removing one byte instead of
    // two would leave broken UTF-8.
    field->Backspace();  // a whole character goes
    EXPECT_EQ(field->text(), "\xc3\xa9\xc3\xa9");

    LogCapture log;
    // Only the invalid byte is dropped; the "a" before it stays and brings the text to exactly the
    // limit of 3 still set from the last case.
    field->TypeText("a\xff");
    EXPECT_TRUE(log.Contains("not UTF-8"));
    // The literal is in two pieces because "a" is a hex digit and would otherwise be read as part
    // of the \xa9 escape.
    EXPECT_EQ(field->text(),
              "\xc3\xa9\xc3\xa9"
              "a");
}

TEST_F(InputFieldTest, KeysReachTheFieldOnlyWhileFocused) {
    EXPECT_FALSE(ui.TypeText("x"));
    engine.Step(1.0f / 60);
    EXPECT_TRUE(hint->enabled());

    const Vec2 centre = Centre(*field);
    ui.PointerDown(1, centre);
    ui.PointerUp(1, centre);
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(ui.TypeText("Bob"));
    EXPECT_TRUE(ui.Backspace());
    EXPECT_EQ(shown->text, "Bo");
    EXPECT_FALSE(hint->enabled());
    // One change for "Bob" as a whole and one for the backspace, not one per character.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(ui.Submit());
    EXPECT_EQ(ended, std::vector<std::string>{"Bo"});
    EXPECT_FALSE(ui.TypeText("x"));

    // A press anywhere else ends the edit too.
    ui.PointerDown(1, centre);
    ui.PointerUp(1, centre);
    ui.PointerDown(1, {5, 5});
    ui.PointerUp(1, {5, 5});
    EXPECT_FALSE(field->isFocused());
    // The second edit is reported although nothing was typed during it.
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(field->text(), "Bo");
}

}  // namespace

namespace {

// Each character measures one unit, however many bytes it takes; "…" too.
float CodePoints(std::string_view s) {
    float n = 0;
    for (const char c : s) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1.0f : 0.0f;
    }
    return n;
}

TEST(TextElideTest, TooWideTextEndsInAnEllipsisBetweenWholeCharacters) {
    struct Case {
        const char* text;
        float width;
        const char* shown;
    };
    const Case cases[] = {
        {"Zoë", 3, "Zoë"},                        // fits: as it is
        {"Zoë Smith", 4, "Zoë\xE2\x80\xA6"},      // cut after the two-byte ë, not inside it
        {"李小龍李小龍", 3, "李小\xE2\x80\xA6"},  // three-byte characters
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", 2, "\xF0\x9F\x98\x80\xE2\x80\xA6"},  // emoji
        {"abc", 0, "\xE2\x80\xA6"},  // no room: the ellipsis alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::Text::Elide(c.text, c.width, CodePoints), c.shown);
    }
}

}  // namespace
