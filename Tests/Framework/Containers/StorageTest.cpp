/*
 * Checks small containers that keep values in named groups, plus a key/value pair and the defaults
 * of a quad tree. GroupStorage works out its length and flat list from the groups, while
 * ObjectStorage builds its flat list at the first indexed read and keeps it. Groups changed after
 * that read do not show up through the index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Z_External/QuorvelFramework/Editor/Utils/GroupStorage.h"
#include "Z_External/QuorvelFramework/ObjectStorage.h"
#include "Z_External/QuorvelFramework/SerializableKeyValuePair.h"
#include "Z_External/QuorvelFramework/Utils/QuadTree.h"

namespace {

using Quorvel::Editor::Utils::GroupStorage;

TEST(GroupStorage, FlattensGroupsInOrder) {
    GroupStorage<int> storage;
    EXPECT_EQ(storage.Length(), 0);
    EXPECT_TRUE(storage.Objects().empty());
    EXPECT_EQ(GroupStorage<int>::Group{}.groupName, "New Group");

    // The lengths 2 + 1 + 0 + 1 + 2 add up to 6. The flat list includes both groups named "A", but
    // a lookup by name finds just one.
    storage.containers = {{"A", {1, 2}}, {"B", {3}}, {"Empty", {}}, {"A", {9}}, {"C2", {4, 5}}};
    EXPECT_EQ(storage.Length(), 6);
    EXPECT_EQ(storage.Objects(), (std::vector<int>{1, 2, 3, 9, 4, 5}));
    EXPECT_EQ(storage.GetGroup("B"), (std::vector<int>{3}));
    EXPECT_EQ(storage.GetGroup("A"), (std::vector<int>{1, 2}));  // the first of that name
    EXPECT_TRUE(storage.GetGroup("a").empty());                  // names are case-sensitive
    // The whole name must match, so "C2" is not found.
    EXPECT_TRUE(storage.GetGroup("C").empty());
    // The group's own list, not a copy.
    EXPECT_EQ(&storage.GetGroup("B"), &storage.containers[1].values);
}

TEST(ObjectStorage, FlatIndexIsCachedAtTheFirstRead) {
    ObjectStorage<std::string> storage;
    storage.containers = {{"first", {"a"}}, {"second", {"b", "c"}}};
    // Index 2 skips the single value of the first group and lands on the second value of the next.
    EXPECT_EQ(storage[2], "c");
    EXPECT_EQ(storage[0], "a");
    storage.containers[0].values.push_back("d");
    EXPECT_EQ(storage[1], "b");  // still the three values cached at the first read
    // Four values are stored by now, but the cache holds three, so index 3 is out of range.
    EXPECT_DEBUG_DEATH(EXPECT_EQ(storage[3], ""), "");
}

TEST(SmallRecords, KeyValuePairAndQuadTreeShell) {
    SerializableKeyValuePair<std::string, int> pair("gold", 3);
    EXPECT_EQ(pair.Key(), "gold");
    pair.SetValue(5);
    pair.SetKey("wood");
    EXPECT_EQ(pair.Value(), 5);
    EXPECT_EQ(pair.key, "wood");
    Quorvel::Utils::QuadTree<int> tree;
    EXPECT_EQ(tree.MaxDepth(), 5);
    EXPECT_TRUE(Quorvel::Utils::QuadTree<int>::Node{}.objects.empty());
}

}  // namespace
