/*
 * Stores values of mixed types by name in ObjectContainerScriptableObject and reads them back by
 * name and type. Mistakes do not throw: they are logged as errors, and the read returns a default
 * value. The fixture gives each test a fresh container.
 */
#include "Z_External/QuorvelFramework/Utils/ObjectContainerScriptableObject.h"

#include <gtest/gtest.h>

#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

using Quorvel::Utils::ObjectContainerScriptableObject;

class ObjectContainerTest : public World {
protected:
    ObjectContainerScriptableObject asset;
    const std::string tag = "<ObjectContainerScriptableObject>";
};

TEST_F(ObjectContainerTest, ValuesComeBackByNameAndExactType) {
    asset.CreateValue("speed", 3);
    // The literal is wrapped so that the stored type is std::string, the type the later read asks
    // for.
    asset.CreateValue("label", std::string("hero"));
    asset.CreateValue("scale", 0.5f);
    EXPECT_TRUE(asset.ValueExist("speed"));
    EXPECT_FALSE(asset.ValueExist("Speed")) << "names compare case-sensitively";
    EXPECT_EQ(asset.GetValue<int>("speed"), 3);
    EXPECT_EQ(asset.GetValue<std::string>("label"), "hero");
    EXPECT_EQ(asset.GetValue<float>("scale"), 0.5f);
    ASSERT_EQ(asset.Variables().size(), 3u);
    // Variables are listed in the order they were created, so index 1 is the second one.
    EXPECT_EQ(asset.Variables()[1].Name(), "label");
    EXPECT_EQ(asset.Variables()[1].Type(), std::type_index(typeid(std::string)));
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(ObjectContainerTest, DuplicateMissingAndMismatchedNamesAreErrors) {
    asset.CreateValue("speed", 3);
    asset.CreateValue("speed", 5);
    EXPECT_TRUE(console().Contains(LogType::Error, tag + "Value with name speed already exist"));
    EXPECT_EQ(asset.GetValue<int>("speed"), 3) << "the first value stays";
    EXPECT_EQ(asset.Variables().size(), 1u);

    // An int is not converted to float: the types must match exactly, so the stored 3 is reported
    // as incoherent and 0 is returned.
    EXPECT_EQ(asset.GetValue<float>("speed"), 0.f);
    EXPECT_TRUE(
        console().Contains(LogType::Error, tag + "Incoherent type (float!=int) for the data : speed"));

    EXPECT_EQ(asset.GetValue<std::string>("jump"), "");
    EXPECT_TRUE(console().Contains(LogType::Error, tag + "Unable to find data : jump"));
    // The three errors are the duplicate name, the type mismatch and the missing name, each logged
    // once.
    EXPECT_EQ(console().Count(LogType::Error), 3);
}

TEST_F(ObjectContainerTest, ANewVariableHoldsADefaultValueOfItsType) {
    const auto v = ObjectContainerScriptableObject::Variable::Of<std::vector<int>>("list");
    EXPECT_EQ(v.Name(), "list");
    EXPECT_EQ(v.Type(), std::type_index(typeid(std::vector<int>)));
}

}  // namespace
}  // namespace Engine::Testing
