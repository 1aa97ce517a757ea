/*
 * Registers two atlases that both hold a sprite named "2" and checks which one an inline tag in a
 * label resolves to, by comparing sprite pointers.
 */
#include "UiTestKit.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiResources.h"

#include <gtest/gtest.h>

using namespace uitest;

// A label's sprite set answers <sprite=N> before the other atlases holding the same name.
TEST(InlineSpriteSet, LooksInTheLabelsSetFirst) {
    testsupport::Harness h;
    auto& res = h.engine().Service<ui::UiResources>();
    res.AddSprite("Chips", "2", 4, 4, std::vector<uint32_t>(16, 0xFF00FFFFu));
    res.AddSprite("Gems", "2", 4, 4, std::vector<uint32_t>(16, 0xFFFF0000u));
    auto* canvas = MakeCanvas(Vec2(400, 200));
    // Builds a new label per call and steps a frame before reading its layout. The digits after
    // the tag are glyphs without a sprite, so the first glyph that has one is the tag's. Null
    // means the tag produced no sprite.
    const auto sprite = [&](const char* atlas) -> const ui::Sprite* {
        auto* t = MakeRect("Label", canvas, Vec2(0), Vec2(400, 100))->gameObject().AddComponent<ui::Text>();
        t->text = "<sprite=2> 50";
        t->spriteAtlas = atlas;
        h.StepFrames(1);
        for (const auto& g : t->layout().glyphs())
            if (g.sprite) return g.sprite;
        return nullptr;
    };
    EXPECT_EQ(sprite("Chips"), res.FindSprite("Chips/2"));
    EXPECT_EQ(sprite("Gems"), res.FindSprite("Gems/2"));
    EXPECT_EQ(sprite("NoSuchSet"), res.FindSprite("2")) << "an unknown set falls back to the shared look-up";
}
