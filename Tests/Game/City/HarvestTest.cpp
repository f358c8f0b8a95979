// Harvestables step through their states as they are hit and drop pickups; the harvester hits every valid
// harvestable in its reach at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Resources/Resources.h"
#include "Tests/Game/City/ResourceFlowWorld.h"

namespace FlowTesting {
namespace {

// Drives harvestable nodes by direct hits or through the hero's harvester, and checks their
// states, drops, events, sounds and respawn. MakeNode builds a node from pairs of health points
// and bonus; a step then starts it, and the hits that follow walk it through those states to the
// empty one. Tests of the harvester call its trigger methods with the nodes' colliders, so the
// order in which nodes enter and leave its reach is fixed by the test. Events of every node made
// go into one journal, which does not record which node raised them.
class HarvestTest : public ResourceFlowWorld {
protected:
    // Out of the hero's reach unless placed: the tests feed the reach by hand.
    Harvestable& MakeNode(Kind kind, std::vector<std::pair<int, int>> states, Vector3 at = {50.f, 0.f, 0.f}) {
        GameObject& object = Make("Node " + Resource::TypeName(kind));
        object.transform().SetPosition(at);
        auto& node = object.AddComponent<Harvestable>();
        node.resourceType = kind;
        for (auto [hp, bonus] : states) {
            // The number is the count of states added so far, so the first model is "Model0" and
            // its instance "Model0(Clone)".
            GameObject& model =
                GameObject::CreateTemplate("Model" + std::to_string(node.harverstableStates.size()));
            node.harverstableStates.push_back({&model, hp, bonus});
        }
        node.prefabEmptyState = &GameObject::CreateTemplate("Stump");
        // The collider is what the tests pass to the harvester's enter and exit methods to stand
        // for this node.
        object.AddComponent<Engine::BoxCollider>();
        node.OnHit.Add([this](Harvestable&) { journal.push_back("hit"); });
        node.OnDestroyed.Add([this](Harvestable&) { journal.push_back("destroyed"); });
        node.OnRespawn.Add([this](Harvestable&) { journal.push_back("respawn"); });
        return node;
    }

    std::vector<std::string> journal;
};

TEST_F(HarvestTest, HitsWalkTheStatesDroppingPickupsAndBonusesUntilTheNodeIsEmpty) {
    Pools();
    Harvestable& tree = MakeNode(Kind::AppleWood, {{3, 4}, {2, 6}});
    // Without respawn the node stays empty, so the sixth hit meets an empty node for certain.
    tree.shouldRespawn = false;
    Step();
    ASSERT_EQ(tree.CurrentInstance()->name(), "Model0(Clone)");

    // Pickups dropped by each hit: 1, 1, 1 + 4, then 1, 1 + 6.
    std::vector<int> dropped;
    for (int hit = 0; hit < 6; ++hit) {
        // Earlier pickups stay active because no time passes between the hits, so each hit's share
        // is the difference in the count. The third hit takes the last of 3 points and adds the
        // bonus: 1 + 4 = 5.
        const int before = ActivePickups(Kind::AppleWood);
        tree.Hit(1, nullptr);
        dropped.push_back(ActivePickups(Kind::AppleWood) - before);
        if (hit == 2) EXPECT_EQ(tree.CurrentInstance()->name(), "Model1(Clone)");
    }
    EXPECT_EQ(dropped, (std::vector<int>{1, 1, 5, 1, 7, 0}));
    EXPECT_TRUE(tree.IsEmpty());
    // The fifth hit empties the node, and "destroyed" is raised before that hit's own "hit", so a
    // listener to OnHit already sees the node as empty.
    EXPECT_EQ(tree.CurrentInstance()->name(), "Stump(Clone)");
    // The sixth hit on the empty node raises nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"hit", "hit", "hit", "hit", "destroyed", "hit"}));
}

TEST_F(HarvestTest, AnEmptiedNodeRespawnsOnlyAfterItsWaitAndOnceTheHeroIsFarEnough) {
    Pools();
    MakeHero({}, {9.f, 0.f, 0.f});
    Harvestable& rock = MakeNode(Kind::Stone, {{1, 0}}, {});
    Step();
    rock.Hit(1, nullptr);
    ASSERT_TRUE(rock.IsEmpty());
    // The wait of five seconds is long over, so from here only the hero's distance holds the
    // respawn back. It blocks at 9 units and no longer does at 10, and a single step after the
    // move is enough.
    StepSeconds(30.f);
    EXPECT_TRUE(rock.IsEmpty()) << "the hero stands 9 units away";
    hero->transform().SetPosition({10.f, 0.f, 0.f});
    Step();
    EXPECT_FALSE(rock.IsEmpty());
    EXPECT_EQ(rock.CurrentHealthPoints(), 1);
    EXPECT_EQ(journal.back(), "respawn");

    // Without the hero near, the respawn waits its five seconds and no more.
    rock.Hit(1, nullptr);
    // The hero still stands at 10 units, far enough away, so only the wait counts: the node is
    // empty after 4.9 s and back after 5.1 s.
    StepSeconds(4.9f);
    EXPECT_TRUE(rock.IsEmpty());
    StepSeconds(0.2f);
    EXPECT_FALSE(rock.IsEmpty());
}

TEST_F(HarvestTest, ANodeWithoutStatesIsEmptyOnceAndNeverRespawns) {
    Pools();
    Harvestable& bare = MakeNode(Kind::Stone, {});
    Step();
    // Twenty seconds is four times the wait that brings an ordinary node back, and shouldRespawn
    // has not been switched off here.
    StepSeconds(20.f);
    EXPECT_TRUE(bare.IsEmpty());
    EXPECT_EQ(journal, (std::vector<std::string>{"destroyed"}));
}

TEST_F(HarvestTest, ImposedStatesAndOpponentBuildings) {
    Pools();
    Harvestable& ruin = MakeNode(Kind::Stone, {{2, 0}});
    ruin.shouldRespawn = false;
    // The state is imposed before the first step starts the node. "destroyed" appears once in the
    // journal, so the start does not raise it a second time.
    ruin.SetState(Harvestable::State::Destroyed);
    Step();
    EXPECT_TRUE(ruin.IsEmpty()) << "the start keeps the imposed state";
    EXPECT_EQ(journal, (std::vector<std::string>{"destroyed"}));

    Harvestable& building = MakeNode(Kind::Stone, {{1, 2}});
    building.type = Harvestable::HarvestableType::OpponentBuilding;
    Step();
    EXPECT_EQ(building.ResourceType(), Resource::InvalidResource);
    building.Hit(1, nullptr);
    // One pickup for the hit and 2 as bonus make 3. The ruin is stone as well, so the count also
    // shows that imposing its state dropped nothing.
    EXPECT_EQ(ActivePickups(Kind::Stone), 3) << "its drops follow its authored kind";
}

TEST_F(HarvestTest, OneHarvestHitTakesAPointFromEveryValidNodeInReach) {
    Pools();
    MakeHero({});
    // The kind is given twice but kept once, so adding a kind again is harmless.
    harvester->AddHarvestableResources({Kind::AppleWood, Kind::AppleWood});
    EXPECT_EQ(harvester->HarvestableResources().size(), 1u);
    Harvestable& oak = MakeNode(Kind::AppleWood, {{1, 0}});
    Harvestable& elm = MakeNode(Kind::AppleWood, {{3, 0}});
    Harvestable& rock = MakeNode(Kind::Stone, {{3, 0}});
    Step();
    int started = 0, finished = 0;
    harvester->OnStartDetectHarvestable.Add([&] { ++started; });
    harvester->OnFinishDetectHarvestable.Add([&] { ++finished; });
    // The rock enters first and does not start the detection, since stone is not among the
    // harvester's kinds. The oak starts it, and the elm, arriving while the oak is in reach, does
    // not start it again.
    for (Harvestable* node : {&rock, &oak, &elm})
        harvester->OnTriggerEnter(*node->GetComponent<Engine::BoxCollider>());
    EXPECT_EQ(started, 1) << "the oak was the first that can be harvested";
    EXPECT_TRUE(harvester->ReachingHarvestables());
    EXPECT_TRUE(harvester->ReachingInvalidHarvestable());
    EXPECT_EQ(harvester->GetInvalidHarvestables(), (std::vector<Harvestable*>{&rock}));

    // One call costs oak and elm a point each: the oak goes from 1 to 0, the elm from 3 to 2. The
    // harvest therefore has to cope with a node leaving the reach while it is still working
    // through it.
    harvester->Harvest();
    EXPECT_TRUE(oak.IsEmpty());
    EXPECT_EQ(elm.CurrentHealthPoints(), 2);
    EXPECT_EQ(rock.CurrentHealthPoints(), 3);
    // The emptied oak left the reach at once; its later exit only warns.
    EXPECT_EQ(harvester->Harvestables(), (std::vector<Harvestable*>{&rock, &elm}));
    harvester->OnTriggerExit(*oak.GetComponent<Engine::BoxCollider>());
    EXPECT_TRUE(console().Contains(Engine::LogType::Warning,
                                   "Harvestable Node AppleWood not detected on trigger enter"));

    harvester->OnTriggerExit(*rock.GetComponent<Engine::BoxCollider>());
    harvester->OnTriggerExit(*elm.GetComponent<Engine::BoxCollider>());
    // The oak's departure did not end the detection, because the elm was still there to harvest;
    // the end is reported once.
    EXPECT_EQ(finished, 1);

    // A disabled node is not valid, but still counts as something in reach that cannot be harvested.
    elm.SetEnabled(false);
    harvester->OnTriggerEnter(*elm.GetComponent<Engine::BoxCollider>());
    EXPECT_FALSE(harvester->ReachingHarvestables());
    EXPECT_TRUE(harvester->ReachingInvalidHarvestable());
    EXPECT_EQ(harvester->GetHarvestableResource(), Resource::InvalidResource);
}

TEST_F(HarvestTest, TheDominantKindIsTheMostCommonOneAndTiesGoToTheFirstMet) {
    struct Case {
        std::vector<Kind> arrivals;
        Kind expected;
    };
    // The second and third cases hold the same kinds in opposite order, so only the order of
    // arrival can decide them. In the last one two pines outweigh the stone that came first.
    const std::vector<Case> cases = {{{Kind::PineWood, Kind::Stone, Kind::PineWood}, Kind::PineWood},
                                     {{Kind::PineWood, Kind::Stone}, Kind::PineWood},
                                     {{Kind::Stone, Kind::PineWood}, Kind::Stone},
                                     {{Kind::Stone, Kind::PineWood, Kind::PineWood}, Kind::PineWood}};
    Pools();
    MakeHero({});
    harvester->AddHarvestableResources({Kind::PineWood, Kind::Stone});
    for (const Case& c : cases) {
        std::vector<Harvestable*> nodes;
        for (Kind kind : c.arrivals) nodes.push_back(&MakeNode(kind, {{5, 0}}));
        Step();
        for (Harvestable* node : nodes) harvester->OnTriggerEnter(*node->GetComponent<Engine::BoxCollider>());
        EXPECT_EQ(harvester->GetHarvestableResource(), c.expected);
        // The harvester is shared by all cases, so each must empty its reach, or its nodes would
        // count towards the next result.
        for (Harvestable* node : nodes) harvester->OnTriggerExit(*node->GetComponent<Engine::BoxCollider>());
    }
}

TEST_F(HarvestTest, TheHarvestSoundFollowsTheNodesKindAndAnEmptyNodeIsSilent) {
    MakeAudio({"Harvest_Wood", "Harvest_Stone"});
    Pools();
    const std::vector<std::pair<Kind, std::string>> cases = {{Kind::AppleWood, "Harvest_Wood"},
                                                             {Kind::PineWood, "Harvest_Wood"},
                                                             {Kind::Stone, "Harvest_Stone"},
                                                             {Kind::Coin, ""}};
    for (const auto& [kind, sound] : cases) {
        Harvestable& node = MakeNode(kind, {{1, 0}});
        node.shouldRespawn = false;
        Step();
        // The list of played sounds keeps growing over the cases, so only the clips added after
        // this point belong to the current node.
        const size_t before = Played().size();
        node.Hit(1, nullptr);
        node.Hit(1, nullptr);  // empty by now: no sound
        const std::vector<std::string> clips = PlayedClips();
        EXPECT_EQ(std::vector<std::string>(clips.begin() + static_cast<long>(before), clips.end()),
                  sound.empty() ? std::vector<std::string>{} : std::vector<std::string>{sound})
            << Resource::TypeName(kind);
    }
}

TEST_F(HarvestTest, TheAnimatorScalesTheModelBackInOnRespawnAndNeedsAHarvestableAbove) {
    Pools();
    Harvestable& rock = MakeNode(Kind::Stone, {{1, 0}});
    rock.respawnTime = 0.5f;
    auto& curves = Engine::Resources::CreateInstance<Anim::CurveAnim>();
    curves.duration = 0.5f;
    curves.curves = {
        {static_cast<Anim::CurveAnim::VectorTarget>(7), Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f)}};
    GameObject& model = Make("Model", &rock.transform());
    // The model is inactive while the animator receives its curves, so the animator does not
    // become active without them.
    model.SetActive(false);
    model.AddComponent<HarvestableAnimator>().respawnCurves = &curves;
    model.SetActive(true);
    Step();
    rock.Hit(1, nullptr);
    // The respawn comes after 0.5 s, so the growth is about 0.05 s old, a tenth of its 0.5 s, and
    // the scale is still small. The 0.6 s that follow take it past the end.
    StepSeconds(0.55f);
    ASSERT_FALSE(rock.IsEmpty());
    EXPECT_LT(model.transform().localScale().x, 0.5f) << "growing back in";
    StepSeconds(0.6f);
    EXPECT_NEAR(model.transform().localScale().x, 1.f, 1e-4f);

    // This object has no parent, and the error is there without a step, so the search happens as
    // soon as the component is added.
    Make("Loose").AddComponent<HarvestableAnimator>();
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "No Harvestable found in parent !"));
}

TEST_F(HarvestTest, TheHarvestingClipsHitReachesTheHarvesterBelowTheAnimatedModel) {
    Pools();
    MakeHero({});
    harvester->AddHarvestableResource(Kind::AppleWood);
    auto& listener = hero->gameObject().AddComponent<HarvesterAnimatorListener>();
    Harvestable& tree = MakeNode(Kind::AppleWood, {{2, 0}});
    Step();
    harvester->OnTriggerEnter(*tree.GetComponent<Engine::BoxCollider>());
    // The listener sits on the hero's object and passes the clip's call on to the harvester, which
    // takes one of the tree's 2 points.
    listener.HarvestHit();
    EXPECT_EQ(tree.CurrentHealthPoints(), 1);
    // The missing haptics manager is logged, but the hit still counts.
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "No valid HapticsManager present."));
}

}  // namespace
}  // namespace FlowTesting
