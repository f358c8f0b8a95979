#include <gtest/gtest.h>

#include "Engine/Core/Instantiate.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Toggle.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

class UITemplateCopyTest : public World {};

// Control values kept behind clamping setters are authored too: a copy of a template keeps them.
TEST_F(UITemplateCopyTest, CopiesKeepControlValuesHeldBehindSetters) {
    GameObject& tpl = GameObject::CreateTemplate("Controls");
    auto& toggle = tpl.AddComponent<Toggle>();
    toggle.SetIsOnWithoutNotify(true);
    auto& slider = tpl.AddComponent<Slider>();
    slider.SetMaxValue(10.f);
    slider.SetValue(7.f);
    GameObject& copy = Instantiate(tpl);
    EXPECT_TRUE(copy.GetComponent<Toggle>()->isOn());
    EXPECT_FLOAT_EQ(copy.GetComponent<Slider>()->maxValue(), 10.f);
    EXPECT_FLOAT_EQ(copy.GetComponent<Slider>()->value(), 7.f);
}

}  // namespace
}  // namespace Engine::Testing
