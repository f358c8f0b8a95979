// The city's walking graph and its inhabitants: a crossroad where three territory cells meet, linked to
// the crossroads one edge away, as many minions as the thresholds ask, and minions that walk from
// crossroad to crossroad, pause, cheer for the hero and cower before opponents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Physics/BoxCollider.h"
#include "Game/City/IOpponentCharacter.h"
#include "Tests/Game/City/CityDisplayWorld.h"

namespace CityTesting {
namespace {

using State = MinionCityWalker::MinionState;

// A component as well as an IOpponentCharacter, so the walker can find it by searching a
// collider's object or its parents. Tests set dead themselves; setting it raises no event, so a
// death also needs OnCharacterDeath raised by hand.
class FakeOpponent : public Engine::Behaviour, public IOpponentCharacter {
public:
    bool dead = false;
    bool IsDead() const override { return dead; }
};

// Tests set the display and the minion template up before the first step, then add cells to the
// territory. They read crossroads and minions straight after AddCell, with no frame between, so
// the display has to rebuild both inside that call.
class CityMinionsTest : public CityDisplayWorld {
protected:
    // Boots the level with the city cells (1, 1) and (2, 1) in the territory, then adds the given ones.
    void Boot(const std::vector<Vector2Int>& extra) {
        MakeDisplayScene();
        // The cells come into being while the level boots, so At can only be used after this step.
        Step();
        for (const Vector2Int at : extra) city->Territory().AddCell(*At(at));
    }

    const std::vector<std::unique_ptr<CityDisplay::Pathway>>& Crossroads() const {
        return display->CurrentPathways();
    }

    // Compares links without regard to their order. A set also swallows duplicates, so a test that
    // cares about them must compare the vector's size too.
    static std::set<const CityDisplay::Pathway*> Links(const CityDisplay::Pathway& pathway) {
        return {pathway.connectedPathways.begin(), pathway.connectedPathways.end()};
    }

    // The size check is an EXPECT because gtest's ASSERT macros need a function returning void.
    // The result refers to the walker itself, so it outlives the local list.
    MinionCityWalker& OnlyMinion() {
        const auto minions = display->CurrentMinions();
        EXPECT_EQ(minions.size(), 1u);
        return *minions.front();
    }
};

// Level cells (1, 1), (2, 1) and (2, 2) meet at one corner; (3, 2) makes a second triangle with (2, 1)
// and (2, 2).
TEST_F(CityMinionsTest, CrossroadsStandWhereThreeTerritoryCellsMeet) {
    Boot({});
    EXPECT_TRUE(Crossroads().empty()) << "two cells side by side meet at no corner";
    EXPECT_TRUE(display->CurrentMinions().empty());

    city->Territory().AddCell(*At({2, 2}));
    ASSERT_EQ(Crossroads().size(), 1u);
    const CityDisplay::Pathway& first = *Crossroads()[0];
    EXPECT_TRUE(first.connectedPathways.empty());
    // A crossroad stands at the mean of its three cell positions; with the default height offset
    // nothing is added to it.
    const Engine::Vector3 centre = (At({1, 1})->transform().position() + At({2, 1})->transform().position() +
                                    At({2, 2})->transform().position()) /
                                   3.f;
    EXPECT_TRUE(first.instance->transform().position() == centre);
    EXPECT_EQ(first.instance->transform().parent(), &first.adjacentCells[0]->transform());

    // The new corner shares the cells (2, 1) and (2, 2) with the first one, so one edge joins
    // them. The link must appear on both sides, the older crossroad included.
    city->Territory().AddCell(*At({3, 2}));
    ASSERT_EQ(Crossroads().size(), 2u);
    EXPECT_EQ(Links(*Crossroads()[0]), (std::set<const CityDisplay::Pathway*>{Crossroads()[1].get()}));
    EXPECT_EQ(Links(*Crossroads()[1]), (std::set<const CityDisplay::Pathway*>{Crossroads()[0].get()}));
}

TEST_F(CityMinionsTest, TheGraphLinksEveryPairOfCrossroadsOneEdgeApartAndNoOther) {
    MakeDisplayScene();
    // Set before any crossroad is spawned, since the height goes into the position of each new
    // instance.
    display->crossroadYOffset = 0.25f;
    Step();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            if (!city->Territory().IsPossessed(At({x, y}))) city->Territory().AddCell(*At({x, y}));
    // Neighbouring rows of 6 cells meet at 10 corners, so 4 rows make 30. The bound keeps the loop
    // below from passing on a nearly empty graph.
    ASSERT_GT(Crossroads().size(), 20u);
    std::set<std::vector<int>> corners;
    for (const auto& p : Crossroads()) {
        std::vector<int> ids;
        for (const HexCell* cell : p->adjacentCells) ids.push_back(cell->GetInstanceID());
        // The same three cells may be listed in another order; sorted ids give them one key, so a
        // second crossroad on a corner makes insert report false.
        std::sort(ids.begin(), ids.end());
        EXPECT_TRUE(corners.insert(ids).second) << "one crossroad per corner";
        const Engine::Vector3 centre =
            (p->adjacentCells[0]->transform().position() + p->adjacentCells[1]->transform().position() +
             p->adjacentCells[2]->transform().position()) /
            3.f;
        EXPECT_NEAR(p->instance->transform().position().y, centre.y + 0.25f, 1e-5f);
        // The expected links come from testing every pair by brute force, p against itself
        // included, so the incrementally grown graph must agree with ArePathwaysConnected in each
        // case.
        std::set<const CityDisplay::Pathway*> expected;
        for (const auto& q : Crossroads())
            if (CityDisplay::ArePathwaysConnected(*p, *q)) expected.insert(q.get());
        EXPECT_EQ(Links(*p), expected);
        EXPECT_EQ(p->connectedPathways.size(), expected.size()) << "each link once";
        // Three cell edges leave a corner, and each leads to one other corner at most.
        EXPECT_LE(p->connectedPathways.size(), 3u);
    }
}

TEST_F(CityMinionsTest, TheThresholdsSetHowManyMinionsTheCityHas) {
    MakeDisplayScene();
    Step();
    // Growing cell by cell: the minion count follows the largest threshold reached and never drops.
    size_t lastMinions = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // The city's own cells are in the territory from the start and must not be added
            // twice.
            if (city->Territory().IsPossessed(At({x, y}))) continue;
            city->Territory().AddCell(*At({x, y}));
            const size_t crossroads = Crossroads().size();
            // With the scene's thresholds, 2 crossroads ask for no minion, 4 for one and 7 for
            // two.
            const size_t expected = crossroads >= 6 ? 2 : crossroads >= 3 ? 1 : 0;
            EXPECT_EQ(display->CurrentMinions().size(), std::max(expected, lastMinions)) << crossroads;
            lastMinions = display->CurrentMinions().size();
        }
    EXPECT_EQ(lastMinions, 2u);
    display->minionThresholds = {{6, 2}, {3, 1}};  // the order does not matter
    EXPECT_EQ(display->GetDesiredMinionNumber(), 2);
    // All 30 crossroads still stand, fewer than 100, so no threshold is reached. The method
    // returns the wish computed from the current thresholds, not the two minions already walking.
    display->minionThresholds = {{100, 5}};
    EXPECT_EQ(display->GetDesiredMinionNumber(), 0);
}

TEST_F(CityMinionsTest, ACrossroadTurnsHalfRoundWhenItsLoneCellLiesInTheRowBelow) {
    Boot({});
    // Row 2 of the grid holds (1, 1) and (2, 1); (2, 2) and (3, 2) lie in the row above, (2, 0) below.
    const struct {
        std::vector<Vector2Int> cells;
        float yaw;
    } cases[] = {{{{1, 1}, {2, 1}, {2, 2}}, 0.f},
                 {{{2, 2}, {3, 2}, {2, 1}}, 180.f},
                 {{{2, 1}, {1, 1}, {1, 0}}, 180.f}};
    // The first and third cases share the pair (1, 1) and (2, 1); only the side of the lone cell
    // differs, and that alone turns the yaw from 0 to 180.
    for (const auto& c : cases) {
        const std::array<HexCell*, 3> triplet = {At(c.cells[0]), At(c.cells[1]), At(c.cells[2])};
        const Engine::Vector3 angles = CityDisplay::GetPathwaySpawnRotation(triplet).eulerAngles();
        EXPECT_NEAR(angles.x, 90.f, 1e-3f);
        // Euler angles may come back as -180 or 180 for the same turn; adding 360 and taking the
        // remainder makes both 180.
        EXPECT_NEAR(std::fmod(angles.y + 360.f, 360.f), c.yaw, 1e-3f) << c.cells[2].x << "," << c.cells[2].y;
    }
}

TEST_F(CityMinionsTest, AMinionOnTwoCrossroadsWalksBackAndForth) {
    MakeDisplayScene();
    display->minionThresholds = {{1, 1}};
    // Set on the template before the minion is spawned, so the copy starts with it.
    minion->GetComponent<MinionCityWalker>()->pauseProbability = 0.f;
    Step();
    // This cell makes the first crossroad and with it the minion, which has nowhere to go yet. The
    // next cell adds the second crossroad, and the walker must pick up that later link.
    city->Territory().AddCell(*At({2, 2}));
    city->Territory().AddCell(*At({3, 2}));
    MinionCityWalker& walker = OnlyMinion();
    std::vector<const CityDisplay::Pathway*> visited;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        const auto* heading = walker.CurrentDestination();
        // Only changes are recorded, so 1200 frames shrink to a list such as A, B, A, B.
        if (visited.empty() || visited.back() != heading) visited.push_back(heading);
        EXPECT_NE(walker.CurrentState(), State::Idling);
        Step();
    }
    // With fewer than three entries the loop below would check nothing, so the test stops here if
    // the minion does not get about.
    ASSERT_GE(visited.size(), 4u) << "it reaches its crossroads";
    for (size_t i = 2; i < visited.size(); ++i) EXPECT_EQ(visited[i], visited[i - 2]);
    EXPECT_NE(visited[0], visited[1]);
}

TEST_F(CityMinionsTest, WithCertainPausesAMinionRestsAtEveryCrossroad) {
    MakeDisplayScene();
    display->minionThresholds = {{1, 1}};
    auto* prototype = minion->GetComponent<MinionCityWalker>();
    prototype->pauseProbability = 1.f;
    // Equal bounds take the chance out of the pause length.
    prototype->minPauseDuration = prototype->maxPauseDuration = 0.5f;
    Step();
    city->Territory().AddCell(*At({2, 2}));
    city->Territory().AddCell(*At({3, 2}));
    MinionCityWalker& walker = OnlyMinion();
    int arrivals = 0, pauses = 0;
    const CityDisplay::Pathway* heading = walker.CurrentDestination();
    State last = walker.CurrentState();
    for (int frame = 0; frame < 60 * 15; ++frame) {
        Step();
        if (walker.CurrentDestination() != heading) ++arrivals;
        // A pause lasts many frames, so only the step into Idling counts. An arrival shows as a
        // change of destination, and the two totals must match.
        if (walker.CurrentState() == State::Idling && last != State::Idling) ++pauses;
        heading = walker.CurrentDestination();
        last = walker.CurrentState();
    }
    EXPECT_GE(arrivals, 2);
    EXPECT_EQ(pauses, arrivals);
}

TEST_F(CityMinionsTest, AMinionOnALoneCrossroadStaysWhereItIs) {
    MakeDisplayScene();
    display->minionThresholds = {{1, 1}};
    Step();
    city->Territory().AddCell(*At({2, 2}));
    MinionCityWalker& walker = OnlyMinion();
    const Engine::Vector3 start = walker.transform().position();
    StepSeconds(3.f);
    EXPECT_TRUE(walker.transform().position() == start);
    // Without links there is no next crossroad, so the destination stays the one it was spawned
    // on.
    EXPECT_EQ(walker.CurrentDestination(), Crossroads()[0].get());
}

TEST_F(CityMinionsTest, TheHeroIsCheeredAndOpponentsAreFeared) {
    MakeDisplayScene();
    display->minionThresholds = {{1, 1}};
    // Without pauses, a walker that is neither cheering nor scared is Roaming, which the checks
    // below rely on.
    minion->GetComponent<MinionCityWalker>()->pauseProbability = 0.f;
    Step();
    city->Territory().AddCell(*At({2, 2}));
    city->Territory().AddCell(*At({3, 2}));
    MinionCityWalker& walker = OnlyMinion();
    auto& heroBody = hero->gameObject().AddComponent<Engine::BoxCollider>();
    GameObject& opponentObject = Make("Opponent");
    auto& opponent = opponentObject.AddComponent<FakeOpponent>();
    // The collider sits on a child while FakeOpponent is on the parent; the dead opponent has both
    // on one object.
    auto& opponentBody = Make("Body", &opponentObject.transform()).AddComponent<Engine::BoxCollider>();
    auto& deadObject = Make("Dead");
    deadObject.AddComponent<FakeOpponent>().dead = true;
    auto& deadBody = deadObject.AddComponent<Engine::BoxCollider>();

    // The trigger callbacks are called directly, so the result does not depend on physics or on
    // where the bodies stand.
    walker.OnTriggerEnter(heroBody);
    EXPECT_EQ(walker.CurrentState(), State::Cheering);
    const Engine::Vector3 cheeringAt = walker.transform().position();
    Step(10);
    EXPECT_TRUE(walker.transform().position() == cheeringAt) << "a cheering minion stands still";
    walker.OnTriggerExit(heroBody);
    EXPECT_EQ(walker.CurrentState(), State::Roaming);

    walker.OnTriggerEnter(deadBody);
    EXPECT_EQ(walker.CurrentState(), State::Roaming) << "the dead scare no one";
    walker.OnTriggerEnter(opponentBody);  // found on the collider's parent
    EXPECT_EQ(walker.CurrentState(), State::Scared);
    walker.OnTriggerEnter(heroBody);
    EXPECT_EQ(walker.CurrentState(), State::Scared) << "no cheering while scared";
    // Takes the hero out again, so the opponent alone decides the states that follow.
    walker.OnTriggerExit(heroBody);

    opponent.dead = true;
    IOpponentCharacter::OnCharacterDeath.Raise(opponent);
    EXPECT_EQ(walker.CurrentState(), State::Roaming);
    opponent.dead = false;
    walker.OnTriggerEnter(opponentBody);
    EXPECT_EQ(walker.CurrentState(), State::Roaming) << "still recorded until its collider has left";
    walker.OnTriggerExit(opponentBody);
    EXPECT_EQ(walker.CurrentState(), State::Roaming) << "leaving looks at the collider's own object only";
    // The leaving collider's own object has no opponent component, so nothing was removed and the
    // record outlasts the exit.
    EXPECT_TRUE(walker.HasOpponent());
}

TEST_F(CityMinionsTest, MinionsWalkTheNavigationMeshToTheirCrossroadsAndLeaveItWhenHidden) {
    Make("NavMesh").AddComponent<Engine::NavMeshSurface>();
    // The agent belongs to the template before any minion is copied from it.
    minion->AddComponent<Engine::NavMeshAgent>().radius = 0.2f;
    // Without the border ring, At maps level coordinates to the grid unchanged.
    MakeDisplayScene(false);
    display->minionThresholds = {{1, 1}};
    minion->GetComponent<MinionCityWalker>()->pauseProbability = 0.f;
    Step();
    city->Territory().AddCell(*At({2, 2}));
    city->Territory().AddCell(*At({3, 2}));
    MinionCityWalker& walker = OnlyMinion();
    auto* agent = walker.GetComponent<Engine::NavMeshAgent>();
    // Gives the freshly spawned agent a frame to join the mesh; the rest of the test means nothing
    // if it has not.
    Step();
    ASSERT_TRUE(agent->isOnNavMesh());
    int arrivals = 0;
    const CityDisplay::Pathway* heading = walker.CurrentDestination();
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Step();
        if (walker.CurrentDestination() != heading) ++arrivals;
        heading = walker.CurrentDestination();
    }
    EXPECT_GE(arrivals, 2) << "the agent brings it to each crossroad in turn";

    display->HideCityDisplay();
    EXPECT_FALSE(agent->isOnNavMesh()) << "a hidden minion leaves the crowd";
    const Engine::Vector3 hiddenAt = walker.transform().position();
    StepSeconds(1.f);
    EXPECT_TRUE(walker.transform().position() == hiddenAt);
    display->ShowCityDisplay();
    // Rejoining the mesh is not immediate, so two frames pass before the check.
    Step(2);
    EXPECT_TRUE(agent->isOnNavMesh());
}

}  // namespace
}  // namespace CityTesting
