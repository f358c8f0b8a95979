/*
 * Checks canvas scaling, the centring of a horizontal scroll view, button callbacks and the
 * reported screen size, against values worked out from the sizes that the tests set.
 */
#include "Z_External/QuorvelFramework/Helper/UIHelper.h"

#include <gtest/gtest.h>

#include "Engine/Rendering/Screen.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Debug/CameraDebug.h"

namespace {

using Quorvel::Helper::UIHelper;

class UIHelperTest : public Engine::Testing::World {};

TEST_F(UIHelperTest, CanvasScaleBlendsWidthAndHeight) {
    auto& scaler = Make("Canvas").AddComponent<Engine::CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = 0.f;
    EXPECT_FLOAT_EQ(UIHelper::GetCanvasScalerScale(2160, 1080, scaler), 2.f);
    scaler.matchWidthOrHeight = 1.f;
    EXPECT_FLOAT_EQ(UIHelper::GetCanvasScalerScale(2160, 1080, scaler), 0.5625f);
    // The width ratio is 2160 / 1080 = 2 and the height ratio 1080 / 1920 = 0.5625. Halfway gives
    // their geometric mean, the square root of 1.125 or about 1.0607; a plain average would give
    // 1.28125.
    scaler.matchWidthOrHeight = 0.5f;
    EXPECT_FLOAT_EQ(UIHelper::GetCanvasScalerScale(2160, 1080, scaler), 1.0606601f);
}

TEST_F(UIHelperTest, CentringValueOfAHorizontalScrollView) {
    auto& view = Make("View");
    view.AddComponent<Engine::RectTransform>();
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    auto& content = Make("Content", &view.transform()).AddComponent<Engine::RectTransform>();
    content.sizeDelta = {2000, 100};
    scroll.content = &content;
    // offset = (2000 / |2000 - 1000| - 1) / 2 = 0.5
    struct Case {
        float position, expected;
    };
    // The position is limited to the range 0 to 1, so -3 gives the same as 0, and then stretched
    // to run from -offset to 1 + offset: 0.75 becomes 0.75 * 2 - 0.5 = 1.
    for (Case c : {Case{0.5f, 0.5f}, Case{0.f, -0.5f}, Case{1.f, 1.5f}, Case{0.75f, 1.f}, Case{-3.f, -0.5f}})
        EXPECT_FLOAT_EQ(UIHelper::GetHorizontalScrollRectOnCenterValue(scroll, 1000.f, c.position),
                        c.expected)
            << c.position;
    UIHelper::FocusHorizontalScrollRectOnCenter(scroll, 1000.f, 0.5f);
    EXPECT_FLOAT_EQ(scroll.normalizedPosition().x, 0.5f);
}

TEST_F(UIHelperTest, RegisteredButtonsDispatch) {
    auto& go = Make("Button");
    go.AddComponent<Engine::RectTransform>();
    auto& button = go.AddComponent<Engine::Button>();
    int clicks = 0;
    UIHelper::RegisterButtonEvent(&button, [&] { ++clicks; });
    UIHelper::RegisterButtonEvent(&button, nullptr);  // no callback: the click does nothing more
    // With no button to attach to, this callback is dropped; the single click counted below comes
    // from the first registration.
    UIHelper::RegisterButtonEvent(nullptr, [&] { ++clicks; });
    button.Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIHelperTest, ScreenSizeForScreenDrawing) {
    Engine::Screen::SetResolution(1280, 720);
    EXPECT_EQ(Quorvel::Debug::CameraDebug::GetScreenSize(), (Engine::Vector2{1280, 720}));
}

}  // namespace
