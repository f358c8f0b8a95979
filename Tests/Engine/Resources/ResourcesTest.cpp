/*
 * Checks the asset store, which finds objects by path whether they come from JSON files or were
 * registered from code. Three small described types stand for real assets: two plain objects and
 * one component. The fixture points the store at a folder of its own, and tests write files there
 * before they load by path and type. Loaded, registered and created objects belong to the store
 * and live until the application is reset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Resources/Resources.h"
#include "Tests/Testing/World.h"

namespace ResourceTests {

class Palette : public Engine::Object {
public:
    // The initial values matter: a file that leaves a field out must end up with these.
    int colours = 4;
    std::string label = "default";
    // The described names are the keys used under "fields" in the JSON, so renaming a member
    // changes the data format too.
    BOOST_DESCRIBE_CLASS(Palette, (Engine::Object), (colours, label), (), ())
};
class Tune : public Engine::Object {
public:
    float tempo = 120.f;
    BOOST_DESCRIBE_CLASS(Tune, (Engine::Object), (tempo), (), ())
};
class Marker : public Engine::Behaviour {
public:
    int id = 0;
    BOOST_DESCRIBE_CLASS(Marker, (Engine::Behaviour), (id), (), ())
};

}  // namespace ResourceTests

// The registration carries a full dotted name, which error messages print. The files below refer
// to a type by the last part alone, such as "Palette".
ENGINE_REGISTER_TYPE(ResourceTests::Palette, Engine::Object, "Tests.Resources.Palette")
ENGINE_REGISTER_TYPE(ResourceTests::Tune, Engine::Object, "Tests.Resources.Tune")
ENGINE_REGISTER_TYPE(ResourceTests::Marker, Engine::Behaviour, "Tests.Resources.Marker")

namespace Engine::Testing {
namespace {

using namespace ResourceTests;

class ResourcesTest : public World {
protected:
    // The base set-up comes first because the data folder is asked for right after it. The root is
    // handed over before the tests write their files, so assets must not be looked up as early as
    // this.
    void SetUp() override {
        World::SetUp();
        root = dataFolder() / "assets";
        Resources::SetAssetsRoot(root);
    }
    // Turns an asset path into its file: "Quorvel/a" becomes Resources/Quorvel/a.json under the
    // root. Missing folders are created, and the temporary stream is closed at the end of its
    // statement, so the text is on disk before a load.
    void Write(const std::string& path, const std::string& text) {
        auto file = root / "Resources" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::filesystem::path root;
};

TEST_F(ResourcesTest, LoadsAssetsTemplatesAndTheirComponentsByPathBeforeAnyScene) {
    Write("Quorvel/Palettes/Warm", R"({"type": "Palette", "fields": {"colours": 7}})");
    Write("Prefabs/Flag", R"({"template": {"components": [{"type": "Marker", "fields": {"id": 5}}]}})");

    Palette* warm = Resources::Load<Palette>("Quorvel/Palettes/Warm");
    ASSERT_NE(warm, nullptr);
    EXPECT_EQ(warm->colours, 7);
    EXPECT_EQ(warm->label, "default") << "fields the file leaves out keep the class defaults";
    // The object is named after the last part of its path.
    EXPECT_EQ(warm->name(), "Warm");
    // Leading, doubled and trailing slashes are dropped before the lookup, so this finds the same
    // object.
    EXPECT_EQ(Resources::Load<Palette>("/Quorvel//Palettes/Warm/"), warm) << "loaded once, shared";
    EXPECT_EQ(Resources::Load<Tune>("Quorvel/Palettes/Warm"), nullptr) << "another type";
    EXPECT_EQ(Resources::Load<Palette>("Quorvel/Palettes/Cold"), nullptr);
    // A path that climbs out with ".." finds nothing. As with a missing asset or the wrong type,
    // the result is just null; the count of errors at the end is still zero.
    EXPECT_EQ(Resources::Load<Palette>("../Quorvel/Palettes/Warm"), nullptr);

    GameObject* flag = Resources::Load<GameObject>("Prefabs/Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->isTemplate());
    // Asking for a component type at a template's path gives that component on the template
    // itself, which is not awake.
    Marker* marker = Resources::Load<Marker>("Prefabs/Flag");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->id, 5);
    EXPECT_FALSE(marker->hasAwoken());
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(ResourcesTest, LoadAllReturnsEveryAssetOfTheTypeUnderAFolderInPathOrder) {
    // Written before "a", so that the expected order can only come from the paths.
    Write("Quorvel/b/Second", R"({"type": "Palette"})");
    Write("Quorvel/a", R"({"type": "Palette", "fields": {"label": "first"}})");
    Write("Quorvel/Song", R"({"type": "Tune"})");
    // Its name merely begins with "Quorvel". A folder matches by whole path parts, so this asset
    // is left out below.
    Write("QuorvelExtra/Outside", R"({"type": "Palette"})");
    Write("Quorvel/Broken", R"({"type": "Palette", "fields": {"colours": "many"}})");
    Resources::Register("Quorvel/c/FromCode", std::make_unique<Palette>());

    std::vector<std::string> names;
    for (Palette* p : Resources::LoadAll<Palette>("Quorvel")) names.push_back(p->name() + ":" + p->label);
    // Sorted by full path: a, b/Second, c/FromCode. The last has an empty name because registering
    // an object under a path does not name it.
    EXPECT_EQ(names, (std::vector<std::string>{"a:first", "Second:default", ":default"}));
    EXPECT_EQ(Resources::LoadAll<Tune>("Quorvel").size(), 1u);
    // The three above plus QuorvelExtra/Outside; the broken file is not among them.
    EXPECT_EQ(Resources::LoadAll<Palette>("").size(), 4u) << "the whole store";
    // Still one error after three LoadAll calls, so the broken file is not reported anew each
    // time.
    EXPECT_EQ(console().Count(LogType::Error), 1) << "the broken file is reported and skipped";
    EXPECT_TRUE(
        console().Contains("Data file 'Resources/Quorvel/Broken.json', asset Tests.Resources.Palette, "
                           "field 'colours': expected an integer, got a string"));
}

TEST_F(ResourcesTest, RegisteredAndCreatedAssetsAreOwnedByTheStoreUntilReset) {
    auto made = std::make_unique<Tune>();
    made->tempo = 90.f;
    // Ownership moves to the store, and the returned reference points at the very object that Load
    // then gives out.
    Tune& registered = Resources::Register("Audio/Theme", std::move(made));
    EXPECT_EQ(Resources::Load<Tune>("Audio/Theme"), &registered);

    Palette& fresh = Resources::CreateInstance<Palette>();
    EXPECT_EQ(fresh.colours, 4);
    EXPECT_TRUE(Resources::LoadAll<Palette>("").empty()) << "created instances live at no path";

    GameObject& tpl = GameObject::CreateTemplate("Banner");
    Resources::RegisterTemplate("Prefabs/Banner", tpl);
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Banner"), &tpl);

    // A Ref does not keep its object alive; it turns false once the object is gone. After the
    // reset the plain references must not be used, so only the Refs are tested.
    Ref<Tune> keep(registered);
    Ref<Palette> keepFresh(fresh);
    Application::Reset();
    EXPECT_FALSE(keep) << "the store freed its assets";
    EXPECT_FALSE(keepFresh);
    EXPECT_EQ(Resources::Load<Tune>("Audio/Theme"), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
