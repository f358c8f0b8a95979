/*
 * Checks how JSON data files become scenes, templates, shared assets and project settings, and
 * what remains when a file is rejected. Some tests go through SceneManager or Resources with
 * fixture files; others hand text straight to DataFileReader::Read and look at its roots and
 * error. Door writes a line to Journal when it wakes, so the journal shows both the order of
 * waking and that templates and rejected files wake nothing. The fixture points the assets root at
 * the test fixtures and empties the journal before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Layers.h"
#include "Engine/Data/DataFileReader.h"
#include "Engine/Data/ProjectSettings.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scenes/SceneManager.h"
#include "Tests/Engine/Data/DataTypes.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using namespace DataTests;

class DataFileTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        Resources::SetAssetsRoot(Engine::Testing::FixturesOf("Engine/Data"));
        // The journal is static and outlives a test, so lines left by an earlier one would break
        // the exact comparisons below.
        Journal().clear();
    }

    // Inactive objects included: "Root/Child/Leaf" from a root of a loaded scene.
    static Door& DoorOn(std::string_view path) {
        const auto slash = path.find('/');
        // Without a slash, find gives npos and substr takes the whole path, so the root itself is
        // the object looked for.
        const std::string_view rootName = path.substr(0, slash);
        for (Scene* scene : SceneRegistry::Loaded())
            for (GameObject* root : scene->GetRootGameObjects()) {
                if (root->name() != rootName) continue;
                Transform* t = slash == std::string_view::npos
                                   ? &root->transform()
                                   : root->transform().Find(path.substr(slash + 1));
                // A root whose name matches but which has no Door at the path does not end the
                // search; later roots and scenes are still tried.
                if (t && t->gameObject().GetComponent<Door>()) return *t->gameObject().GetComponent<Door>();
            }
        // ADD_FAILURE marks the test as failed without leaving the function, so a reference must
        // still be returned. The static stand-alone Door lets the caller run on without a null
        // dereference.
        ADD_FAILURE() << "no door at " << path;
        static Door none;
        return none;
    }
};

TEST_F(DataFileTest, SceneFileBuildsObjectsWithReferencesAndWakesOnlyOnceEverythingExists) {
    SceneManager::LoadScene("Village");
    EXPECT_EQ(GameObject::Find("Village"), nullptr) << "a synchronous load completes in the next frame";
    Step();
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Village");

    // Gate and Spawner are active and Lamp lies in an inactive subtree, which is why DoorOn is
    // used for all three and why Lamp is absent from the journal below.
    Door& gate = DoorOn("Village/Gate");
    Door& lamp = DoorOn("Village/Shed/Lamp");
    Door& spawner = DoorOn("Spawner");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Gate.Awake partner=Lamp", "Spawner.Awake"}))
        << "references are in place before Awake; the inactive subtree sleeps";

    const GameObject& go = gate.gameObject();
    EXPECT_EQ(go.tag(), "Finish");
    EXPECT_EQ(go.layer(), 9);
    EXPECT_EQ(go.transform().position(), (Vector3{11, 2, 3}));
    EXPECT_NEAR(go.transform().localEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(go.transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(go.transform().GetChild(0)->gameObject().layer(), 9) << "a layer given by index";

    EXPECT_EQ(gate.state, DoorState::Opened) << "enums by name";
    EXPECT_FLOAT_EQ(gate.speed, 0.15f);
    // The Ref must lead to the very object built from the same file, so addresses are compared and
    // not names.
    EXPECT_EQ(gate.partner.get(), &lamp);
    EXPECT_EQ(gate.hinge.get(), go.transform().GetChild(0)) << "a transform by path";
    EXPECT_EQ(gate.owner->name(), "Village");
    ASSERT_TRUE(gate.settings);
    EXPECT_FLOAT_EQ(gate.settings->jumpHeight, 2.5f);
    // Loading the asset again must give the same pointer the field holds; a second copy with equal
    // values would fail here.
    EXPECT_EQ(gate.settings.get(), Resources::Load<GameSettings>("Settings/Game")) << "assets are shared";
    ASSERT_TRUE(gate.prefab);
    EXPECT_TRUE(gate.prefab->isTemplate());
    EXPECT_EQ(spawner.guard.get(), gate.prefab->GetComponent<Door>()) << "a template's component by type";
    // An unset element keeps its place in the list, so the chain has three entries with the middle
    // one empty and later indexes do not shift.
    ASSERT_EQ(gate.chain.size(), 3u);
    EXPECT_EQ(gate.chain[0]->name(), "Spawner");
    EXPECT_FALSE(gate.chain[1].IsSet());
    EXPECT_EQ(gate.chain[2].get(), &go);
    EXPECT_EQ(gate.stops, (std::vector<Vector3>{{1, 0, 0}, {2, 0, 0}}));

    EXPECT_EQ(lamp.state, DoorState::Opened) << "enums by number";
    // The component is disabled as well as asleep. Activating its parent below still wakes it,
    // since Awake depends on the object being active and not on the component being enabled.
    EXPECT_FALSE(lamp.enabled());
    EXPECT_FALSE(lamp.hasAwoken());
    GameObject::Find("Village")->transform().Find("Shed")->gameObject().SetActive(true);
    // No Step lies between SetActive and this check, so Awake has to run inside the SetActive
    // call.
    EXPECT_EQ(Journal().back(), "Lamp.Awake partner=Gate") << "wakes at its first activation";
}

TEST_F(DataFileTest, TemplateCopiesRedirectInnerReferencesAndTakeTheCloneName) {
    GameObject* guard = Resources::Load<GameObject>("Prefabs/Guard");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->name(), "Guard");
    // The template's Door has a partner and would have written a line, so an empty journal proves
    // that loading alone does not run Awake.
    EXPECT_TRUE(Journal().empty()) << "templates never wake";

    GameObject& copy = Instantiate(*guard, Vector3{5, 0, 0}, Quaternion::identity());
    EXPECT_EQ(copy.name(), "Guard(Clone)");
    Door* door = copy.GetComponent<Door>();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->partner.get(), door) << "a reference to the template itself follows the copy";
    EXPECT_EQ(door->hinge.get(), copy.transform().GetChild(0));
    // The hinge is a child of the copy, so its world position includes the x = 5 given to
    // Instantiate.
    EXPECT_EQ(door->hinge->position(), (Vector3{5, 1.5f, 0}));
    EXPECT_FLOAT_EQ(door->speed, 4.f);
    // The single line shows the order inside Instantiate: the clone name and the redirected
    // partner are both in place before Awake runs.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Guard(Clone).Awake partner=Guard(Clone)"}));
    // Redirecting must write to the copy alone. If the template's own partner were changed, later
    // copies would start from a wrong reference.
    EXPECT_EQ(guard->GetComponent<Door>()->partner.get(), guard->GetComponent<Door>())
        << "the template is unchanged";
}

TEST_F(DataFileTest, EachKindOfBadFileIsRejectedWithOneErrorNamingWhereItIs) {
    struct Case {
        const char* what;
        const char* text;
        // Matched as a substring of the error, so a row may give just the part that matters to it.
        const char* message;
    };
    // Rows with "objects" describe object trees and rows with a top-level "type" describe a single
    // asset; both go through the same Read. The unknown type sits in a nested child so that the
    // error has to give the path 'A/B'. The layer 4294967299 is 2^32 + 3 and would turn into the
    // valid index 3 if it were cut to 32 bits before the range check, and 1.84e20 does not fit
    // even a 64-bit integer.
    const Case cases[] = {
        {"malformed", R"({"objects": [)", "Data file 'Bad.scene.json': malformed JSON"},
        {"unknown type",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         "Data file 'Bad.scene.json', object 'A/B': unknown type 'Nope'"},
        {"not a component",
         R"({"objects": [{"name": "A", "components": [{"type": "Tests.Data.GameSettings"}]}]})",
         "object 'A': 'Tests.Data.GameSettings' is not a concrete component type"},
        {"bad field",
         R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"sped": 2}}]}]})",
         "object 'A', component Tests.Data.Door, field 'sped': Door has no field 'sped'"},
        {"wrong value",
         R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"stops": [{"x": "far"}]}}]}]})",
         "object 'A', component Tests.Data.Door, field 'stops[0].x': expected a number, got a string"},
        {"bad enum",
         R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"state": "Ajar"}}]}]})",
         "field 'state': 'Ajar' is not a value of DoorState"},
        {"dangling object",
         R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"owner": {"object": "A/Gone"}}}]}]})",
         "object 'A', component Tests.Data.Door, field 'owner': no object at path 'A/Gone' in this file"},
        {"missing asset",
         R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"settings": {"asset": "Settings/None"}}}]}]})",
         "field 'settings': no asset at 'Settings/None'"},
        {"wrong target type",
         R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"partner": {"object": "A", "component": "Engine.Transform"}}}]}]})",
         "field 'partner': the target is a Transform, which does not fit the field"},
        {"no fitting component",
         R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"partner": {"object": "B"}}}]}, {"name": "B"}]})",
         "field 'partner': 'B' has no component that fits"},
        {"unknown layer", R"({"objects": [{"name": "A", "layer": "Water"}]})",
         "object 'A': unknown layer \"Water\""},
        {"layer out of range", R"({"objects": [{"name": "A", "layer": 4294967299}]})",
         "object 'A': unknown layer 4294967299"},
        {"integer out of range", R"({"type": "Tests.Data.GameSettings", "fields": {"lives": 1.84e20}})",
         "asset Tests.Data.GameSettings, field 'lives': expected an integer from -2147483648 to 2147483647"},
        {"unknown tag", R"({"objects": [{"name": "A", "tag": "Boss"}]})", "object 'A': unknown tag 'Boss'"},
        {"unknown member", R"({"objects": [{"name": "A", "colour": 1}]})",
         "object 'A': unknown member 'colour'"},
        {"transform as component",
         R"({"objects": [{"name": "A", "components": [{"type": "Engine.Transform"}]}]})",
         "the transform is given by \"transform\""},
        {"asset naming a scene object",
         R"({"type": "Tests.Data.GameSettings", "fields": {"bonus": {"object": "A"}}})",
         "field 'bonus': no object at path 'A' in this file"},
    };
    // Taken once before the loop, so an object left behind by one row also shows up in the rows
    // after it.
    const int liveBefore = ObjectTable::LiveCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFileResult result = DataFileReader::Read(c.text, "Bad.scene.json", "Bad");
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        EXPECT_TRUE(result.roots.empty());
        EXPECT_EQ(ObjectTable::LiveCount(), liveBefore) << "nothing of a rejected file is left";
    }
    // Several rows hold a valid Door beside or around the faulty part, and none of them may have
    // woken before the file was rejected.
    EXPECT_TRUE(Journal().empty());
}

// Nesting far beyond anything authored is refused while parsing, with an error naming the file, before any
// reader, copy or error message walks it; objects nested a couple of hundred deep still load.
TEST_F(DataFileTest, NestingBeyondAFewHundredLevelsIsRefusedWithoutExhaustingTheStack) {
    auto repeat = [](const std::string& piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += piece;
        return out;
    };
    // Objects nested `depth` deep, each the only child of the one above.
    auto chain = [&](int depth) {
        // Each level opens an object and its children array, and the closing pieces follow in one
        // run. A depth of 2 gives an N whose only child is an N with an empty children list.
        return R"({"objects": [)" + repeat(R"({"name": "N", "children": [)", depth) + repeat("]}", depth) +
               "]}";
    };
    // Far above the limit of 512, and in the chain each object counts twice, once for its braces
    // and once for its array.
    const int deep = 20000;
    struct Case {
        const char* what;
        std::string text;
    };
    // The deep part stands in a different place in each row, so the limit cannot depend on which
    // member is being read. The last row is also malformed, yet the error must speak of the depth,
    // which is reached before the text runs out.
    const Case cases[] = {
        {"children", chain(deep)},
        {"arrays where a layer belongs",
         R"({"objects": [{"name": "A", "layer": )" + repeat("[", deep) + repeat("]", deep) + "}]}"},
        {"arrays where a field value belongs",
         R"({"objects": [{"name": "A", "components": [{"type": "Door", "fields": {"stops": )" +
             repeat("[", deep) + repeat("]", deep) + "}}]}]}"},
        {"objects where a field value belongs",
         R"({"type": "Tests.Data.GameSettings", "fields": {"title": )" + repeat(R"({"a":)", deep) + "1" +
             repeat("}", deep) + "}}"},
        {"cut short while deep", R"({"objects": [)" + repeat("[", deep)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFileResult result = DataFileReader::Read(c.text, "Deep.json", "Deep");
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find("Data file 'Deep.json'"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("nested deeper than 512 levels"), std::string::npos) << result.error;
        EXPECT_TRUE(result.roots.empty());
    }
    // The parser is also called directly, to show that the limit is its own and that a refused
    // text leaves a null value and no partial tree.
    JsonParse parsed = JsonText::Parse(repeat("[", deep) + repeat("]", deep));
    EXPECT_FALSE(parsed.ok());
    EXPECT_TRUE(parsed.value.is_null());

    // 200 objects make 2 * 200 + 2 = 402 JSON levels, counting the outer object and its list,
    // which stays below 512.
    DataFileResult fine = DataFileReader::Read(chain(200), "Tall.json", "Tall");
    ASSERT_TRUE(fine.ok()) << fine.error;
    ASSERT_EQ(fine.roots.size(), 1u);
    // Starts at 1 for the root, and the loop adds one for each child on the way down.
    int depth = 1;
    for (Transform* t = &fine.roots.front()->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
    EXPECT_EQ(depth, 200);
    // These roots came straight from Read and belong to no test object, so the test destroys them
    // itself.
    DestroyImmediate(fine.roots.front());
}

TEST_F(DataFileTest, ARejectedSceneLeavesTheLoadedScenesAsTheyWere) {
    const auto folder = dataFolder() / "assets";
    std::filesystem::create_directories(folder / "Scenes");
    // The first object is valid and the second is not, so A would remain if objects were kept as
    // they were read. The temporary stream closes at the end of the statement, which puts the text
    // on disk before the scene is loaded.
    std::ofstream(folder / "Scenes" / "Broken.scene.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "Door"}]}, {"name": "B", "components": [{"type": "Nope"}]}]})";
    Resources::SetAssetsRoot(folder);
    // The leading "Assets/" stands for the assets root set above, so this path leads to the file
    // just written under Scenes.
    SceneManager::SetBuildScenes({"Assets/Scenes/Broken.scene.json"});
    GameObject& keeper = Make("Keeper");
    Step();
    SceneManager::LoadScene("Broken");
    Step();
    // Exactly one error: the failed load must not be reported a second time by the scene manager.
    EXPECT_EQ(console().Count(LogType::Error), 1);
    EXPECT_TRUE(console().Contains(
        LogType::Error, "Data file 'Assets/Scenes/Broken.scene.json', object 'B': unknown type 'Nope'"));
    EXPECT_EQ(GameObject::Find("Keeper"), &keeper) << "a single load that fails unloads nothing";
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(DataFileTest, ProjectSettingsFillLayersTagsAndTheCollisionMatrix) {
    ProjectSettings::EnsureLoaded();
    EXPECT_EQ(Layers::NameToLayer("Player"), 8);
    EXPECT_EQ(Layers::LayerToName(9), "Enemy");
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    EXPECT_FALSE(Layers::Collides(8, 9));
    EXPECT_TRUE(Layers::Collides(8, 8));
    EXPECT_TRUE(ProjectSettings::IsTag("Untagged")) << "always a tag";
    EXPECT_TRUE(ProjectSettings::IsTag("Finish"));
    // Tags are compared with case, so "finish" is not the declared "Finish".
    EXPECT_FALSE(ProjectSettings::IsTag("finish"));
    EXPECT_EQ(ProjectSettings::buildScenes(), (std::vector<std::string>{"Assets/Scenes/Village.scene.json"}));

    Application::Reset();
    EXPECT_EQ(Layers::NameToLayer("Player"), -1) << "a reset forgets them";
    // The root has to be set again before the Step, because that frame reads the settings from it.
    Resources::SetAssetsRoot(Engine::Testing::FixturesOf("Engine/Data"));
    Step();
    EXPECT_EQ(Layers::NameToLayer("Player"), 8) << "read again before the first frame";
}

}  // namespace
}  // namespace Engine::Testing
