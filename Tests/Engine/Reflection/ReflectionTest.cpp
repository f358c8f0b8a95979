/*
 * Checks the type registry and name-based access to fields, methods and enum values. The sample
 * classes describe their members with Boost.Describe and are then registered with a parent and a
 * full name. Registration supplies lookup by name, kinship and creation, while the descriptions
 * supply what can be read, written or called. Tests often go through a base reference, so a result
 * has to come from the object's dynamic type.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Reflection/Reflection.h"
#include "Tests/Testing/World.h"

namespace ReflectTests {

// The gap between 0 and 5 makes a value differ from its position in the list, so a conversion that
// mixed up the two would fail.
enum class Phase { Idle, Running = 5 };
BOOST_DESCRIBE_ENUM(Phase, Idle, Running)

class Mover : public Engine::Behaviour {
public:
    int steps = 3;
    float speed = 1.5f;
    Engine::Ref<Engine::GameObject> target;
    // Doubles as a described field and as the record of which methods really ran.
    std::vector<std::string> calls;

    void Jump() { calls.push_back("Jump"); }
    void Say(const std::string& text) { calls.push_back("Say:" + text); }
    // The cast to int makes the text "4" instead of "4.000000".
    void Boost(float amount) { calls.push_back("Boost:" + std::to_string(static_cast<int>(amount))); }
    void Explode() { throw std::runtime_error("boom"); }
    int Sum(int a, int b) { return a + b; }  // two arguments: not callable by name

    // The lists are the bases, then the public, protected and private members. A member left out
    // here cannot be reached by name, and the base list is what leads a search up to inherited
    // members.
    BOOST_DESCRIBE_CLASS(Mover, (Engine::Behaviour),
                         (steps, speed, target, calls, Jump, Say, Boost, Explode, Sum), (), ())
};

class Runner : public Mover {
public:
    Phase phase = Phase::Idle;
    // Names only what Runner adds; the members of Mover are found through the base.
    BOOST_DESCRIBE_CLASS(Runner, (Mover), (phase), (), ())
};

// These three have no description, as they serve only the registry's kinship test.
class Vehicle : public Engine::Behaviour {};
class Truck : public Vehicle {};
class Car : public Vehicle {};

}  // namespace ReflectTests

// The order of these lines matters: the subclass test expects Vehicle, Truck and Car just as they
// are registered here. The simple name is the last part of the full name.
ENGINE_REGISTER_TYPE(ReflectTests::Mover, Engine::Behaviour, "Tests.Reflect.Mover")
ENGINE_REGISTER_TYPE(ReflectTests::Runner, ReflectTests::Mover, "Tests.Reflect.Runner")
ENGINE_REGISTER_TYPE(ReflectTests::Vehicle, Engine::Behaviour, "Tests.Reflect.Vehicle")
ENGINE_REGISTER_TYPE(ReflectTests::Truck, ReflectTests::Vehicle, "Tests.Reflect.Truck")
ENGINE_REGISTER_TYPE(ReflectTests::Car, ReflectTests::Vehicle, "Tests.Reflect.Car")

namespace Engine::Testing {
namespace {

using namespace ReflectTests;
using Reflection::CallResult;
using Reflection::FieldAccess;

class ReflectionTest : public World {};

TEST_F(ReflectionTest, RegistryAnswersByNameKindAndSubclassesInRegistrationOrder) {
    const TypeInfo* runner = TypeRegistry::Find("Runner");
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner, TypeRegistry::Find("Tests.Reflect.Runner"));
    EXPECT_EQ(runner, TypeRegistry::Of<Runner>());
    EXPECT_EQ(runner->fullName, "Tests.Reflect.Runner");
    EXPECT_TRUE(runner->IsA(*TypeRegistry::Of<Mover>()));
    EXPECT_TRUE(runner->IsA(*TypeRegistry::Of<Behaviour>()));
    EXPECT_TRUE(runner->IsA(*TypeRegistry::Find("Engine.Object")));
    EXPECT_FALSE(TypeRegistry::Of<Mover>()->IsA(*runner));
    // A lookup takes a simple name or a complete full name; a made-up qualifier in front of a
    // known name finds nothing.
    EXPECT_EQ(TypeRegistry::Find("Mover.Runner"), nullptr);

    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::SubclassesOf(*TypeRegistry::Of<Vehicle>()))
        names.push_back(t->name);
    // The type asked about is part of its own list and comes first. Car after Truck shows that the
    // list is not sorted by name.
    EXPECT_EQ(names, (std::vector<std::string>{"Vehicle", "Truck", "Car"}));

    std::unique_ptr<Object> made = runner->create();
    EXPECT_NE(dynamic_cast<Runner*>(made.get()), nullptr);
    EXPECT_EQ(TypeRegistry::NameOf(*made), "Runner");
}

// A type whose full name is a bare word may share it with another type's simple name, in either order.
TEST_F(ReflectionTest, AFullNameTakesOverAnotherTypesSimpleName) {
    // Empty local types, needed only because each registration wants a type identity of its own.
    struct NamespacedLorry {};
    struct GlobalLorry {};
    struct NamespacedVan {};
    struct GlobalVan {};
    auto info = [](std::string name, std::string fullName, std::type_index type) {
        TypeInfo t;
        t.name = std::move(name);
        t.fullName = std::move(fullName);
        t.type = type;
        return t;
    };
    // The lorries register the longer full name first and the vans register it last, so both
    // orders are covered. In each case the bare word must find the type whose full name it is.
    const TypeInfo* namespacedLorry =
        TypeRegistry::Register(info("Lorry", "Tests.Reflect.Lorry", typeid(NamespacedLorry)));
    const TypeInfo* globalLorry = TypeRegistry::Register(info("Lorry", "Lorry", typeid(GlobalLorry)));
    const TypeInfo* globalVan = TypeRegistry::Register(info("Van", "Van", typeid(GlobalVan)));
    const TypeInfo* namespacedVan =
        TypeRegistry::Register(info("Van", "Tests.Reflect.Van", typeid(NamespacedVan)));
    ASSERT_NE(globalLorry, nullptr);
    ASSERT_NE(namespacedVan, nullptr);
    EXPECT_EQ(TypeRegistry::Find("Lorry"), globalLorry);
    EXPECT_EQ(TypeRegistry::Find("Tests.Reflect.Lorry"), namespacedLorry);
    EXPECT_EQ(TypeRegistry::Find("Van"), globalVan);
    EXPECT_EQ(TypeRegistry::Find("Tests.Reflect.Van"), namespacedVan);
    // Uses a type that none of the entries above has, so the refusal can come only from the
    // repeated full name.
    EXPECT_EQ(TypeRegistry::Register(info("Lorry", "Lorry", typeid(int))), nullptr)
        << "a full name stays unique";
}

TEST_F(ReflectionTest, FieldsAreReadAndWrittenByNameWithTheirExactDeclaredType) {
    Runner& r = Make("Hero").AddComponent<Runner>();
    Component& seenAsBase = r;

    int steps = 0;
    EXPECT_EQ(Reflection::GetField(seenAsBase, "steps", steps), FieldAccess::Ok)
        << "the dynamic type is used";
    EXPECT_EQ(steps, 3);

    // On a mismatch the output keeps its old value, here -1, and the optional string receives the
    // name of the real type.
    float wrong = -1.f;
    std::string actual;
    EXPECT_EQ(Reflection::GetField(seenAsBase, "steps", wrong, &actual), FieldAccess::TypeMismatch);
    EXPECT_EQ(actual, "int");
    EXPECT_EQ(wrong, -1.f) << "no coercion";
    EXPECT_EQ(Reflection::GetField(seenAsBase, "speeds", wrong), FieldAccess::NoSuchField);

    EXPECT_EQ(Reflection::SetField(r, "phase", Phase::Running), FieldAccess::Ok);
    EXPECT_EQ(r.phase, Phase::Running);
    EXPECT_EQ(Reflection::SetField(r, "speed", 2.0), FieldAccess::TypeMismatch) << "double is not float";
    // The argument has to be a Ref already: types are compared exactly, so a raw pointer would not
    // match the field.
    EXPECT_EQ(Reflection::SetField(r, "target", Ref<GameObject>(&r.gameObject())), FieldAccess::Ok);
    EXPECT_EQ(r.target.get(), &r.gameObject());

    std::vector<std::string> names, types;
    for (const FieldInfo& f : Reflection::Fields(seenAsBase)) {
        names.push_back(f.name);
        types.push_back(f.typeName);
    }
    // Base members come before derived ones, in the order they were described. Methods share the
    // same description list but do not appear among the fields.
    EXPECT_EQ(names, (std::vector<std::string>{"steps", "speed", "target", "calls", "phase"}))
        << "base fields first";
    EXPECT_EQ(types,
              (std::vector<std::string>{"int", "float", "Ref<GameObject>", "vector<string>", "Phase"}));
}

TEST_F(ReflectionTest, DescribedMethodsAreCalledByNameWithZeroOrOneArgument) {
    Runner& r = Make("Hero").AddComponent<Runner>();
    Object& asObject = r;
    EXPECT_EQ(Reflection::Invoke(asObject, "Jump"), CallResult::Ok);
    EXPECT_EQ(Reflection::Invoke(asObject, "Say", std::string("hi")), CallResult::Ok);
    EXPECT_EQ(Reflection::Invoke(asObject, "Boost", 4.f), CallResult::Ok);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"Jump", "Say:hi", "Boost:4"}));

    // The literal 4 is an int and the parameter a float. No conversion is tried, just as with
    // fields.
    EXPECT_EQ(Reflection::Invoke(asObject, "Boost", 4), CallResult::ArgumentMismatch) << "int is not float";
    // A wrong number of arguments gives the same result as a wrong type, as long as the method
    // itself can be called by name.
    EXPECT_EQ(Reflection::Invoke(asObject, "Jump", 1), CallResult::ArgumentMismatch);
    EXPECT_EQ(Reflection::Invoke(asObject, "Say"), CallResult::ArgumentMismatch);
    EXPECT_EQ(Reflection::Invoke(asObject, "Sum", 1), CallResult::NoSuchMethod)
        << "two-argument methods are left out";
    EXPECT_EQ(Reflection::Invoke(asObject, "Fly"), CallResult::NoSuchMethod);
    // Still the three entries from the successful calls, so none of the refused ones ran a method.
    EXPECT_EQ(r.calls.size(), 3u);

    // The exception is caught and turned into a result and a log line. The line names Runner, the
    // dynamic type, although Mover declares the method.
    EXPECT_EQ(Reflection::Invoke(asObject, "Explode"), CallResult::Threw);
    EXPECT_TRUE(console().Contains(LogType::Error, "Exception in Runner.Explode on 'Hero': boom"));
}

TEST_F(ReflectionTest, EnumValuesAndNamesConvertBothWays) {
    EXPECT_EQ(Reflection::EnumToName(Phase::Running), "Running");
    // A value without a name is given as its number in text form.
    EXPECT_EQ(Reflection::EnumToName(static_cast<Phase>(42)), "42");
    Phase p = Phase::Idle;
    EXPECT_TRUE(Reflection::EnumFromName("Running", p));
    EXPECT_EQ(p, Phase::Running);
    // Names are matched with regard to case.
    EXPECT_FALSE(Reflection::EnumFromName("running", p));
}

TEST_F(ReflectionTest, PlainRecordsUseTheirStaticDescription) {
    // Vector3 needs no registration; its fields come from the description of its static type.
    EXPECT_EQ(Reflection::Fields(Engine::Vector3{}).size(), 3u);
    Vector3 v{1, 2, 3};
    float y = 0;
    EXPECT_EQ(Reflection::GetField(v, "y", y), FieldAccess::Ok);
    EXPECT_EQ(y, 2.f);
}

}  // namespace
}  // namespace Engine::Testing
