// Regions: their collider objects, the tracker's ray and its enter and exit events, the region centre,
// editing helpers and the debug label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Layers.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Random.h"
#include "Engine/Math/MathIo.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Rendering/TextMesh.h"
#include "Game/World/LevelRegion.h"
#include "Game/World/RegionCollider.h"
#include "Game/World/RegionDebug.h"
#include "Game/World/RegionSettings.h"
#include "Game/World/RegionTracker.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::Vector3;
using Events = std::vector<std::string>;

// The number is the test's choice. SetUp binds it to the name "Query_Region", and generated
// colliders are expected to end up on it.
constexpr int kRegionLayer = 14;

// A square in the ground plane, corners clockwise seen from above.
RegionData::Quad Square(float x0, float z0, float x1, float z1) {
    // The corner order decides which side the face shows. For (0, 0, 10, 10) it runs (0, 0), (0,
    // 10), (10, 10), (10, 0) in x and z, which faces up; exchanging b and d turns it over.
    return {{x0, 0.f, z0}, {x0, 0.f, z1}, {x1, 0.f, z1}, {x1, 0.f, z0}};
}

RegionData Region(const std::string& name, int priority, std::vector<RegionData::Quad> quads) {
    RegionData region;
    region.regionName = name;
    region.priority = priority;
    region.quads = std::move(quads);
    return region;
}

// Exit and enter listeners write into the same list, so one comparison covers both which events
// came and their order.
class RegionTest : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        // Follows the base SetUp, so the name is given to the engine state the test will run with.
        Engine::Layers::SetName(kRegionLayer, "Query_Region");
    }

    LevelRegion& MakeLevel(std::vector<RegionData> regions) {
        LevelRegion& level = Make("Regions").AddComponent<LevelRegion>();
        // Filled in after the component is added but before the first Step, which is when the
        // colliders are built from it.
        level.regionsData = std::move(regions);
        return level;
    }
    // The default check value is the one that looks for a region each frame; OnMoved has to be
    // asked for. The position is set before any step, so the first check already happens at the
    // given place.
    RegionTracker& MakeTracker(Vector3 at, RegionTracker::RegionCheckType check = {}) {
        RegionTracker& tracker = Make("Hero").AddComponent<RegionTracker>();
        tracker.regionCheckType = check;
        tracker.transform().SetPosition(at);
        tracker.OnRegionExit.Add([this](const RegionData& r) { events.push_back("exit " + r.RegionName()); });
        tracker.OnRegionEnter.Add(
            [this](const RegionData& r) { events.push_back("enter " + r.RegionName()); });
        return tracker;
    }
    // Turns a missing region into "none", so a failed comparison prints a name and a null pointer
    // is not dereferenced.
    static std::string NameOf(const RegionData* region) { return region ? region->RegionName() : "none"; }

    Events events;
};

TEST_F(RegionTest, EachRegionWithQuadsBecomesAStaticColliderRaisedByItsPriority) {
    LevelRegion& level = MakeLevel({Region("Meadow", 5, {Square(0, 0, 10, 10)}), Region("Empty", 2, {}),
                                    Region("Shore", 0, {Square(20, 0, 30, 10), Square(30, 0, 40, 10)})});
    // The offset would show in the children's positions if they followed their parent. They are
    // expected at x = 0 and at a height given by priority alone: 5 gives 0.5, and 0 gives 0.
    level.transform().SetPosition({3.f, 1.f, 0.f});
    Step();

    ASSERT_EQ(level.transform().childCount(), 2) << "a region without quads gets no collider";
    struct Expected {
        std::string name;
        float height;
        int triangles;
    };
    // Each quad makes two triangles, so Shore with its two quads has 4.
    const std::vector<Expected> expected = {{"Generated_Region_Meadow", 0.5f, 2},
                                            {"Generated_Region_Shore", 0.f, 4}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].name);
        Engine::GameObject& object = level.transform().GetChild(i)->gameObject();
        EXPECT_EQ(object.name(), expected[i].name);
        EXPECT_EQ(object.transform().position(), (Vector3{0.f, expected[i].height, 0.f}))
            << "kept in world space";
        EXPECT_TRUE(object.isStatic());
        EXPECT_EQ(object.layer(), kRegionLayer);
        const auto* collider = object.GetComponent<RegionCollider>();
        ASSERT_NE(collider, nullptr);
        ASSERT_NE(collider->RegionData(), nullptr);
        const auto* mesh = object.GetComponent<Engine::MeshCollider>();
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->sharedMesh.get(), nullptr);
        // triangles() lists vertex indices, three to a triangle: 6 for Meadow and 12 for Shore.
        EXPECT_EQ(mesh->sharedMesh->triangles().size(), static_cast<size_t>(expected[i].triangles * 3));
    }
    EXPECT_EQ(level.AllQuads().size(), 3u);
    EXPECT_EQ(LevelRegion::Instance(), &level);
}

TEST_F(RegionTest, WhereRegionsOverlapTheHigherPriorityWinsWhateverTheAuthoredOrder) {
    // Both authored orders are tried, so a result that depended on which collider was created
    // first would fail in one of them.
    for (bool highFirst : {false, true}) {
        SCOPED_TRACE(highFirst);
        // Clears away the level and tracker of the previous pass, which would otherwise be hit as
        // well. The layer is named again for the fresh state.
        Engine::Application::Reset();
        Engine::Layers::SetName(kRegionLayer, "Query_Region");
        RegionData low = Region("Low", 0, {Square(0, 0, 10, 10)});
        RegionData high = Region("High", 5, {Square(5, 0, 15, 10)});
        MakeLevel(highFirst ? std::vector<RegionData>{high, low} : std::vector<RegionData>{low, high});
        // x = 7 lies in the strip from 5 to 10 that both squares cover. The later positions, 2 and
        // 12, lie in only one of them.
        RegionTracker& tracker = MakeTracker({7.f, 0.f, 5.f});
        Step();
        EXPECT_EQ(NameOf(tracker.CurrentRegion()), "High");
        tracker.transform().SetPosition({2.f, 0.f, 5.f});
        // Asks anew at the moved position without a step, whereas CurrentRegion above gives what
        // the last step found.
        EXPECT_EQ(NameOf(tracker.RetrieveCurrentRegion()), "Low");
        tracker.transform().SetPosition({12.f, 0.f, 5.f});
        EXPECT_EQ(NameOf(tracker.RetrieveCurrentRegion()), "High");
    }
}

TEST_F(RegionTest, TheTrackerRaisesExitBeforeEnterAndOnlyOnChange) {
    MakeLevel({Region("A", 0, {Square(0, 0, 10, 10)}), Region("B", 1, {Square(10, 0, 20, 10)})});
    RegionTracker& tracker = MakeTracker({5.f, 0.f, 5.f});
    struct Walk {
        Vector3 to;
        Events expected;
    };
    // Each entry starts from the region the previous one ended in, so the order matters: {40, 0,
    // 5} expects nothing only because the tracker had already left B. At a height of -150 the ray
    // starts at -50, below the regions near height 0.
    const std::vector<Walk> walk = {
        {{5.f, 0.f, 5.f}, {"enter A"}},   {{6.f, 0.f, 5.f}, {}},  {{15.f, 0.f, 5.f}, {"exit A", "enter B"}},
        {{15.f, 3.f, 5.f}, {}},  // higher up, still above B
        {{30.f, 0.f, 5.f}, {"exit B"}},   {{40.f, 0.f, 5.f}, {}}, {{2.f, 0.f, 2.f}, {"enter A"}},
        {{2.f, -150.f, 2.f}, {"exit A"}},  // the ray starting 100 above no longer reaches down to it
    };
    for (size_t i = 0; i < walk.size(); ++i) {
        SCOPED_TRACE(i);
        // Cleared for each leg, so the expected lists hold only what that one move raised.
        events.clear();
        tracker.transform().SetPosition(walk[i].to);
        Step();
        EXPECT_EQ(events, walk[i].expected);
    }
    EXPECT_EQ(tracker.CurrentRegion(), nullptr);
}

TEST_F(RegionTest, OnlyFacesSeenFromAboveCount) {
    RegionData::Quad facingDown = Square(0, 0, 10, 10);
    // Reverses the winding while the square keeps its place and size. The tracker's ray comes from
    // above and meets only the back of the face, which does not count as a hit.
    std::swap(facingDown.b, facingDown.d);
    MakeLevel({Region("Upside down", 0, {facingDown})});
    RegionTracker& tracker = MakeTracker({5.f, 0.f, 5.f});
    Step();
    EXPECT_EQ(tracker.CurrentRegion(), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(RegionTest, AMovedCheckRefreshesOnItsFirstFrameAndThenOnlyWhenTheTrackerMoves) {
    // Starts without regions, so the test can decide in which frame one appears.
    LevelRegion& level = MakeLevel({});
    RegionTracker& still = MakeTracker({5.f, 0.f, 5.f}, RegionTracker::RegionCheckType::OnMoved);
    // Uses up the check that an OnMoved tracker makes on its first frame. Without this step the
    // region created below would be found by that check, although the tracker had not moved.
    Step();
    EXPECT_EQ(still.CurrentRegion(), nullptr) << "first frame checked: nothing there yet";

    // A region appears under the standing tracker: it is not looked for again until it moves.
    RegionData appearing = Region("Camp", 0, {Square(0, 0, 10, 10)});
    level.CreateRegionCollider(appearing);
    Step(3);
    EXPECT_TRUE(events.empty());
    for (int i = 1; i <= 5; ++i) {
        // Offsets are measured from the starting point, so the total drift reaches only 5e-6,
        // below the 1e-5 limit even when the small moves are added up.
        still.transform().SetPosition({5.f + 1e-6f * static_cast<float>(i), 0.f, 5.f});
        Step();
    }
    EXPECT_TRUE(events.empty()) << "drifting by less than 1e-5 is standing still";
    // A move of about 0.1 is well over the limit, so the region that has been there for several
    // frames is now noticed.
    still.transform().SetPosition({5.1f, 0.f, 5.f});
    Step();
    EXPECT_EQ(events, (Events{"enter Camp"}));

    // Checked each frame, the same region is found without moving.
    events.clear();
    // The first tracker is still in the scene and writes to the same events. It stays quiet
    // because it does not move, so the entry below comes from this one.
    RegionTracker& eachFrame = MakeTracker({50.f, 0.f, 5.f});
    // Lets the first frame pass with no region at x = 50, so that finding Ford later cannot be
    // credited to a first-frame check.
    Step();
    level.CreateRegionCollider(Region("Ford", 0, {Square(45, 0, 55, 10)}));
    Step();
    EXPECT_EQ(events, (Events{"enter Ford"}));
    EXPECT_EQ(NameOf(eachFrame.CurrentRegion()), "Ford");
}

TEST_F(RegionTest, AColliderTakesOnlyItsFirstRegion) {
    RegionCollider& collider = Make("Collider").AddComponent<RegionCollider>();
    // A null region is ignored: no data is stored and no mesh collider is added, and the component
    // can still take a region afterwards.
    collider.RegisterRegionData(nullptr);
    EXPECT_EQ(collider.RegionData(), nullptr);
    EXPECT_EQ(collider.GetComponent<Engine::MeshCollider>(), nullptr);
    const RegionData first = Region("First", 0, {Square(0, 0, 1, 1)});
    const RegionData second = Region("Second", 0, {Square(0, 0, 1, 1)});
    collider.RegisterRegionData(&first);
    collider.RegisterRegionData(&second);
    EXPECT_EQ(NameOf(collider.RegionData()), "First");
    // The mesh collider is added by the first registration that is accepted. A count of one shows
    // that the refused second one did not add another.
    EXPECT_EQ(collider.gameObject().GetComponents<Engine::MeshCollider>().size(), 1u);
}

// A quad's weight is its area divided by 500, rounded up, so 200 units weigh 1 just as 500 would.
// The centre is the weighted mean of the quads' own centres.
TEST_F(RegionTest, TheCentreWeighsEachQuadByItsAreaInWhole500UnitSteps) {
    struct Case {
        std::string name;
        std::vector<RegionData::Quad> quads;
        bool hasCentre;
        Vector3 centre;
        int warnings;
    };
    // All corners lie on one line, so the area and with it the weight are 0. The mean of the
    // corners is (0 + 4 + 8 + 2) / 4 = 3.5 in x.
    RegionData::Quad flat = {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {2, 0, 0}};
    // In "two weights" the centres are (5, 50) and (125, 5) in x and z: (2 * 5 + 125) / 3 = 45 and
    // (2 * 50 + 5) / 3 = 35. When the weights add up to 0 the plain centre is returned with a
    // warning, which avoids a division by zero; without quads there is no centre and no warning.
    const std::vector<Case> cases = {
        {"one quad", {Square(0, 0, 10, 20)}, true, {5.f, 0.f, 10.f}, 0},
        // 1000 units weigh 2, 100 units weigh 1 (rounded up).
        {"two weights", {Square(0, 0, 10, 100), Square(120, 0, 130, 10)}, true, {45.f, 0.f, 35.f}, 0},
        {"a flat quad weighs nothing", {Square(0, 0, 10, 10), flat}, true, {5.f, 0.f, 5.f}, 0},
        {"no area at all", {flat}, true, {3.5f, 0.f, 0.f}, 1},
        {"no quads", {}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the log so that the warning count belongs to this case alone.
        console().Clear();
        const auto centre = Region("R", 0, c.quads).GetCenter();
        ASSERT_EQ(centre.has_value(), c.hasCentre);
        if (centre) EXPECT_EQ(*centre, c.centre) << *centre;
        EXPECT_EQ(console().Count(Engine::LogType::Warning), c.warnings);
    }
}

TEST_F(RegionTest, EditingHelpersLeaveTheGameUntouched) {
    SetSeed(99);
    // The first value after the seed, kept as a reference. After reseeding, the colour calls come
    // in between, and the next value must still be this one.
    const float first = Engine::Random::value();
    SetSeed(99);
    // The colour depends on the index, not on the moment of the call: 3 gives the same colour
    // twice and 4 another. The second argument becomes the alpha.
    const Engine::Color colour = LevelRegion::GetColor(3, 1.f);
    EXPECT_EQ(LevelRegion::GetColor(3, 1.f), colour);
    EXPECT_NE(LevelRegion::GetColor(4, 1.f), colour);
    EXPECT_FLOAT_EQ(LevelRegion::GetColor(3, 0.25f).a, 0.25f);
    EXPECT_EQ(Engine::Random::value(), first) << "the game's random sequence goes on as if nothing was drawn";

    const std::vector<RegionData> all = {Region("A", 0, {Square(0, 0, 10, 10)}),
                                         Region("B", 0, {Square(10, 0, 20, 10)})};
    Vector3 point{10.2f, 0.f, 0.1f};
    // The region passed as third argument is left out of the search, so a region does not snap to
    // itself. The point is about 0.22 from (10, 0, 0), within the radius of 0.5, and is changed in
    // place.
    LevelRegion::MergePointWithOther(point, 0.5f, &all[1], all);
    EXPECT_EQ(point, (Vector3{10.f, 0.f, 0.f})) << "snapped to A's corner";
    // Put back to its starting value, because the previous call has already moved it onto the
    // corner.
    point = {10.2f, 0.f, 0.1f};
    LevelRegion::MergePointWithOther(point, 0.5f, &all[0], all);
    EXPECT_EQ(point, (Vector3{10.f, 0.f, 0.f})) << "snapped to B's first corner";
    point = {15.f, 0.f, 5.f};
    // Null leaves no region out. The nearest corners are about 7.07 away, far beyond 0.5, so the
    // point stays.
    LevelRegion::MergePointWithOther(point, 0.5f, nullptr, all);
    EXPECT_EQ(point, (Vector3{15.f, 0.f, 5.f})) << "no corner near: unchanged";
}

TEST_F(RegionTest, TheDebugLabelNamesTheCurrentRegion) {
    MakeLevel({Region("Forest", 0, {Square(0, 0, 10, 10)})});
    RegionTracker& tracker = MakeTracker({50.f, 0.f, 5.f});
    RegionDebug& debug = Make("Label").AddComponent<RegionDebug>();
    auto& text = debug.gameObject().AddComponent<Engine::TextMesh>();
    // Both references are set before the first step, so the label has its text and its tracker by
    // the time it updates.
    debug.textMesh = &text;
    debug.regionTracker = &tracker;
    Step();
    // Outside every region the label shows the word "Null", so it is never left blank.
    EXPECT_EQ(text.text, "Null");
    tracker.transform().SetPosition({5.f, 0.f, 5.f});
    // Two steps make the result independent of update order: if the label runs before the tracker
    // in a frame, it shows the new region one frame later.
    Step(2);
    EXPECT_EQ(text.text, "Forest");
}

}  // namespace
