// Quest arrows: one per marked object, placed as its child at its origin with the asked world scale; the
// marker types that replace the last arrow or all of them; a second mark of an object only warns; the
// registry forgets destroyed objects and empties when the scene unloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/Interface/OutOfViewObject.h"
#include "Game/Scenario/ArrowQuestMarker.h"
#include "Game/World/GameSettings.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::GameObject;
using Engine::Vector3;
using Type = ArrowQuestMarker::MarkerType;

// The markers live in a static registry of ArrowQuestMarker, not in the fixture. The helpers turn
// that registry and the console into values a test can compare.
class QuestMarkerTest : public Engine::Testing::World {
protected:
    // The names of the marked objects, in order of marking.
    static std::vector<std::string> Marked() {
        std::vector<std::string> names;
        // The registry lists arrows, not marked objects. An arrow is a child of its object, so the
        // parent gives the name.
        for (const GameObject* arrow : ArrowQuestMarker::AllMarkers())
            names.push_back(arrow->transform().parent()->gameObject().name());
        return names;
    }
    int Warnings() {
        // The comparison yields a bool, which adds 1 for a matching line and 0 for other warnings.
        int count = 0;
        for (const std::string& line : console().Messages(Engine::LogType::Warning))
            count += line.find("There is already a quest marker on a specific object") != std::string::npos;
        return count;
    }
};

TEST_F(QuestMarkerTest, AnArrowIsAGeneratedChildAtTheObjectsOriginWithTheAskedWorldScale) {
    GameObject& tree = Make("Tree");
    // A position off the origin and a scale other than 1 make local and world values differ, so
    // mixing them up would show.
    tree.transform().SetPosition({3.f, 0.f, -2.f});
    tree.transform().SetLocalScale({2.f, 2.f, 2.f});
    ArrowQuestMarker::AddQuestMarker(&tree, 0.f, {1.5f, 1.5f, 1.5f}, Type::Additional);
    GameObject* arrow = ArrowQuestMarker::MarkerOf(tree);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->name(), "Generated_QuestMarker:Tree");
    EXPECT_EQ(arrow->transform().parent(), &tree.transform());
    EXPECT_NE(arrow->GetComponent<OutOfViewObject>(), nullptr) << "without a template the arrow is generated";
    EXPECT_EQ(arrow->transform().localPosition(), Vector3::zero());
    EXPECT_EQ(arrow->transform().position(), Vector3(3.f, 0.f, -2.f));
    // The scale is set before the parenting that keeps the world placement.
    EXPECT_EQ(arrow->transform().localScale(), Vector3(0.75f, 0.75f, 0.75f));
    // Under a parent of scale 2, a world scale of 1.5 needs a local scale of 1.5 / 2 = 0.75, and
    // 0.75 * 2 gives 1.5 again.
    EXPECT_EQ(arrow->transform().lossyScale(), Vector3(1.5f, 1.5f, 1.5f));

    GameObject& rock = Make("Rock");
    // This overload takes no scale; on an unscaled object the arrow ends up at scale 1.
    ArrowQuestMarker::AddQuestMarker(&rock, ArrowQuestMarker::DefaultOffset, Type::Additional);
    EXPECT_EQ(ArrowQuestMarker::MarkerOf(rock)->transform().localScale(), Vector3::one());
    // The missing object has to be noticed before the type is applied, or ReplaceAll would clear
    // the two existing arrows and add none.
    ArrowQuestMarker::AddQuestMarker(nullptr, Type::ReplaceAll);
    EXPECT_EQ(Marked(), (std::vector<std::string>{"Tree", "Rock"})) << "nothing for a missing object";
}

TEST_F(QuestMarkerTest, TheArrowTemplateOfTheSettingsIsUsedWhenThereIsOne) {
    GameObject& prefab = GameObject::CreateTemplate("QuestArrow");
    // The child serves as a mark: finding "Tip" below the arrow proves that it was copied from the
    // template.
    GameObject::Create("Tip", &prefab.transform());
    GameSettings::Instance().questMarkersArrowPrefab = &prefab;
    GameObject& chest = Make("Chest");
    ArrowQuestMarker::AddQuestMarker(&chest, Type::Additional);
    // The settings are shared, so the template is taken out again at once, before an assertion can
    // leave the test early and pass it on to others.
    GameSettings::Instance().questMarkersArrowPrefab = nullptr;
    const GameObject* arrow = ArrowQuestMarker::MarkerOf(chest);
    ASSERT_NE(arrow, nullptr);
    // The copy is renamed after the marked object and doesn't keep the template's name.
    EXPECT_EQ(arrow->name(), "Generated_QuestMarker:Chest");
    ASSERT_EQ(arrow->transform().childCount(), 1);
    EXPECT_EQ(arrow->transform().GetChild(0)->gameObject().name(), "Tip");
    // The component belongs to the generated arrow only; a template is used as it is.
    EXPECT_EQ(arrow->GetComponent<OutOfViewObject>(), nullptr);
}

TEST_F(QuestMarkerTest, TheMarkerTypeDecidesWhichArrowsGoFirst) {
    struct Case {
        const char* name;
        bool removeCurrentFirst;
        Type type;
        std::vector<std::string> expected;
    };
    // A and B are marked first, in that order, and C is added with the type under test. B is thus
    // the last arrow: replacing the last leaves A and C.
    const std::vector<Case> cases = {
        {"additional", false, Type::Additional, {"A", "B", "C"}},
        {"replace last", false, Type::ReplaceLast, {"A", "C"}},
        {"replace all", false, Type::ReplaceAll, {"C"}},
        {"replace last after removing the current one", true, Type::ReplaceLast, {"A", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& a = Make("A");
        GameObject& b = Make("B");
        GameObject& other = Make("C");
        ArrowQuestMarker::AddQuestMarker(&a, Type::Additional);
        ArrowQuestMarker::AddQuestMarker(&b, Type::Additional);
        if (c.removeCurrentFirst) {
            // This removes B's arrow and clears the last object. ReplaceLast then has nothing to
            // replace and must not fall back to A.
            ArrowQuestMarker::RemoveCurrentQuestMarker();
            EXPECT_EQ(ArrowQuestMarker::LastObject(), nullptr);
        }
        ArrowQuestMarker::AddQuestMarker(&other, c.type);
        EXPECT_EQ(Marked(), c.expected);
        EXPECT_EQ(ArrowQuestMarker::LastObject(), &other);
        // Removed arrows leave the registry at once but are destroyed with the frame, so the
        // children are counted after a step.
        Step();
        // Three expected names occur only in the additional case, the one case where B keeps its
        // arrow.
        EXPECT_EQ(b.transform().childCount(), c.expected.size() == 3 ? 1 : 0)
            << "a removed arrow is destroyed";
        ArrowQuestMarker::RemoveAllQuestMarkers();
        EXPECT_TRUE(ArrowQuestMarker::AllMarkers().empty());
        // Destroyed at once, so that the next case can make its own A, B and C in an empty world.
        for (GameObject* object : {&a, &b, &other}) Engine::DestroyImmediate(object);
    }
}

TEST_F(QuestMarkerTest, MarkingAnObjectTwiceOnlyWarnsWhateverTheType) {
    GameObject& tree = Make("Tree");
    GameObject& chest = Make("Chest");
    ArrowQuestMarker::AddQuestMarker(&tree, Type::Additional);
    ArrowQuestMarker::AddQuestMarker(&chest, Type::Additional);
    const GameObject* treeArrow = ArrowQuestMarker::MarkerOf(tree);
    // ReplaceAll is among the types on purpose: applied before the check for an existing mark, it
    // would empty the registry.
    for (const Type type : {Type::Additional, Type::ReplaceLast, Type::ReplaceAll})
        ArrowQuestMarker::AddQuestMarker(&tree, type);
    EXPECT_EQ(Warnings(), 3);
    EXPECT_EQ(Marked(), (std::vector<std::string>{"Tree", "Chest"}));
    // The same pointer shows that the arrow was kept, not removed and made again.
    EXPECT_EQ(ArrowQuestMarker::MarkerOf(tree), treeArrow);
    EXPECT_EQ(ArrowQuestMarker::LastObject(), &chest) << "the type is not applied, the last object stays";
    EXPECT_EQ(tree.transform().childCount(), 1);
}

TEST_F(QuestMarkerTest, TheRegistryForgetsDestroyedObjectsAndEmptiesWhenTheSceneUnloads) {
    GameObject& tree = Make("Tree");
    GameObject& chest = Make("Chest");
    ArrowQuestMarker::AddQuestMarker(&tree, Type::Additional);
    ArrowQuestMarker::AddQuestMarker(&chest, Type::Additional);
    Engine::Destroy(&chest);
    Step();
    EXPECT_EQ(Marked(), std::vector<std::string>{"Tree"});
    // The chest was marked last. Its destruction leaves no last object; the tree doesn't move up
    // in its place.
    EXPECT_EQ(ArrowQuestMarker::LastObject(), nullptr);

    // An object kept across scenes: only the unload empties the registry, the arrow stays its child.
    Engine::DontDestroyOnLoad(&tree);
    // The root must be set before loading, as the scene's path is relative to it.
    Engine::Resources::SetAssetsRoot(Engine::Testing::FixturesOf("Game/World"));
    Engine::SceneManager::SetBuildScenes({"Assets/Scenes/Lobby.scene.json"});
    Engine::SceneManager::LoadScene("Lobby");
    // The load completes with this step, and the unloading of the old scene with it.
    Step();
    EXPECT_TRUE(ArrowQuestMarker::AllMarkers().empty());
    // The old arrow is still a child of the tree, yet marking it again gives no warning: the check
    // goes by the registry, not by the children.
    ArrowQuestMarker::AddQuestMarker(&tree, Type::Additional);
    EXPECT_EQ(Warnings(), 0);
    EXPECT_EQ(Marked(), std::vector<std::string>{"Tree"});
}

}  // namespace
