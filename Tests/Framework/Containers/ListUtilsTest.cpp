/*
 * Checks two sets of list helpers, ArrayHelper and LibUtils, along with colour masking and a curve
 * range. The two sets overlap but are not interchangeable: for ArrayContains and IsLast,
 * ArrayHelper asks whether the argument is the very same object, while LibUtils compares values.
 * The helpers work on vectors and fixed arrays alike, and several change the list they are given
 * in place. Reads from an empty list differ too: GetLast gives a default value, but GetAt and
 * IsLast treat it as a caller error.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Helper/ArrayHelper.h"
#include "Z_External/QuorvelFramework/LibUtils.h"

namespace {

using Quorvel::Helper::ArrayHelper;
using Mask = LibUtils::ColorMask;

TEST(ListUtils, UniqueAddMergeAndRemove) {
    std::vector<int> list = {1, 2};
    EXPECT_FALSE(LibUtils::AddUnique(list, 2));
    EXPECT_TRUE(LibUtils::AddUnique(list, 3));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    // Each value is checked against the list as it grows, so the second 4 in the source is skipped
    // just like the 1 that was there from the start.
    LibUtils::MergeUnique(list, std::vector<int>{4, 5, 4, 1});
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));

    std::vector<int> twice = {7, 8, 7, 9};
    // Each value to remove takes out one match at most, and a value that is not found, here 6, is
    // ignored.
    LibUtils::Remove(twice, std::array<int, 2>{7, 6});
    EXPECT_EQ(twice, (std::vector<int>{8, 7, 9}));  // only the first 7 goes
    ArrayHelper::Remove(twice, std::vector<int>{9, 7});
    EXPECT_EQ(twice, (std::vector<int>{8}));
    EXPECT_TRUE(ArrayHelper::AddUnique(twice, 1));
    ArrayHelper::MergeUnique(twice, std::vector<int>{1, 2, 1});
    EXPECT_EQ(twice, (std::vector<int>{8, 1, 2}));
}

TEST(ListUtils, IdentityVersusEquality) {
    const std::vector<std::string> names = {"ore", "wood"};
    const std::string equal = "wood";
    // The text is the same, but this string is a separate object from the element. Passing
    // names[1] succeeds because it refers to the element itself.
    EXPECT_FALSE(ArrayHelper::ArrayContains(names, equal));
    EXPECT_TRUE(ArrayHelper::ArrayContains(names, names[1]));
    EXPECT_TRUE(LibUtils::ArrayContains(names, equal));
    EXPECT_FALSE(ArrayHelper::IsLast(names, equal));
    EXPECT_TRUE(ArrayHelper::IsLast(names, names[1]));
    EXPECT_TRUE(LibUtils::IsLast(names, equal));
    EXPECT_FALSE(LibUtils::IsLast(names, std::string("ore")));

    // For pointers, the same pointee is the same object.
    int a = 1, b = 1;
    const std::vector<int*> pointers = {&a};
    EXPECT_TRUE(ArrayHelper::ArrayContains(pointers, &a));
    // Both integers hold 1, yet the pointers differ, so the values behind them are not compared.
    EXPECT_FALSE(ArrayHelper::ArrayContains(pointers, &b));
}

TEST(ListUtils, ClampedAccessAndLast) {
    const std::vector<int> values = {4, 5, 6};
    struct Case {
        int index, expected;
    };
    // The index is limited to 0 through 2: -5 reads the first element and 99 reads the last.
    for (Case c : {Case{-5, 4}, Case{0, 4}, Case{1, 5}, Case{2, 6}, Case{99, 6}}) {
        EXPECT_EQ(ArrayHelper::GetAt(values, c.index), c.expected) << c.index;
        EXPECT_EQ(LibUtils::GetAt(values, c.index), c.expected) << c.index;
    }
    EXPECT_EQ(LibUtils::GetLast(values), 6);
    EXPECT_EQ(ArrayHelper::GetLast(std::array<int, 2>{1, 2}), 2);
    // With no last element the result is the default for the type, a zero vector here and a null
    // pointer below.
    EXPECT_EQ(LibUtils::GetLast(std::vector<Engine::Vector3>{}), Engine::Vector3::zero());
    EXPECT_EQ(ArrayHelper::GetLast(std::vector<int*>{}), nullptr);
}

TEST(ListUtils, CopiesFillsAndIndexes) {
    enum class Kind { Grass, Rock, Water };
    const std::vector<Kind> kinds = {Kind::Rock, Kind::Water, Kind::Rock};
    // Rock occurs at 0 and 2, and the first position is returned.
    EXPECT_EQ(ArrayHelper::GetIndexOf(kinds, Kind::Rock), 0);
    EXPECT_EQ(ArrayHelper::GetIndexOf(kinds, Kind::Water), 1);
    EXPECT_EQ(ArrayHelper::GetIndexOf(kinds, Kind::Grass), -1);

    std::vector<Engine::Color> colours(3);
    ArrayHelper::Populate(colours, Engine::Color::red());
    for (const auto& c : colours) EXPECT_EQ(c.r, 1.f);
    int next = 0;
    std::vector<int> counted(4);
    // The function is called once for each slot, from front to back, so a counter can number the
    // slots.
    LibUtils::Populate(counted, [&] { return ++next; });
    EXPECT_EQ(counted, (std::vector<int>{1, 2, 3, 4}));
    // The results replace the elements of the same list.
    ArrayHelper::Process(counted, [](int v) { return v * 10; });
    EXPECT_EQ(counted, (std::vector<int>{10, 20, 30, 40}));

    const std::array<int, 5> five = {1, 2, 3, 4, 5};
    std::array<int, 3> three{};
    // Copying stops at the shorter of the two lengths: five into three drops the last two, and
    // five into seven leaves the last two slots as they were.
    LibUtils::CopyToAnother(five, three);
    EXPECT_EQ(three, (std::array<int, 3>{1, 2, 3}));
    std::vector<int> seven(7, -1);
    ArrayHelper::CopyToAnother(five, seven);
    EXPECT_EQ(seven, (std::vector<int>{1, 2, 3, 4, 5, -1, -1}));
    std::vector<int> whole = {9};
    // Unlike CopyToAnother, this resizes the target, and its old content is lost.
    LibUtils::CopyEntirely(five, whole);
    EXPECT_EQ(whole, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ArrayHelper::CreateCopy(five), (std::vector<int>{1, 2, 3, 4, 5}));

    // Counts how often a value was cloned. A plain copy would keep 0, so a count of 1 proves that
    // DeepClone went through Clone exactly once.
    struct Cell {
        int id = 0;
        int clones = 0;
        Cell Clone() const { return {id, clones + 1}; }
    };
    const auto clones = ArrayHelper::DeepClone(std::vector<Cell>{{1, 0}, {2, 0}});
    ASSERT_EQ(clones.size(), 2u);
    EXPECT_EQ(clones[1].id, 2);
    EXPECT_EQ(clones[1].clones, 1);
}

TEST(ListUtils, ColourMasks) {
    const Engine::Color current{0.1f, 0.2f, 0.3f, 0.4f};
    const Engine::Color other{0.9f, 0.8f, 0.7f, 0.6f};
    struct Case {
        Mask mask;
        Engine::Color expected;
    };
    // A channel named in the mask comes from the other colour, and the rest keep their current
    // value. Masks can be combined with the | operator.
    const Case cases[] = {
        {Mask::None, current},
        {Mask::RGB, {0.9f, 0.8f, 0.7f, 0.4f}},
        {Mask::GBA, {0.9f, 0.8f, 0.3f, 0.6f}},  // red, green and alpha: the stored meaning of 11
        {Mask::GB, {0.1f, 0.8f, 0.7f, 0.4f}},
        {Mask::RG, {0.9f, 0.8f, 0.3f, 0.4f}},
        {Mask::A, {0.1f, 0.2f, 0.3f, 0.6f}},
        {Mask::R | Mask::B, {0.9f, 0.2f, 0.7f, 0.4f}},
        {Mask::All, other},
    };
    for (const Case& c : cases) {
        const Engine::Color mixed = LibUtils::Colorize(current, other, c.mask);
        EXPECT_EQ(mixed.r, c.expected.r) << static_cast<int>(c.mask);
        EXPECT_EQ(mixed.g, c.expected.g) << static_cast<int>(c.mask);
        EXPECT_EQ(mixed.b, c.expected.b) << static_cast<int>(c.mask);
        EXPECT_EQ(mixed.a, c.expected.a) << static_cast<int>(c.mask);
        Engine::Color set = current;
        // Does the same mixing but writes into the colour it is given.
        LibUtils::Set(set, other, c.mask);
        EXPECT_EQ(set.g, c.expected.g);
    }
}

TEST(ListUtils, CurveRangePutsTheSmallerFirst) {
    struct Falling {
        float Evaluate(float t) const { return 10.f - t * 4.f; }
    };
    // The curve falls from 10 at t = 0 to 10 - 2 * 4 = 2 at t = 2, so the two values must be
    // swapped to put the smaller in x.
    const Engine::Vector2 range = LibUtils::GetMinMax(Falling{}, 0.f, 2.f);
    EXPECT_FLOAT_EQ(range.x, 2.f);
    EXPECT_FLOAT_EQ(range.y, 10.f);
}

class ListUtilsErrors : public Engine::Testing::World {};

TEST_F(ListUtilsErrors, EmptyInputWhereAnElementIsNeededIsACallerError) {
    const std::vector<int> empty;
    // In a debug build each statement must end the process. With NDEBUG it simply runs, and the
    // inner check then covers the fallback value.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(ArrayHelper::GetAt(empty, 0), 0), "");
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(LibUtils::IsLast(empty, 1)), "");
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(ArrayHelper::IsLast(empty, 1)), "");
}

}  // namespace
