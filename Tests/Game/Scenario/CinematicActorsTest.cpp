// The cinematics' actors: a crowd's reaction spread over a duration in list order, a minion's straight run
// and vanishing, and the hero's double switching bodies and helmet.
#include <cmath>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Rendering/SkinnedMeshRenderer.h"
#include "Game/Scenario/CinematicAnimationFlee.h"
#include "Game/Scenario/CinematicsPlayerCharacter.h"
#include "Game/Scenario/PropagateMinionEvent.h"
#include "Tests/Game/Scenario/ScenarioWorld.h"

namespace ScenarioTesting {
namespace {

// The fixture adds only the crowd builder; objects, trigger controllers, the random seed and the
// frame steps come from the base world.
class CinematicActorsTest : public ScenarioWorld {
protected:
    // A crowd of `count` minions, each with an animator holding the crowd's triggers and a flee component.
    PropagateMinionEvent& MakeCrowd(int count) {
        GameObject& go = Make("Crowd");
        auto& crowd = go.AddComponent<PropagateMinionEvent>();
        crowd.cheersAnimationName = {"Cheer_A", "Cheer_B"};
        crowd.runAnimationName = "Run";
        for (int index = 0; index < count; ++index) {
            GameObject& minion = Make("Minion" + std::to_string(index));
            // Inactive while its parts are added, so that the animator already has its controller
            // and the flee its position when SetActive(true) lets them start.
            minion.SetActive(false);
            auto& animator = minion.AddComponent<Engine::Animator>();
            animator.controller = &Triggers({"Cheer_A", "Cheer_B", "Run"});
            minion.AddComponent<CinematicAnimationFlee>().GenerateRandomPosition(7.f);
            minion.SetActive(true);
            // Creation order becomes list order: entry 3 is Minion3. The flee test relies on this
            // when it compares start times by index.
            crowd.minionAnimators.emplace_back(&animator);
        }
        return crowd;
    }
};

TEST_F(CinematicActorsTest, AFleeReachesTheCrowdInListOrderAcrossItsDuration) {
    // A fixed seed makes the drawn flee positions and speeds the same in each run.
    SetSeed(7);
    PropagateMinionEvent& crowd = MakeCrowd(10);
    Step();
    // -1 stands for "not started yet"; 0 would be a valid start time. A minion that stays at -1
    // fails the range check below.
    std::vector<float> started(10, -1.f);
    crowd.TriggerFlee();
    // The crowd is looked at before each step, so a start made by a step is recorded with the next
    // frame's time.
    for (float elapsed = 0.f; elapsed < 0.4f; elapsed += kFrameTime) {
        for (size_t index = 0; index < started.size(); ++index)
            if (started[index] < 0.f &&
                crowd.minionAnimators[index]->GetComponent<CinematicAnimationFlee>()->IsPlaying())
                started[index] = elapsed;
        Step();
    }
    for (size_t index = 0; index < started.size(); ++index) {
        SCOPED_TRACE(index);
        // Ten minions 0.02 s apart fill 0.2 s: the first is expected at 0.02 s, the last at 0.2 s.
        // The tolerance is needed because starts can only be seen at whole frames.
        EXPECT_NEAR(started[index], 0.02f * static_cast<float>(index + 1), 0.025f);
        if (index > 0) {
            // Equal times are allowed, as two neighbours may start within one frame.
            EXPECT_GE(started[index], started[index - 1]);
        }
        EXPECT_TRUE(crowd.minionAnimators[index]->GetBool("Run"));
        const float speed = crowd.minionAnimators[index]->GetComponent<CinematicAnimationFlee>()->fleeSpeed;
        EXPECT_GE(speed, crowd.minionSpeedMin);
        EXPECT_LE(speed, crowd.minionSpeedMax);
    }
}

TEST_F(CinematicActorsTest, CheersWithTheDefaultDurationReachEveryMinionInTheFirstFrames) {
    PropagateMinionEvent& crowd = MakeCrowd(6);
    Step();
    crowd.TriggerCheers();
    Step(2);
    // The cheer is drawn, so the test can't name it. Two bools that differ mean one is set; both
    // or neither would fail.
    for (const Engine::Ref<Engine::Animator>& animator : crowd.minionAnimators)
        EXPECT_NE(animator->GetBool("Cheer_A"), animator->GetBool("Cheer_B")) << "exactly one cheer each";
    crowd.TriggerEvent({}, 0.f);  // nothing to draw: nothing set, nothing broken
    Step(2);
}

TEST_F(CinematicActorsTest, AMinionRunsStraightToItsFleePositionThenVanishes) {
    GameObject& minion = Make("Minion");
    // Placed and given its body before activation, so that the flee finds the start position and
    // the renderer when it wakes.
    minion.SetActive(false);
    minion.transform().SetPosition({1.f, 0.f, 1.f});
    auto& animator = minion.AddComponent<Engine::Animator>();
    auto& body = Make("Body", &minion.transform()).AddComponent<Engine::SkinnedMeshRenderer>();
    auto& flee = minion.AddComponent<CinematicAnimationFlee>();
    minion.SetActive(true);
    // Never generated: angle -1 rad and distance -1, one unit against the angle's direction.
    const Vector3 end = {1.f - std::sin(-1.f), 0.f, 1.f - std::cos(-1.f)};
    // With sin(-1) = -0.841 and cos(-1) = 0.540 the end lies at about (1.841, 0, 0.460), one unit
    // from the start at (1, 0, 1).
    EXPECT_NEAR((flee.FleePosition() - end).magnitude(), 0.f, 1e-5f);
    flee.PlayAnimation(0.f);
    EXPECT_TRUE(flee.IsPlaying());
    // At speed 3 the one-unit run lasts 1/3 s, so 1/6 s covers 0.5 units and should reach the
    // midpoint of start and end.
    StepSeconds(1.f / 6.f);
    EXPECT_NEAR((minion.transform().position() - (Vector3{1.f, 0.f, 1.f} + end) * 0.5f).magnitude(), 0.f,
                0.07f)
        << "halfway after half of a third of a second";
    // Together 0.417 s, well past the 1/3 s of the run.
    StepSeconds(0.25f);
    // The last frame's step is not taken: the run stops short by at most one frame at speed 3.
    EXPECT_NEAR((minion.transform().position() - end).magnitude(), 0.f, 3.f * kFrameTime + 1e-3f);
    EXPECT_FALSE(flee.IsPlaying());
    // Vanishing means switched off, not destroyed: the minion's own animator and the renderer on
    // its child are both disabled.
    EXPECT_FALSE(body.enabled());
    EXPECT_FALSE(animator.enabled());
}

TEST_F(CinematicActorsTest, TheDoubleShowsTheBodyOfTheAskedArmour) {
    GameObject& go = Make("Double");
    // The bodies and the helmet are assigned while the double is inactive, so that they are known
    // when it wakes.
    go.SetActive(false);
    GameObject& plain = Make("Plain", &go.transform());
    GameObject& gold = Make("Gold", &go.transform());
    // Only the plain body is active as the double wakes, so that is the one CurrentActive has to
    // report.
    gold.SetActive(false);
    GameObject& helmet = Make("Helmet", &go.transform());
    auto& double_ = go.AddComponent<CinematicsPlayerCharacter>();
    using Armor = CinematicsPlayerCharacter::ArmorType;
    double_.bodyType = {{Armor::None, &plain.AddComponent<Engine::SkinnedMeshRenderer>()},
                        {Armor::Gold, &gold.AddComponent<Engine::SkinnedMeshRenderer>()}};
    double_.helmetRenderer = &helmet.AddComponent<Engine::SkinnedMeshRenderer>();
    go.SetActive(true);
    EXPECT_EQ(double_.CurrentActive(), plain.GetComponent<Engine::SkinnedMeshRenderer>());

    // The switch acts on the bodies' objects, not on the renderers' enabled flags, hence the
    // checks of activeSelf. Exactly one of the two may be active after each change.
    double_.SetArmor(Armor::Gold);
    EXPECT_FALSE(plain.activeSelf());
    EXPECT_TRUE(gold.activeSelf());
    double_.RemoveArmor();
    EXPECT_TRUE(plain.activeSelf());
    EXPECT_FALSE(gold.activeSelf());
    double_.SetHelmetEnabled(false);
    EXPECT_FALSE(helmet.activeSelf());
    double_.TeleportRagdoll({5.f, 0.f, 5.f});  // no ragdoll: nothing moves
    EXPECT_EQ(go.transform().position(), Vector3::zero());
}

}  // namespace
}  // namespace ScenarioTesting
