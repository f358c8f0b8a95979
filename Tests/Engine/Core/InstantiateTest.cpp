/*
 * Checks what Instantiate carries over from a template, where the copy's references end up
 * pointing, and when the copy's hooks run. Turret offers one field for each case, and the hooks it
 * inherits from Recorder write to the journal, which shows the moment of waking. Each test builds
 * a template, copies it, then compares the copy and the journal. SetUp empties the journal because
 * it is one static list that outlives a single test.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/TypeRegistry.h"
#include "Tests/Engine/Core/Journal.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {

// Authored fields are copied; the reference to a part of the copied tree follows the copy.
class Turret : public Recorder {
public:
    float range = 5.f;
    Ref<Transform> muzzle;
    Ref<GameObject> outside;
    int runtimeShots = 0;  // not authored: stays at its default in the copy

    // runtimeShots is left out of this list, so the copy keeps its default 0 although the source
    // holds 3.
    BOOST_DESCRIBE_CLASS(Turret, (Recorder), (range, muzzle, outside), (), ())
};
ENGINE_REGISTER_TYPE(Engine::Testing::Turret, Engine::Behaviour, "Tests.Turret")

namespace {

class InstantiateTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Journal().clear();
    }
};

TEST_F(InstantiateTest, CopiesAuthoredFieldsRedirectsInnerReferencesAndWakesInsideTheCall) {
    GameObject& tpl = GameObject::CreateTemplate("Turret");
    GameObject& muzzle = GameObject::Create("Muzzle", &tpl.transform());
    muzzle.transform().SetLocalPosition({0, 1, 2});
    GameObject& world = Make("World");
    auto& t = tpl.AddComponent<Turret>();
    t.label = "turret";
    t.range = 9.f;
    t.muzzle = &muzzle.transform();
    t.outside = &world;
    t.runtimeShots = 3;
    EXPECT_TRUE(Journal().empty()) << "templates never wake";

    Turret& copy = Instantiate(t, Vector3{10, 0, 0}, Quaternion::identity());
    // Note uses the object's name while label is empty, so "turret." in these lines proves that
    // label was already copied when Awake ran.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"turret.Awake", "turret.OnEnable"}))
        << "fields are copied before the copy wakes";
    EXPECT_EQ(copy.gameObject().name(), "Turret(Clone)");
    EXPECT_FALSE(copy.gameObject().isTemplate());
    EXPECT_FLOAT_EQ(copy.range, 9.f);
    EXPECT_EQ(copy.runtimeShots, 0);
    ASSERT_TRUE(copy.muzzle);
    EXPECT_EQ(&copy.muzzle->gameObject(),
              copy.transform().GetChild(0) ? &copy.transform().GetChild(0)->gameObject() : nullptr);
    EXPECT_EQ(copy.outside.get(), &world) << "references outside the tree keep their target";
    EXPECT_EQ(copy.transform().GetChild(0)->gameObject().name(), "Muzzle");
    // The copy's root sits at (10, 0, 0) without rotation, so the muzzle's local (0, 1, 2) becomes
    // (10, 1, 2).
    EXPECT_EQ(copy.muzzle->position(), (Vector3{10, 1, 2}));
}

TEST_F(InstantiateTest, InactiveTemplateCopiesStayAsleepUntilActivated) {
    GameObject& tpl = GameObject::CreateTemplate("Sleeper");
    tpl.AddComponent<Turret>().label = "sleeper";
    tpl.SetActive(false);
    GameObject& copy = Instantiate(tpl);
    // The inactive flag is copied too, which is what holds back Awake until SetActive.
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(Journal().empty());
    copy.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable"}));
}

}  // namespace
}  // namespace Engine::Testing
