// The payment zone validates the hero, the payment module takes the price unit by unit onto the site's
// stacks, and the stacks build their floors and hand out points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Resources/Resources.h"
#include "Game/City/PaymentModule.h"
#include "Game/City/PlayerTriggerArea.h"
#include "Game/City/ResourceStacker.h"
#include "Tests/Game/City/ResourceFlowWorld.h"
#include "Z_External/QuorvelFramework/Audio/AudioData.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"

namespace FlowTesting {
namespace {

using Engine::Transform;

// A stack template for a kind with floors of `points` children.
ResourceStackingGrid& StackTemplate(Kind kind, std::vector<int> floors) {
    // Builds a template, to be copied rather than used in place. Each number in floors gives one
    // floor template with that many point children, set one unit apart along x: {4, 3} gives
    // Floor4 with points at x 0 to 3 and Floor3 with points at x 0 to 2.
    GameObject& stack = GameObject::CreateTemplate("Stack " + Resource::TypeName(kind));
    auto& grid = stack.AddComponent<ResourceStackingGrid>();
    grid.resourceType = kind;
    grid.floorOffset = {0.f, 1.f, 0.f};
    // A stack starts as a trigger, so the hero can stand inside it until it turns solid.
    stack.AddComponent<Engine::BoxCollider>().isTrigger = true;
    for (int points : floors) {
        GameObject& floor = GameObject::CreateTemplate("Floor" + std::to_string(points));
        for (int p = 0; p < points; ++p)
            GameObject::Create("Point" + std::to_string(p), &floor.transform())
                .transform()
                .SetLocalPosition({static_cast<float>(p), 0.f, 0.f});
        grid.prefabsStackingFloor.emplace_back(&floor);
    }
    return grid;
}

// Sets up a hero with a wallet and a payment site around it. Trigger entries and exits are called
// by hand, so tests control timing through Step and StepSeconds alone.
class PaymentTest : public ResourceFlowWorld {
protected:
    void SetUp() override {
        ResourceFlowWorld::SetUp();
        Pools();
        MakeAudio({"PayResource"});
    }

    // A site of the given costs: zone, container, stacker with one stack template per kind.
    PaymentModule& MakeSite(std::vector<Cost> costs) {
        // The parts are wired together before Initialize, which receives the costs and sets up the
        // payment from them. Each call points zone and module at the new site, so a test works
        // with the latest one.
        GameObject& site = Make("Site");
        site.transform().SetPosition({0.f, 0.f, 10.f});
        GameObject& zoneObject = Make("Zone", &site.transform());
        zone = &zoneObject.AddComponent<PlayerTriggerArea>();
        auto& container = site.AddComponent<ResourcesContainer>();
        container.initializeExternally = true;
        auto& stacker = site.AddComponent<ResourceStacker>();
        stacker.prefabsStackingGrids = {&StackTemplate(Kind::Stone, {2}),
                                        &StackTemplate(Kind::AppleWood, {2})};
        ResourceStacker::StackingsPositions places;
        for (size_t j = 0; j < costs.size(); ++j)
            places.positions.emplace_back(&Make("Place" + std::to_string(j), &site.transform()).transform());
        // The list gets one entry per cost and the places go into the last one. With two costs,
        // entry 1 holds both places and entry 0 stays empty. The costs must not be empty, since
        // back() needs an element.
        stacker.stackingsPositions.resize(costs.size());
        stacker.stackingsPositions.back() = places;
        module = &site.AddComponent<PaymentModule>();
        module->triggerArea = zone;
        module->paymentContainer = &container;
        module->resourceStacker = &stacker;
        // A flat curve at 1 keeps the animation from changing a token's size, so a landed token's
        // scale can be compared exactly.
        module->scaleAnimation = Engine::AnimationCurve::Constant(0.f, 1.f, 1.f);
        module->Initialize(costs);
        // Joined after Initialize, so the journal holds payment and not set-up. Units and
        // completion share it, which lets a test check that completion comes after the last unit.
        module->OnPaymentCompleted.Add([this] { journal.push_back("completed"); });
        container.OnAddResource.Add([this](Kind kind, int) { journal.push_back(Resource::TypeName(kind)); });
        return *module;
    }

    // Reuses the hero's capsule if there is one, so that entry and exit are reported for the same
    // collider. A hero has to exist first.
    Engine::Collider& HeroCollider() {
        if (auto* found = hero->GetComponent<Engine::CapsuleCollider>()) return *found;
        return hero->gameObject().AddComponent<Engine::CapsuleCollider>();
    }
    // The hero steps into the zone (in a frame of the usual length) and stands there until validated.
    void Enter() {
        Step();
        zone->OnTriggerEnter(HeroCollider());
        // Waits slightly longer than the validation time, so the zone has accepted the hero by the
        // time this returns. About 0.05 s of the payment's own cooldown may already have passed.
        StepSeconds(zone->validationTime + 0.05f, Engine::Testing::World::kFrameTime);
    }
    void Leave() { zone->OnTriggerExit(HeroCollider()); }

    // Gives the pitches in the order in which Played() lists the sources.
    std::vector<float> Pitches() const {
        std::vector<float> out;
        for (const Engine::AudioSource* source : Played()) out.push_back(source->pitch);
        return out;
    }

    // These point to components owned by their game objects and are null until MakeSite runs.
    PlayerTriggerArea* zone = nullptr;
    PaymentModule* module = nullptr;
    std::vector<std::string> journal;
};

TEST_F(PaymentTest, ThreeStoneAndTwoAppleWoodArePaidInCostOrderForEveryFrameTimeAndWallet) {
    struct Case {
        float frameTime;
        std::vector<ResourceValue> wallet;
        std::vector<std::string> paid;
    };
    const std::vector<std::string> all = {"Stone", "Stone", "Stone", "AppleWood", "AppleWood", "completed"};
    const std::vector<ResourceValue> full = {{Kind::Stone, 5, 5}, {Kind::AppleWood, 5, 5}};
    const std::vector<ResourceValue> noStone = {{Kind::AppleWood, 5, 5}};
    // The last number is the amount held. This hero can pay one unit of each kind, so neither cost
    // is met and no "completed" is expected.
    const std::vector<ResourceValue> dry = {{Kind::Stone, 5, 1}, {Kind::AppleWood, 5, 1}};
    // Each wallet is tried with short and long frames. A 0.5 s frame covers several payment
    // intervals at once, and must still give the same units in the same order.
    const std::vector<Case> cases = {{0.016f, full, all},
                                     {0.5f, full, all},
                                     {0.016f, noStone, {"AppleWood", "AppleWood"}},
                                     {0.5f, noStone, {"AppleWood", "AppleWood"}},
                                     {0.016f, dry, {"Stone", "AppleWood"}},
                                     {0.5f, dry, {"Stone", "AppleWood"}}};
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        MakeHero(c.wallet, {0.f, 0.f, 10.f});
        MakeSite({{Kind::Stone, 3}, {Kind::AppleWood, 2}});
        journal.clear();
        Enter();
        EXPECT_TRUE(journal.empty()) << "nothing is paid during the zone's wait";
        StepSeconds(5.f, c.frameTime);
        EXPECT_EQ(journal, c.paid);
        if (i == 0) {
            const std::vector<float> pitches = Pitches();
            // The pitch rises by 0.16 with each of the five units: 0.76 for the first and 0.76 + 4
            // × 0.16 = 1.4 for the last.
            const std::vector<float> expected = {0.76f, 0.92f, 1.08f, 1.24f, 1.4f};
            ASSERT_EQ(pitches.size(), expected.size());
            for (size_t p = 0; p < expected.size(); ++p) EXPECT_NEAR(pitches[p], expected[p], 1e-4f);
        }
        // Cleared here so that the check covers just the three frames that follow, with the
        // payment finished or stuck.
        console().Clear();
        Step(3, c.frameTime);
        EXPECT_FALSE(console().Contains("No resources")) << "a missing kind is passed over quietly";
        // The site and the hero are removed at once, so the next case does not meet a second zone
        // or wallet. Both pointers are stale until MakeHero and MakeSite run again.
        Engine::DestroyImmediate(&module->gameObject());
        Engine::DestroyImmediate(&hero->gameObject());
    }
}

TEST_F(PaymentTest, IntervalsShrinkFromTheCooldownAndALongFramePaysSeveralUnits) {
    MakeHero({{Kind::Stone, 50, 50}}, {0.f, 0.f, 10.f});
    MakeSite({{Kind::Stone, 2}});
    module->resourceStacker->prefabsStackingGrids.clear();
    // Raises the limit on a frame's length, so the 0.5 s frame below counts in full.
    Engine::Time::SetMaximumDeltaTime(1.f);
    Enter();
    ASSERT_TRUE(module->IsPaying());
    journal.clear();
    Step(1, 0.5f);
    EXPECT_TRUE(journal.empty());
    // The long frame's time is spent in the next step: the first 0.2 s interval and the next 0.196 s one.
    Step(1, 0.016f);
    // The two intervals add up to 0.396 s, less than the 0.5 s carried over, so both units and the
    // completion fall in one step. Each interval here is 0.98 times the one before.
    EXPECT_EQ(journal, (std::vector<std::string>{"Stone", "Stone", "completed"}));
    EXPECT_EQ(module->CurrentPaidResourceAmount(), 2);
}

TEST_F(PaymentTest, ADryWalletPaysAgainOnlyAfterTheHeroLeavesAndIsValidatedAgain) {
    MakeHero({{Kind::Stone, 5, 1}}, {0.f, 0.f, 10.f});
    MakeSite({{Kind::Stone, 3}});
    Enter();
    StepSeconds(1.f);
    EXPECT_EQ(module->CurrentPaidResourceAmount(), 1);
    // The wallet could now cover the two units still owed, but a visit that ran dry does not look
    // at it again.
    wallet->AddResource(Kind::Stone, 2);
    StepSeconds(1.f);
    EXPECT_EQ(module->CurrentPaidResourceAmount(), 1) << "still the same visit";

    Leave();
    // The module needs a frame to notice that the hero has gone.
    Step();
    EXPECT_FALSE(module->IsPaying());
    Enter();
    // The new visit waits a fresh cooldown before its first unit.
    StepSeconds(0.15f);
    // Enter has already used roughly 0.05 s of the 0.2 s cooldown, so the count is read just
    // before the first unit of this visit.
    EXPECT_EQ(module->CurrentPaidResourceAmount(), 1);
    StepSeconds(1.f);
    EXPECT_EQ(module->CurrentPaidResourceAmount(), 3);

    // Leaving mid-payment stops it within the frame.
}

TEST_F(PaymentTest, TheHeroLeavingMidPaymentOrFightingStopsIt) {
    MakeHero({{Kind::Stone, 50, 50}}, {0.f, 0.f, 10.f});
    // Twenty units cost far more time than the test gives, and the wallet holds fifty, so neither
    // a full price nor an empty wallet can be what stops the payment.
    MakeSite({{Kind::Stone, 20}});
    Enter();
    StepSeconds(0.5f);
    // The count is kept rather than written as a number, because only the fact that it stops
    // changing matters here.
    const int paid = module->CurrentPaidResourceAmount();
    EXPECT_GT(paid, 0);
    Leave();
    Step();
    StepSeconds(1.f);
    EXPECT_EQ(module->CurrentPaidResourceAmount(), paid);

    // Moving holds the start; a fight lets at most one more unit through.
    hero->moving = true;
    Enter();
    StepSeconds(1.f);
    EXPECT_EQ(module->CurrentPaidResourceAmount(), paid);
    // Standing still is enough to start: the visit was already validated while the hero moved, so
    // no new entry is needed. The 0.25 s that follow are longer than the 0.2 s cooldown, so at
    // least one unit is paid.
    hero->moving = false;
    StepSeconds(0.25f);
    const int beforeFight = module->CurrentPaidResourceAmount();
    EXPECT_GT(beforeFight, paid);
    hero->combating = true;
    StepSeconds(1.f);
    // One extra unit is allowed because a payment may already be under way when the fight begins.
    EXPECT_LE(module->CurrentPaidResourceAmount(), beforeFight + 1);
}

TEST_F(PaymentTest, AColliderWithoutAHeroLeavesNobodyToPay) {
    MakeHero({{Kind::Stone, 50, 50}}, {0.f, 0.f, 10.f});
    MakeSite({{Kind::Stone, 2}});
    GameObject& crate = Make("Crate");
    // The tag alone satisfies the zone, so the crate is validated like a hero. As it carries no
    // hero, there is no wallet to take from, and the real hero standing at the same spot is not
    // used instead.
    crate.SetTag("Player");
    auto& box = crate.AddComponent<Engine::BoxCollider>();
    zone->OnTriggerEnter(box);
    // Long enough for the validation and for both units, so a count of 0 is not just a matter of
    // waiting.
    StepSeconds(2.f);
    EXPECT_TRUE(module->CharacterInside());
    EXPECT_EQ(module->CurrentPaidResourceAmount(), 0);
}

TEST_F(PaymentTest, TokensLandOnTheStacksAndGoBackToThePoolOnceWhenReleased) {
    MakeHero({{Kind::Stone, 50, 50}}, {0.f, 0.f, 10.f});
    MakeSite({{Kind::Stone, 2}});
    Enter();
    StepSeconds(2.f);
    ResourceStackingGrid* stack =
        module->ResourceStacker()->GetMatchingResourceStackingGrid(Kind::Stone, false);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(module->InstancedResourceCount(), 2);
    EXPECT_EQ(ActiveTokens(Kind::Stone), 2);
    // Landed tokens sit on the stack's points, at the pool's scale times the module's factor.
    Transform* point = stack->transform().GetChild(0)->GetChild(0);
    // Asserted, since the next line reads the child and would have nothing to read if no token had
    // landed.
    ASSERT_EQ(point->childCount(), 1);
    EXPECT_EQ(point->GetChild(0)->lossyScale(), (Vector3{1.2f, 1.2f, 1.2f}));
    module->ReleaseResources();
    // The second release must do nothing. Handing the tokens back twice would put the same two
    // objects in the pool again, and the idle count would no longer be 2.
    module->ReleaseResources();
    EXPECT_EQ(ActiveTokens(Kind::Stone), 0);
    EXPECT_EQ(pools->RetrievePool(Kind::Stone)->NonPickablePool().CountInactive(), 2);
}

TEST_F(PaymentTest, EveryUnitIsHeldOnceOnEveryFrameWhilePickupsAndTokensFly) {
    // The wallet starts with 2 Stone and no AppleWood against a price of 3 and 2, so the payment
    // can finish only with the help of the pickups.
    MakeHero({{Kind::Stone, 50, 2}, {Kind::AppleWood, 50, 0}}, {0.f, 0.f, 10.f});
    MakeSite({{Kind::Stone, 3}, {Kind::AppleWood, 2}});
    ResourcesContainer& site = *module->PaymentContainer();
    int booked = 0;
    // Counts what the wallet takes in, so the expected total grows with each pickup at the moment
    // it is booked.
    wallet->OnAddResource.Add([&](Kind, int amount) { booked += amount; });
    // Adds up wallet and site for both kinds. Tokens in flight are not counted, so a unit has to
    // leave the wallet and reach the site's container within the same frame, whatever its token is
    // still doing.
    auto held = [&] {
        return wallet->GetCurrentAmount(Kind::Stone) + wallet->GetCurrentAmount(Kind::AppleWood) +
               site.GetCurrentAmount(Kind::Stone) + site.GetCurrentAmount(Kind::AppleWood);
    };
    const int initial = held();
    Enter();
    for (int frame = 0; frame < 240; ++frame) {
        // A pickup arrives now and then while the payment runs and its tokens fly.
        if (frame % 20 == 0) {
            // Pickups come on frames 0, 20, 40 and so on up to 220. Multiples of 40 give AppleWood
            // and the others Stone, six of each.
            PickableResource* pickup =
                pools->InstantiatePickable(frame % 40 ? Kind::Stone : Kind::AppleWood, {5.f, 0.f, 10.f});
            picker->TryPickPickable(*pickup);
        }
        Step();
        // Asserted on every frame, so the run stops at the first frame on which a unit is lost or
        // held twice.
        ASSERT_EQ(held(), initial + booked) << "frame " << frame;
    }
    // Shows that the loop covered a whole payment and did not hold its total merely because
    // nothing was paid.
    EXPECT_TRUE(module->CheckIfFullyPaid());
}

TEST_F(PaymentTest, ATokenStillFlyingWhenTheSiteReleasesItsTokensIsLeftAlone) {
    MakeHero({{Kind::Stone, 50, 50}}, {0.f, 0.f, 10.f});
    MakeSite({{Kind::Stone, 2}});
    Enter();
    while (module->InstancedResourceCount() == 0) Step();
    // Released while the token is still on its way, so the flight is left with a token that is
    // back in the pool.
    module->ReleaseResources();
    const auto& pool = pools->RetrievePool(Kind::Stone)->NonPickablePool();
    EXPECT_EQ(pool.CountActive(), 0);
    const int idle = pool.CountInactive();
    StepSeconds(1.f);
    // The flight found its token handed back and did not land it; the next unit took it from the pool.
    EXPECT_EQ(pool.CountActive() + pool.CountInactive(), pool.CountAll());
    // The second unit either reuses the idle token or adds one more, so the pool may grow by at
    // most one.
    EXPECT_LE(pool.CountAll(), idle + 1);
    ResourceStackingGrid* stack =
        module->ResourceStacker()->GetMatchingResourceStackingGrid(Kind::Stone, false);
    // This is the first point of the first floor, the one given to the token that was released in
    // flight.
    EXPECT_EQ(stack->transform().GetChild(0)->GetChild(0)->childCount(), 0)
        << "the released token did not land";
}

TEST_F(PaymentTest, ARestoredPaymentFillsOnlyTheRoomItHasAndPlaysNothing) {
    MakeSite({{Kind::Stone, 3}, {Kind::AppleWood, 2}});
    journal.clear();
    // Stone is offered far beyond its price and is cut to 3, while AppleWood brings 1 of its 2.
    // That makes 4 of the 5 units, so the payment is not complete and raises no completion. No
    // hero is needed for a restore.
    module->SetCurrentPaymentValue({{Kind::Stone, 1000000, 1000000}, {Kind::AppleWood, 2, 1}});
    EXPECT_EQ(module->CurrentPaidResourceAmount(), 4);
    EXPECT_EQ(module->PaymentContainer()->GetCurrentAmount(Kind::Stone), 3);
    EXPECT_EQ(module->InstancedResourceCount(), 4) << "a token on each unit's point";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "completed"), 0);
    EXPECT_TRUE(Pitches().empty());
}

TEST_F(PaymentTest, EachTaggedEntryWaitsOnItsOwnAndAnyTaggedExitStopsThemAll) {
    MakeSite({{Kind::Stone, 1}});
    auto& disc = Make("Outline").AddComponent<Engine::Disc>();
    disc.radius = 2.f;
    auto& fill = Make("Fill").AddComponent<Engine::Disc>();
    // Both shapes are set before the first Step, because the zone builds its trigger to match the
    // outline: a disc gives the sphere collider checked below.
    zone->edgesShape = &disc;
    zone->fillShape = &fill;
    Step();
    std::vector<std::string> events;
    zone->OnTriggered.Add(
        [&](Engine::Collider& c) { events.push_back("triggered " + c.gameObject().name()); });
    zone->OnExit.Add([&](Engine::Collider& c) { events.push_back("exit " + c.gameObject().name()); });
    auto tagged = [&](const std::string& name, const std::string& tag) -> Engine::Collider& {
        GameObject& object = Make(name);
        object.SetTag(tag);
        return object.AddComponent<Engine::BoxCollider>();
    };
    Engine::Collider& first = tagged("First", "Player");
    Engine::Collider& second = tagged("Second", "Player");
    Engine::Collider& stranger = tagged("Stranger", "Untagged");
    zone->OnTriggerEnter(first);
    StepSeconds(0.5f);
    // Halfway through the wait the fill has half of its final radius, and the final radius is 0.85
    // of the outline's: 0.5 × 0.85 × 2 = 0.85. The tolerance allows for frame steps.
    EXPECT_NEAR(fill.radius, 0.5f * 0.85f * 2.f, 0.05f);
    zone->OnTriggerEnter(second);
    zone->OnTriggerEnter(stranger);
    // The first entry has now waited 1.05 s and is through; the second has waited 0.55 s and is
    // not. The stranger has no "Player" tag and starts no wait.
    StepSeconds(0.55f);
    EXPECT_EQ(events, (std::vector<std::string>{"triggered First"}));
    zone->OnTriggerExit(stranger);
    // This exit also stops the second collider's wait and empties the fill. The further second
    // below would otherwise have been enough to trigger it.
    zone->OnTriggerExit(first);
    EXPECT_EQ(fill.radius, 0.f);
    StepSeconds(1.f);
    EXPECT_EQ(events, (std::vector<std::string>{"triggered First", "exit First"}))
        << "the second wait was stopped with the first exit";
    EXPECT_TRUE(zone->GetComponent<Engine::SphereCollider>()->isTrigger);

    // Shapes of two kinds: the fill never changes and each step logs.
    auto& rectangle = Make("Box").AddComponent<Engine::Rectangle>();
    zone->fillShape = &rectangle;
    zone->FillSurface(0.5f);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error,
                                   "Different type between the fill shape and the edge shape"));
    // The rectangle still has the width it was created with.
    EXPECT_EQ(rectangle.width, 1.f);
}

TEST_F(PaymentTest, AZoneSizesItsTriggerFromItsOutline) {
    GameObject& object = Make("Square Zone");
    auto& square = object.AddComponent<PlayerTriggerArea>();
    auto& outline = Make("Outline").AddComponent<Engine::Rectangle>();
    outline.width = 4.f;
    outline.height = 3.f;
    auto& fill = Make("Fill").AddComponent<Engine::Rectangle>();
    square.edgesShape = &outline;
    square.fillShape = &fill;
    Step();
    auto* box = object.GetComponent<Engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The outline's width goes to x and its height to z, as the zone lies flat on the ground. The
    // box is 2 high whatever the outline.
    EXPECT_EQ(box->size, (Vector3{4.f, 2.f, 3.f}));
    EXPECT_TRUE(box->isTrigger);
    square.FillSurface(1.f);
    // A full fill stops at 0.85 of the outline on each side: 4 × 0.85 = 3.4 and 3 × 0.85 = 2.55.
    EXPECT_NEAR(fill.width, 3.4f, 1e-5f);
    EXPECT_NEAR(fill.height, 2.55f, 1e-5f);
}

TEST_F(PaymentTest, StacksBuildFloorsInTurnAndReportAFloorFromItsSecondPoint) {
    ResourceStackingGrid& mixed = StackTemplate(Kind::Stone, {4, 3});
    mixed.floorRotation = {0.f, 10.f, 0.f};
    ResourceStackingGrid& stack = Engine::Instantiate(mixed);
    // Floors are added in turn, 4 then 3 then 4 again, until there is room for ten: 4 + 3 = 7 is
    // too few and 11 is enough. A stack may therefore have more points than were asked for.
    stack.SpawnFloors(10);
    EXPECT_EQ(stack.FloorCount(), 3);
    EXPECT_EQ(stack.PointCount(), 11);
    std::vector<float> heights, turns;
    for (Transform* floor : stack.transform().children()) {
        heights.push_back(floor->position().y);
        turns.push_back(floor->localEulerAngles().y);
    }
    EXPECT_EQ(heights, (std::vector<float>{0.f, 1.f, 2.f}));
    // Each floor is turned by the number of points below it: 0, 4 and 7 steps.
    EXPECT_NEAR(turns[1], 40.f, 1e-3f);
    EXPECT_NEAR(turns[2], 70.f, 1e-3f);

    ResourceStackingGrid& fours = Engine::Instantiate(StackTemplate(Kind::Stone, {4}));
    fours.SpawnFloors(12);
    int newFloors = 0;
    // Joined after SpawnFloors, so what is counted comes from handing out points and not from
    // building the floors.
    fours.OnNewFloor.Add([&] { ++newFloors; });
    std::vector<int> reported;
    for (int i = 0; i < 12; ++i) {
        // Read before each point is taken. After 4 points the index is still 0 and after 5 it is
        // 1; after 8 it is 1 and after 9 it is 2. The floor changes with its first point taken, so
        // a reader sees it from the second one on.
        reported.push_back(fours.GetCurrentFloorIndex());
        fours.GetResourceStackingPoint();
    }
    EXPECT_EQ(reported, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2}));
    // Three floors give two events, because the first floor is not announced.
    EXPECT_EQ(newFloors, 2);
    // All twelve points are used, so the thirteenth request gives null and an error; callers must
    // check the result.
    EXPECT_EQ(fours.GetResourceStackingPoint(), nullptr);
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "No stacking point avalaible"));

    ResourceStackingGrid& empty = Engine::Instantiate(StackTemplate(Kind::Stone, {4}));
    empty.SpawnFloors(0);
    EXPECT_EQ(empty.FloorCount(), 0);
}

TEST_F(PaymentTest, AStackTurnsSolidOnlyOnceAUnitLandedAndTheHeroWalkedOut) {
    ResourceStackingGrid& stack = Engine::Instantiate(StackTemplate(Kind::Stone, {4}));
    stack.SpawnFloors(4);
    MakeHero({});
    Engine::Collider& body = HeroCollider();
    stack.OnTriggerExit(body);
    EXPECT_TRUE(stack.GetComponent<Engine::BoxCollider>()->isTrigger) << "nothing landed yet";
    // Handing out a point is what the stack counts as a landed unit; no token is needed for it.
    stack.GetResourceStackingPoint();
    stack.OnTriggerExit(body);
    // With the trigger flag off the collider blocks movement. Waiting for the exit keeps the stack
    // from turning solid around a hero who still stands inside it.
    EXPECT_FALSE(stack.GetComponent<Engine::BoxCollider>()->isTrigger);
}

}  // namespace
}  // namespace FlowTesting
