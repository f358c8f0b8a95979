// Resource amounts, containers and their snapshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/City/ResourceValue.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/City/ResourcesContainerData.h"
#include "Tests/Testing/World.h"

namespace {

using Kind = Resource::ResourceType;

// Add and Remove clamp to 0..maximum and return the part they could not apply. Adding 5 to 8 of 10
// stops at 10 and returns 3; removing 12 from 8 stops at 0 and returns 4.
TEST(ResourceValue, ClampsAndReturnsWhatDidNotFit) {
    struct Case {
        const char* name;
        int current, maximum;
        bool add;
        int amount;
        int expectedCurrent, expectedReturn, expectedEvents;
    };
    // The event count follows the amount, not the call: adding nothing, adding to a full value and
    // removing from an empty one leave the amount alone and raise no event.
    const Case cases[] = {
        {"add past the maximum", 8, 10, true, 5, 10, 3, 1},
        {"add within room", 2, 10, true, 5, 7, 0, 1},
        {"add nothing", 8, 10, true, 0, 8, 0, 0},
        {"add to a full value", 10, 10, true, 4, 10, 4, 0},
        {"remove more than held", 8, 10, false, 12, 0, 4, 1},
        {"remove some", 8, 10, false, 3, 5, 0, 1},
        {"remove from empty", 0, 10, false, 2, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor takes the maximum before the current amount, the reverse of the order in
        // Case.
        ResourceValue value(Kind::Stone, c.maximum, c.current);
        int events = 0;
        value.OnChanged.Add([&](ResourceValue& changed) {
            // Handlers get the value itself, not a copy, so they can read or change the live
            // amount.
            EXPECT_EQ(&changed, &value);
            ++events;
        });
        const int result = c.add ? value.Add(c.amount) : value.Remove(c.amount);
        EXPECT_EQ(value.Current(), c.expectedCurrent);
        // Previous() is the amount before the call, also in the rows where nothing changed.
        EXPECT_EQ(value.Previous(), c.current);
        EXPECT_EQ(result, c.expectedReturn);
        EXPECT_EQ(events, c.expectedEvents);
    }
}

TEST(ResourceValue, SetAlwaysReportsAndKeepsTheMaximumForZero) {
    ResourceValue value(Kind::Coin, 10, 3);
    int events = 0;
    value.OnChanged.Add([&](ResourceValue&) { ++events; });
    // Set takes the current amount first and the maximum second, unlike the constructor. A maximum
    // of 0 means "leave it", so it stays at 10.
    value.Set(3, 0);
    EXPECT_EQ(events, 1) << "raised even though nothing changed";
    EXPECT_EQ(value.Maximum(), 10);
    value.Set(20, 30);
    EXPECT_EQ(value.Maximum(), 30);
    // The amount before the latest Set, which the first call had left at 3.
    EXPECT_EQ(value.Previous(), 3);
    // 30 - 20 leaves room for 10, so 10 can be added and 11 cannot; the limit for removal is the
    // 20 held.
    EXPECT_EQ(value.Remaining(), 10);
    EXPECT_TRUE(value.CanAdd(10));
    EXPECT_FALSE(value.CanAdd(11));
    EXPECT_TRUE(value.CanRemove(20));
    EXPECT_FALSE(value.CanRemove(21));
}

// The result is read after the handlers ran, so a handler that changes the amount changes the answer.
TEST(ResourceValue, WhatDidNotFitIsReadAfterTheHandlers) {
    ResourceValue value(Kind::Ruby, 10, 0);
    // The handler overwrites the 6 just added with 2, counted from 0. Only 2 units then count as
    // taken, so Add returns 6 - 2 = 4 where it would otherwise return 0.
    value.OnChanged.Add([](ResourceValue& v) {
        v.previous = 0;
        v.current = 2;
    });
    EXPECT_EQ(value.Add(6), 4);
}

// Writes the container's events as strings into one log, so a test can check the order across
// different events as well as their content. All containers made in a test share that log.
class ResourcesContainerTest : public Engine::Testing::World {
protected:
    ResourcesContainer& MakeContainer(std::vector<ResourceValue> defaults, bool external = false) {
        Engine::GameObject& object = Make("Wallet");
        object.SetActive(false);
        auto& container = object.AddComponent<ResourcesContainer>();
        container.defaultResourcesValue = std::move(defaults);
        container.initializeExternally = external;
        // Listening starts before the container wakes, otherwise the "slot" events of its defaults
        // would be missed. Tests that don't care about them clear the log afterwards.
        Listen(container);
        object.SetActive(true);
        return container;
    }

    // The number in a "slot" or "changed" entry is the amount now held, while in an "add" or
    // "remove" entry it is the amount moved. Adding 2 to 8 stones gives "changed Stone10" and then
    // "add Stone2".
    void Listen(ResourcesContainer& c) {
        c.OnFilled.Add([this](ResourcesContainer&) { log.push_back("filled"); });
        c.OnEmptied.Add([this](ResourcesContainer&) { log.push_back("emptied"); });
        c.OnValueAdded.Add(
            [this](ResourcesContainer&, ResourceValue& v) { log.push_back("slot " + Name(v)); });
        c.OnValueChanged.Add(
            [this](ResourcesContainer&, ResourceValue& v) { log.push_back("changed " + Name(v)); });
        c.OnAddResource.Add(
            [this](Kind k, int n) { log.push_back("add " + Resource::TypeName(k) + std::to_string(n)); });
        c.OnRemoveResource.Add(
            [this](Kind k, int n) { log.push_back("remove " + Resource::TypeName(k) + std::to_string(n)); });
    }

    static std::string Name(const ResourceValue& v) {
        return Resource::TypeName(v.Type()) + std::to_string(v.Current());
    }

    std::vector<std::string> log;
};

TEST_F(ResourcesContainerTest, SlotsComeFromTheDefaultsInOrderAndDuplicatesAreRefused) {
    auto& c = MakeContainer(
        {{Kind::Stone, 10, 2}, {Kind::AppleWood, 5, 0}, {Kind::Stone, 99, 9}, {Kind::Stone, 1, 1}});
    // The two refused Stone entries raise no event, and their amounts are not merged into the
    // first one.
    EXPECT_EQ(log, (std::vector<std::string>{"slot Stone2", "slot AppleWood0"}));
    ASSERT_EQ(c.CurrentValues().size(), 2u);
    EXPECT_EQ(c.CurrentValues()[0]->Type(), Kind::Stone);
    EXPECT_EQ(c.GetMaxAmount(Kind::Stone), 10) << "the first entry of a kind wins";
    EXPECT_EQ(console().Messages(Engine::LogType::Error),
              (std::vector<std::string>{"The container already contains a value type Stone",
                                        "The container already contains a value type Stone"}));
}

TEST_F(ResourcesContainerTest, AnExternallyInitialisedContainerWaitsForItsOwner) {
    auto& c = MakeContainer({{Kind::Stone, 10, 2}}, true);
    EXPECT_TRUE(c.CurrentValues().empty());
    // The owner's list alone makes the slots: the Stone default is neither used on waking nor
    // merged in here, and the field itself is left as it was.
    c.InitializeResourceContainer({{Kind::Coin, 50, 5}});
    ASSERT_EQ(c.CurrentValues().size(), 1u);
    EXPECT_EQ(c.GetCurrentAmount(Kind::Coin), 5);
    EXPECT_EQ(c.defaultResourcesValue.size(), 1u);
}

TEST_F(ResourcesContainerTest, AddingAndRemovingRaiseTheirEventsThenFullnessAndEmptiness) {
    // Stone lacks 2 units and Coin is already full, so a single addition fills the whole
    // container.
    auto& c = MakeContainer({{Kind::Stone, 10, 8}, {Kind::Coin, 3, 3}});
    log.clear();
    c.AddResource(Kind::Stone, 2);
    // The slot reports first, then the container's own add event, and "filled" comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"changed Stone10", "add Stone2", "filled"}));
    EXPECT_TRUE(c.IsFull());

    log.clear();
    // The container takes an amount whole or not at all, unlike ResourceValue::Add, which takes
    // what fits and returns the rest.
    c.AddResource(Kind::Stone, 1);
    EXPECT_TRUE(log.empty()) << "an addition that does not fit changes and raises nothing";
    EXPECT_TRUE(console().Contains(Engine::LogType::Error,
                                   "Trying to squeeze too much resource in resource container"));

    console().Clear();
    c.RemoveResource(Kind::Coin, 4);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(console().Contains(Engine::LogType::Error,
                                   "Trying to remove too much resource in resource container"));

    // Emptying Coin does not raise "emptied" while Stone still holds 10; that event waits until
    // the last slot reaches 0.
    c.RemoveResource(Kind::Coin, 3);
    c.RemoveResource(Kind::Stone, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"changed Coin0", "remove Coin3", "changed Stone0",
                                             "remove Stone10", "emptied"}));
    EXPECT_TRUE(c.IsEmpty());
    // The console was cleared before the refused removal, so its first line is that error.
    EXPECT_EQ(console().lines()[0].context, "Wallet") << "errors name the container's object";
}

TEST_F(ResourcesContainerTest, AKindTheContainerLacksIsReported) {
    auto& c = MakeContainer({{Kind::Stone, 10, 0}});
    log.clear();
    // Reads of a missing kind answer null or 0, so a caller of GetResourceValue has to check the
    // pointer.
    EXPECT_EQ(c.GetResourceValue(Kind::Ruby), nullptr);
    EXPECT_EQ(c.GetCurrentAmount(Kind::Ruby), 0);
    EXPECT_EQ(c.GetRemainingAmount(Kind::Ruby), 0);
    // Drops whatever the reads above reported, so the exact lists below hold the messages of one
    // call each.
    console().Clear();
    c.AddResource(Kind::Ruby, 1);
    // An addition reports the missing kind and also the lack of room; a removal reports the
    // missing kind alone.
    EXPECT_EQ(console().Messages(Engine::LogType::Error),
              (std::vector<std::string>{"No resources Ruby in the container",
                                        "Trying to squeeze too much resource in resource container"}));
    console().Clear();
    c.RemoveResource(Kind::Ruby, 1);
    EXPECT_EQ(console().Messages(Engine::LogType::Error),
              (std::vector<std::string>{"No resources Ruby in the container"}));
    EXPECT_TRUE(log.empty());
}

// Both answers hold at once here, so code must not treat full as the opposite of empty.
TEST_F(ResourcesContainerTest, AContainerWithoutSlotsIsFullAndEmpty) {
    auto& c = MakeContainer({});
    EXPECT_TRUE(c.IsFull());
    EXPECT_TRUE(c.IsEmpty());
}

TEST_F(ResourcesContainerTest, SetValuesOverridesMaximaOnlyWhenAsked) {
    auto& c = MakeContainer({{Kind::Stone, 10, 2}});
    log.clear();
    // The flag decides about the maxima of existing slots only. With false, Stone takes the amount
    // 4 but stays at a maximum of 10, while Topaz has no slot yet and gets one with its own
    // maximum of 7.
    c.SetValues({{Kind::Stone, 40, 4}, {Kind::Topaz, 7, 1}}, false);
    EXPECT_EQ(c.GetMaxAmount(Kind::Stone), 10) << "an existing slot keeps its maximum";
    EXPECT_EQ(c.GetCurrentAmount(Kind::Stone), 4);
    EXPECT_EQ(c.GetMaxAmount(Kind::Topaz), 7) << "a new slot takes the element's maximum";
    // An existing slot reports a change, a new one only its arrival.
    EXPECT_EQ(log, (std::vector<std::string>{"changed Stone4", "slot Topaz1"}));

    c.SetValues({{Kind::Stone, 40, 5}}, true);
    EXPECT_EQ(c.GetMaxAmount(Kind::Stone), 40);

    log.clear();
    c.AddResource(Kind::Topaz, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"changed Topaz2", "add Topaz1"}))
        << "slots added by a load forward their changes like the others";
}

TEST_F(ResourcesContainerTest, SnapshotsRoundTripAndAddMissingSlots) {
    auto& wallet = MakeContainer({{Kind::Stone, 10, 3}, {Kind::Coin, 20, 20}});
    const ResourcesContainerData snapshot(wallet);
    ASSERT_EQ(snapshot.resources.size(), 2u);
    EXPECT_EQ(snapshot.resources[0].type, Kind::Stone);
    EXPECT_EQ(snapshot.resources[0].current, 3);
    EXPECT_EQ(snapshot.resources[0].max, 10);
    // Coin is full at 20 of 20, but Stone at 3 of 10 is enough to make the snapshot not full. One
    // without entries counts as full, like a container without slots.
    EXPECT_FALSE(snapshot.IsFull());
    EXPECT_TRUE(ResourcesContainerData().IsFull());

    auto& other = MakeContainer({{Kind::Stone, 5, 0}});
    // Apply overrides maxima, so Stone goes from 5 to 10, and it creates the Coin slot that the
    // target lacks.
    snapshot.Apply(other);
    ASSERT_EQ(other.CurrentValues().size(), 2u);
    EXPECT_EQ(other.GetMaxAmount(Kind::Stone), 10);
    EXPECT_EQ(other.GetCurrentAmount(Kind::Coin), 20);
    const auto values = snapshot.GetResourceValues();
    EXPECT_EQ(values[1].Maximum(), 20);
    EXPECT_EQ(snapshot.resources[1].ToResourceValue().Current(), 20);
}

// The cheat panel's infinite resources: reads answer 50 of 50, additions are refused, removals of up to 50
// succeed and leave the stored amounts as they were.
TEST_F(ResourcesContainerTest, TheInfiniteModeAnswersFiftyAndKeepsTheStoredAmounts) {
    auto& c = MakeContainer({{Kind::Stone, 10, 0}, {Kind::Coin, 100, 7}});
    c.infiniteValues = true;
    log.clear();
    // Diamond has no slot in this container and still answers 50, since the mode does not depend
    // on the stored slots.
    for (Kind kind : {Kind::Stone, Kind::Coin, Kind::Diamond}) {
        EXPECT_EQ(c.GetCurrentAmount(kind), 50);
        EXPECT_EQ(c.GetMaxAmount(kind), 50);
        EXPECT_EQ(c.GetRemainingAmount(kind), 0);
    }
    c.AddResource(Kind::Stone, 1);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error,
                                   "Trying to squeeze too much resource in resource container"));
    // Coin stores 7, yet 50 can be removed because the check runs against the infinite amount; 51
    // exceeds it and is refused. The log has no "changed" entry since no stored slot moved.
    c.RemoveResource(Kind::Coin, 50);
    c.RemoveResource(Kind::Stone, 51);
    EXPECT_EQ(log, (std::vector<std::string>{"remove Coin50"}));
    EXPECT_EQ(c.CurrentValues()[1]->Current(), 7) << "stored slots are untouched";

    c.infiniteValues = false;
    EXPECT_EQ(c.GetCurrentAmount(Kind::Coin), 7);
    EXPECT_EQ(c.GetCurrentAmount(Kind::Stone), 0);
}

TEST_F(ResourcesContainerTest, RemovalInTheInfiniteModeReportsEmptinessOfTheStoredSlots) {
    auto& c = MakeContainer({{Kind::Stone, 10, 0}});
    c.infiniteValues = true;
    log.clear();
    // Reads still answer 50, but emptiness is judged by the stored slots. Stone stores 0, so
    // "emptied" follows the removal; in the test above the 7 stored coins prevented it.
    c.RemoveResource(Kind::Stone, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"remove Stone5", "emptied"}));
}

TEST_F(ResourcesContainerTest, TheInfiniteValueOfAKindIsOneObjectThatKeepsItsListeners) {
    auto& c = MakeContainer({{Kind::Stone, 10, 0}});
    c.infiniteValues = true;
    ResourceValue* first = c.GetResourceValue(Kind::Coin);
    int heard = 0;
    first->OnChanged.Add([&](ResourceValue&) { ++heard; });
    c.RemoveResource(Kind::Coin, 20);
    EXPECT_EQ(heard, 1);
    // This read also refills the value from 30 to 50, so it has to come before the check of
    // Current().
    EXPECT_EQ(c.GetResourceValue(Kind::Coin), first) << "the same value on every read";
    EXPECT_EQ(first->Current(), 50) << "refilled by the read";
    c.RemoveResource(Kind::Coin, 5);
    // Two removals, two calls: the refill in between raised no event.
    EXPECT_EQ(heard, 2) << "the listener is still there";
    EXPECT_NE(c.GetResourceValue(Kind::Stone), first) << "one value per kind";
}

// A saved snapshot is outside data: amounts outside 0..maximum are brought back in, and a kind the game
// does not know is refused.
TEST_F(ResourcesContainerTest, ApplyingASnapshotClampsAmountsAndRefusesUnknownKinds) {
    auto& wallet = MakeContainer({{Kind::Stone, 10, 3}, {Kind::Coin, 20, 0}});
    ResourcesContainerData snapshot;
    // Snapshot entries are ordered kind, current, maximum, unlike ResourceValue. Stone's maximum
    // of 0 keeps the slot's 10, so 99 becomes 10; Coin's -7 becomes 0; Ruby's 4 is cut to its
    // maximum of 3; the new Topaz slot has no maximum to fall back on and ends at 0 of 0.
    snapshot.resources = {{Kind::Stone, 99, 0},
                          {Kind::Coin, -7, 20},
                          {static_cast<Kind>(12), 5, 5},
                          {Kind::Ruby, 4, 3},
                          {Kind::Topaz, 6, 0}};
    wallet.gameObject().SetName("Wallet");
    snapshot.Apply(wallet);
    struct Case {
        Kind kind;
        int current;
        int max;
    };
    for (const Case& c : {Case{Kind::Stone, 10, 10}, Case{Kind::Coin, 0, 20}, Case{Kind::Ruby, 3, 3},
                          Case{Kind::Topaz, 0, 0}}) {
        EXPECT_EQ(wallet.GetCurrentAmount(c.kind), c.current) << Resource::TypeName(c.kind);
        EXPECT_EQ(wallet.GetMaxAmount(c.kind), c.max) << Resource::TypeName(c.kind);
    }
    // Stone, Coin, Ruby and Topaz. The unknown kind gets no slot, and refusing it does not stop
    // the entries after it.
    EXPECT_EQ(wallet.CurrentValues().size(), 4u);
    EXPECT_EQ(console().Messages(Engine::LogType::Error),
              (std::vector<std::string>{"Unknown resource kind 12 in the saved resources of Wallet"}));
}

// A value without a name is printed as its number, which is how the unknown kind 12 appears in the
// error above. The number of PineWood is pinned too, so inserting a kind before it fails here.
TEST(Resource, KindsAreNamedOrNumbered) {
    EXPECT_EQ(Resource::TypeName(Kind::GreenMushroom), "GreenMushroom");
    EXPECT_EQ(Resource::TypeName(Resource::InvalidResource), "-1");
    EXPECT_EQ(static_cast<int>(Kind::PineWood), 5);
}

}  // namespace
