/*
 * Checks which graphic a touch lands on when the front image tests the alpha of its sprite.
 * UISystem's Raycast collects the graphics under a point, front one first, and an image whose
 * pixel there is below its threshold is left out, so the touch falls to the image behind. The last
 * case loads a font and a text template instead, and checks that a copy of the text keeps the same
 * font object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Core/Instantiate.h"
#include "Engine/Rendering/Font.h"
#include "Engine/Rendering/Texture2D.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UISystem.h"
#include "Engine/UI/UIText.h"
#include "Tests/Engine/UI/UiWorld.h"

namespace Engine::Testing {
namespace {

// A 200 x 100 image in the middle of the screen over a back image of the same size; the front image's
// sprite is opaque on its left half only (its right half fades from alpha 0.2 at the top to 0.8 below).
class ImageHitTest : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        texture = std::make_unique<Texture2D>(4, 2);
        // Four by two pixels stretched over 200 x 100 make each pixel a 50 x 50 block, and row y =
        // 0 is the lower one.
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 2; ++y)
                texture->SetPixel(x, y, {1, 1, 1, x < 2 ? 1.f : (y == 0 ? 0.8f : 0.2f)});
        texture->Apply();
        sprite = Sprite::Create(*texture, {0, 0, 4, 2}, {0.5f, 0.5f});
        Canvas& canvas = MakeCanvas();
        // The back image is made first, so the front one is drawn over it and comes first among
        // the hits.
        back = &MakeRect("Back", canvas, {.size = {200, 100}}).gameObject().AddComponent<Image>();
        front = &MakeRect("Front", canvas, {.size = {200, 100}}).gameObject().AddComponent<Image>();
        front->sprite = sprite.get();
    }

    const Graphic* TopAt(Vector2 point) {
        std::vector<RaycastResult> hits;
        UISystem::Instance().Raycast(point, hits);
        return hits.empty() ? nullptr : hits.front().graphic.get();
    }

    std::unique_ptr<Texture2D> texture;
    std::unique_ptr<Sprite> sprite;
    Image* back = nullptr;
    Image* front = nullptr;
};

TEST_F(ImageHitTest, TouchesPassThroughPixelsLessOpaqueThanTheThreshold) {
    struct Case {
        float threshold;
        Vector2 at;
        bool frontHit;
    };
    // The image covers x from 440 to 640 and y from 910 to 1010. The point (600, 990) is 160 and
    // 80 from the lower left corner, so at 50 to a pixel it falls in column 3, row 1, whose alpha
    // is 0.2. The last case sits just inside the lower right corner.
    const Case cases[] = {
        {0.f, {600, 960}, true},                                   // no threshold: the whole rectangle
        {0.5f, {480, 960}, true},                                  // the opaque left half
        {0.5f, {600, 930}, true},                                  // right half, lower row: 0.8
        {0.5f, {600, 990}, false},                                 // right half, upper row: 0.2
        {0.9f, {600, 930}, false},      {0.2f, {600, 990}, true},  // reaching the threshold is enough
        {0.5f, {639.9f, 910.1f}, true},
    };
    for (const Case& c : cases) {
        front->alphaHitTestMinimumThreshold = c.threshold;
        EXPECT_EQ(TopAt(c.at), c.frontHit ? static_cast<const Graphic*>(front) : back)
            << "threshold " << c.threshold << " at " << c.at.x << ", " << c.at.y;
    }
    front->alphaHitTestMinimumThreshold = 0.5f;
    EXPECT_EQ(TopAt({700, 960}), nullptr) << "outside the rectangle nothing is hit";
    front->sprite = nullptr;
    // This point has alpha 0.2 and missed at the same threshold above; with no sprite there are no
    // pixels to judge it by.
    EXPECT_EQ(TopAt({600, 990}), front) << "without a sprite the rectangle counts";
}

TEST_F(ImageHitTest, AnUnreadableTextureCannotBeTestedAndCountsAsAHit) {
    front->alphaHitTestMinimumThreshold = 0.5f;
    // The second argument gives up the readable copy of the pixels. The image then cannot look up
    // the alpha, so it takes the touch and logs an error rather than letting it through.
    texture->Apply(false, true);
    EXPECT_EQ(TopAt({600, 990}), front);
    EXPECT_TRUE(console().Contains(LogType::Error, "the alpha hit test needs the readable texture"));
}

TEST_F(ImageHitTest, TextsNameTheirFontAssetAndCopiesKeepIt) {
    Resources::SetAssetsRoot(FixturesOf("Engine/UI"));
    Font* font = Resources::Load<Font>("Fonts/Critical");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name(), "Critical");
    GameObject* prefab = Resources::Load<GameObject>("Feedback/CriticalText");
    ASSERT_NE(prefab, nullptr);
    UIText& text = *Instantiate(*prefab).GetComponent<UIText>();
    // The pointers are compared, not the names: the copied text has to share the font already
    // loaded rather than hold another of its own.
    EXPECT_EQ(text.font.get(), font);
    EXPECT_EQ(text.fontSize, 28);
}

}  // namespace
}  // namespace Engine::Testing
