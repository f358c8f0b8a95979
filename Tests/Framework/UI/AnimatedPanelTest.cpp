/*
 * Checks how a text path such as "Body.Image:color" is split, resolved to a component field and
 * then animated over time. CacheData finds the target below a root object and remembers the
 * field's current value, and Apply afterwards writes the eased value for a given time. Paths that
 * lead nowhere produce warnings and no writes. The last tests look at the layers above: an
 * animation that groups such properties, an animator that chooses between animations, and the
 * panel that uses it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Panel/AnimProperty.h"
#include "Z_External/QuorvelFramework/Panel/PanelAnimation.h"
#include "Z_External/QuorvelFramework/Panel/PanelAnimator.h"
#include "Z_External/QuorvelFramework/Panel/PanelInterface.h"

namespace Engine::Testing {
namespace {

using Quorvel::Panel::AnimProperty;
using Quorvel::Panel::PanelAnimation;
using Quorvel::Panel::PanelAnimator;
using Quorvel::Panel::PanelInterface;
using DataType = AnimProperty::DataType;

// A component with a plain float field, named without dots so that a path can name it.
struct Gauge : Behaviour {
    float level = 0.f;
    // Describes level as a public member, which is what lets the property code reach it by the
    // name in a path.
    BOOST_DESCRIBE_CLASS(Gauge, (Behaviour), (level), (), ())
};

}  // namespace
}  // namespace Engine::Testing

// The registration stands at global scope, so the namespaces are closed before it and reopened
// after it. The string is the short name used in ".Gauge:level".
ENGINE_REGISTER_TYPE(Engine::Testing::Gauge, Engine::Behaviour, "Gauge")

namespace Engine::Testing {
namespace {

TEST(AnimPropertyPathTest, PathsSplitIntoObjectComponentAndField) {
    struct Case {
        const char* path;
        const char* object;
        const char* component;
        const char* field;
        bool valid;
    };
    const Case cases[] = {
        {"Body.Image:color", "Body", "Image", "color", true},
        {".Image:color", "", "Image", "color", true},  // the root itself
        {"Frame/Body.Image :  color", "Frame/Body", "Image", "color", true},
        {"Body.Image:color.a", "Invalid", "Invalid", "Invalid", false},
        {"Body.Image", "Body", "Invalid", "Invalid", false},
        {"Body.Image:color:x", "Body", "Invalid", "Invalid", false},
        {"no dot at all", "Invalid", "Invalid", "Invalid", false},
    };
    // The dot is judged before the colon. A second dot, as in "Body.Image:color.a", or none at all
    // spoils all three parts, while a missing or doubled colon still leaves the object readable
    // and spoils only component and field. Spaces around the colon are dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(AnimProperty::GetGameObjectPath(c.path), c.object);
        EXPECT_EQ(AnimProperty::GetComponentType(c.path), c.component);
        EXPECT_EQ(AnimProperty::GetComponentVariable(c.path), c.field);
        EXPECT_EQ(AnimProperty::IsPathValid(c.path), c.valid);
    }
}

TEST(AnimPropertyPathTest, TypeNamesAndDeclaredKinds) {
    EXPECT_EQ(AnimProperty::GetType("Image"), TypeRegistry::Of<Image>());
    EXPECT_EQ(AnimProperty::GetType("Toogle"), TypeRegistry::Find("Engine.Toggle"));
    EXPECT_EQ(AnimProperty::GetType("Toggle"), nullptr) << "only the assets' spelling is a short name";
    // The full registered name is accepted as well as the short one.
    EXPECT_EQ(AnimProperty::GetType("Engine.Image"), TypeRegistry::Of<Image>());
    EXPECT_EQ(AnimProperty::GetType("NoSuchComponent"), nullptr);

    struct Case {
        const char* path;
        DataType kind;
    };
    // The kind follows from the field's declared type, so no object is needed. A sprite is not a
    // kind that can be animated and gives Invalid, the same answer as an unknown field, an unknown
    // component or a path without its dot.
    const Case cases[] = {
        {".Image:color", DataType::Color},         {".RectTransform:anchoredPosition", DataType::Vector2},
        {".Gauge:level", DataType::Float},         {".Image:sprite", DataType::Invalid},
        {".Image:noSuchField", DataType::Invalid}, {".NoSuchComponent:color", DataType::Invalid},
        {"Image:color", DataType::Invalid}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AnimProperty property;
        property.property = c.path;
        EXPECT_EQ(AnimProperty::RetrieveTypeFromAttribute(property), c.kind);
    }
}

class AnimatedPanelTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        root = &Make("Dialog");
        GameObject& body = Make("Body", &root->transform());
        image = &body.AddComponent<Image>();
        // White differs from the start and end colours used below, so a cached value cannot be
        // mistaken for either of them.
        image->color = Color{1.f, 1.f, 1.f, 1.f};
        gauge = &body.AddComponent<Gauge>();
        rect = &root->AddComponent<RectTransform>();
    }
    // Start and end values and the interpolation type keep their defaults; a test sets only those
    // it depends on.
    static AnimProperty Entry(std::string path, float from, float to) {
        AnimProperty property;
        property.property = std::move(path);
        property.startTime = from;
        property.endTime = to;
        return property;
    }
    GameObject* root = nullptr;
    Image* image = nullptr;
    Gauge* gauge = nullptr;
    RectTransform* rect = nullptr;
};

TEST_F(AnimatedPanelTest, ApplyEasesTheFieldWithinItsWindow) {
    AnimProperty fade = Entry("/Body.Image:color", 1.f, 3.f);
    fade.start.valueColor = Color{1.f, 0.f, 0.f, 0.f};
    fade.end.valueColor = Color{1.f, 0.f, 0.f, 1.f};
    // Has to come before Apply, since it resolves the target. It also stores the colour found at
    // that moment, still white.
    fade.CacheData(*root);
    ASSERT_EQ(fade.Target(), image);
    EXPECT_EQ(fade.GetDataType(), DataType::Color);
    EXPECT_EQ(fade.Cached().valueColor, (Color{1.f, 1.f, 1.f, 1.f}));
    struct Row {
        float time, alpha;
    };
    // The window runs from 1 to 3. Time 0 lies before it and writes the start alpha 0, time 2
    // gives (2 - 1) / (3 - 1) = 0.5, and times 3 and 9 hold the end value 1.
    for (Row row : {Row{0.f, 0.f}, Row{2.f, 0.5f}, Row{3.f, 1.f}, Row{9.f, 1.f}}) {
        fade.Apply(row.time);
        EXPECT_FLOAT_EQ(image->color.a, row.alpha) << row.time;
    }

    AnimProperty slide = Entry(".RectTransform:anchoredPosition", 0.f, 1.f);
    // InQuad squares the progress: halfway gives 0.5 * 0.5 = 0.25, and 0.25 of the way from 0 to
    // 100 is 25.
    slide.interpolationType = Quorvel::Utils::Interpolation::InterpolationType::InQuad;
    slide.end.valueVec2 = {100.f, 0.f};
    slide.CacheData(*root);
    slide.Apply(0.5f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 25.f);
}

TEST_F(AnimatedPanelTest, AnEmptyWindowWritesTheEndValue) {
    // Start and end time are equal, so progress would mean dividing by a length of zero. The end
    // value is written instead, even at time 0, before the window.
    AnimProperty snap = Entry("/Body.Gauge:level", 0.5f, 0.5f);
    snap.start.valueFloat = 0.f;
    snap.end.valueFloat = 0.75f;
    snap.CacheData(*root);
    for (float time : {0.f, 0.5f, 1.f}) {
        snap.Apply(time);
        EXPECT_FLOAT_EQ(gauge->level, 0.75f) << time;
    }
}

TEST_F(AnimatedPanelTest, UnresolvableEntriesWarnAndLeaveEverythingAlone) {
    AnimProperty lost = Entry("/Nobody.Image:color", 0.f, 1.f);
    lost.CacheData(*root);
    EXPECT_TRUE(console().Contains(LogType::Warning, "Unable to retieve object from root /Nobody"));
    AnimProperty wrongComponent = Entry("/Body.Slider:value", 0.f, 1.f);
    wrongComponent.CacheData(*root);
    EXPECT_TRUE(
        console().Contains(LogType::Warning, "Unable to retieve component from object (/Body) :Slider"));
    // Neither entry resolved, so applying them has to do nothing; the null target of the first
    // shows that nothing was kept.
    lost.Apply(1.f);
    wrongComponent.Apply(1.f);
    EXPECT_EQ(lost.Target(), nullptr);

    // Here object and component are found and only the field is missing. The kind stays Invalid,
    // and that keeps Apply from writing the 5 anywhere.
    AnimProperty missingField = Entry("/Body.Image:glow", 0.f, 1.f);
    missingField.end.valueFloat = 5.f;
    missingField.CacheData(*root);
    EXPECT_EQ(missingField.GetDataType(), DataType::Invalid);
    const Color before = image->color;
    missingField.Apply(1.f);
    EXPECT_EQ(image->color, before);
    // Reading a field that does not exist gives the default value of the requested type, not an
    // error.
    EXPECT_EQ(AnimProperty::GetPropValue<float>(*image, "glow"), 0.f);
    EXPECT_FALSE(AnimProperty::SetPropValue(*image, "color", 1.f)) << "a value of another kind is refused";
}

TEST_F(AnimatedPanelTest, AnimationsFindTheirPropertiesAndSpanTheLatestEnd) {
    PanelAnimation animation;
    // Without properties the duration is 0.
    EXPECT_FLOAT_EQ(animation.Duration(), 0.f);
    animation.properties = {Entry("Body.Image:color", 0.f, 0.5f), Entry("Ghost.Image:color", 0.f, 2.f),
                            Entry(".RectTransform:anchoredPosition", 0.f, 1.f)};
    // The duration is the latest end time, max(0.5, 2, 1) = 2. The Ghost entry counts although its
    // object does not exist, because no root is involved here.
    EXPECT_FLOAT_EQ(animation.Duration(), 2.f);
    // One property that cannot be found costs a warning but does not make the whole animation
    // invalid.
    EXPECT_TRUE(animation.CheckValid(*root));
    EXPECT_EQ(console().Count(LogType::Warning), 1);
    EXPECT_TRUE(console().Contains(LogType::Warning, "Unable to find property : Ghost.Image:color"));
}

TEST_F(AnimatedPanelTest, TheAnimatorAndInterfaceShells) {
    PanelAnimation open, close;
    auto& animator = root->AddComponent<PanelAnimator>();
    animator.openAnimation = &open;
    animator.closeAnimation = &close;
    // By default one animation serves both directions: closing returns the open animation and asks
    // for it in reverse. Once the flag is cleared, closing has its own animation and plays it
    // forwards.
    EXPECT_EQ(animator.GetAnimation(PanelAnimator::State::Close), &open);
    EXPECT_TRUE(animator.PlayInReverse(PanelAnimator::State::Close));
    EXPECT_FALSE(animator.PlayInReverse(PanelAnimator::State::Open));
    animator.sameAnimationForOpenAndClose = false;
    EXPECT_EQ(animator.GetAnimation(PanelAnimator::State::Close), &close);
    EXPECT_FALSE(animator.PlayInReverse(PanelAnimator::State::Close));

    auto& panel = root->AddComponent<PanelInterface>();
    // The panel finds the animator on its own object, without being given a reference.
    EXPECT_EQ(panel.Animator(), &animator);
    panel.Open();
    EXPECT_FALSE(panel.IsOpen());
    panel.Close();
    EXPECT_TRUE(console().Contains(LogType::Warning, "The panel is already closed"));
}

}  // namespace
}  // namespace Engine::Testing
