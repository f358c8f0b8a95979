// Construction sites: created by the city on a constructible cell, paid through their payment container,
// built at the hit of the director's build sequence, then lifted and removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Time.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Tests/Game/City/CityWorld.h"

namespace CityTesting {
namespace {

// Follows a construction site from its creation by the city through payment, the build sequence
// and the spawned building to its own removal. A test makes the scene, steps once, asks the city
// for a site on a cell and moves resources from a wallet into the site's payment container. The
// last unit paid reports the payment at once, and the building appears when simulated time reaches
// the sequence's hit. Listeners write what they hear into one shared journal, so the order of
// events can be compared as a list. Catalogue, tiers and templates are adjusted before the scene
// is made.
class ConstructionSiteTest : public CityWorld {
protected:
    void SetUp() override {
        CityWorld::SetUp();
        // These events are static and outlive the fixture, so TearDown has to remove both
        // listeners; otherwise a later test would call into a destroyed object.
        ConstructionSite::OnBuild.Add(this, &ConstructionSiteTest::HeardBuild);
        ConstructionSite::OnFinishPayment.Add(this, &ConstructionSiteTest::HeardPayment);
    }
    void TearDown() override {
        ConstructionSite::OnBuild.Remove(this, &ConstructionSiteTest::HeardBuild);
        ConstructionSite::OnFinishPayment.Remove(this, &ConstructionSiteTest::HeardPayment);
        CityWorld::TearDown();
    }

    // The site may report a null building, which is written as "none" instead of being
    // dereferenced.
    void HeardBuild(ConstructionSite&, Building* building) {
        journal.push_back(std::string("site built ") + (building ? building->gameObject().name() : "none"));
    }
    void HeardPayment(ConstructionSite&, Building* building) {
        journal.push_back(building ? "paid with a building" : "paid");
    }

    // A wallet holding plenty of every kind, paying unit by unit as the payment does.
    ResourcesContainer& MakeWallet() {
        auto& wallet = Make("Wallet").AddComponent<ResourcesContainer>();
        // The loop casts plain numbers to kinds, so it covers the kinds numbered from 0 up to
        // GreenMushroom and relies on there being no gaps between them.
        for (int kind = 0; kind <= static_cast<int>(Kind::GreenMushroom); ++kind)
            wallet.AddResourceSlot(static_cast<Kind>(kind), 100, 100);
        return wallet;
    }
    // Each unit leaves the wallet before it enters the payment, so the total stays the same. The
    // slot is asked again after every unit, and a kind the wallet runs out of ends its loop with
    // the slot unfilled instead of running forever. For a price of 3 the inner loop runs three
    // times.
    static void Pay(ResourcesContainer& wallet, ConstructionSite& site) {
        ResourcesContainer& payment = *site.PaymentContainer();
        for (ResourceValue* slot : payment.CurrentValues())
            while (!slot->IsFull() && wallet.GetCurrentAmount(slot->Type()) > 0) {
                wallet.RemoveResource(slot->Type(), 1);
                payment.AddResource(slot->Type(), 1);
            }
    }

    std::vector<std::string> journal;
};

TEST_F(ConstructionSiteTest, APaidSiteBuildsAtTheSequencesHitAndTheCityGrows) {
    list->upgradesConstructionDatas[0].constructionEffectColor = {1.f, 0.5f, 0.f, 1.f};
    GameObject& effect = GameObject::CreateTemplate("Dust");
    // Two particle systems are needed to show that the record's colour reaches the smoke and
    // leaves the sparks white.
    auto& smoke = Make("Grey Smoke", &effect.transform()).AddComponent<Engine::ParticleSystem>();
    smoke.playOnAwake = false;
    auto& sparks = Make("Sparks", &effect.transform()).AddComponent<Engine::ParticleSystem>();
    sparks.playOnAwake = false;
    siteTemplate->GetComponent<ConstructionSite>()->fxPrefab = &effect;
    MakeScene();
    Step();
    // These listeners belong to the city and director of this scene, so they can only be added
    // once MakeScene has run.
    city->OnTierUnlock.Add([this](int32_t tier) { journal.push_back("unlock " + std::to_string(tier)); });
    city->OnBuild.Add([this](Building& b) { journal.push_back("city built " + b.gameObject().name()); });
    city->OnEndConstruction.Add([this](ConstructionSite&) { journal.push_back("end"); });
    director->OnConstructionTimelineFinished.Add([this] { journal.push_back("sequence finished"); });
    ResourcesContainer& wallet = MakeWallet();

    const auto data = city->GetConstructionData(At({2, 1}));
    ConstructionSite* site = city->CreateConstructionSite(*At({2, 1}), *data, false);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->transform().position(), At({2, 1})->transform().position());
    EXPECT_EQ(city->ConstructionSites().size(), 1u);
    // The open site already occupies the cell, before anything is paid or built, so a second one
    // cannot be started there.
    EXPECT_FALSE(city->IsConstructible(At({2, 1})));
    ASSERT_EQ(site->PaymentContainer()->CurrentValues().size(), 1u);
    EXPECT_EQ(site->PaymentContainer()->GetMaxAmount(Kind::AppleWood), 3);

    Pay(wallet, *site);
    EXPECT_EQ(wallet.GetCurrentAmount(Kind::AppleWood), 97);
    // No step has run since the payment, so the report must come from within the call that added
    // the last unit.
    EXPECT_EQ(journal, (std::vector<std::string>{"paid"}));
    EXPECT_FALSE(city->IsBuilded(At({2, 1}))) << "the building waits for the sequence's hit";

    // The hit lies between 0.4 and 0.6 s after the payment: the journal still has its single entry
    // after the first advance and holds the rest after the second.
    StepSeconds(0.4f, 0.1f);
    EXPECT_EQ(journal.size(), 1u);
    StepSeconds(0.2f, 0.1f);
    // This test listened to the sites before the city woke, so it hears the report first; the city then
    // registers the building (unlocking the next tier) before announcing the end of the construction.
    EXPECT_EQ(journal, (std::vector<std::string>{"paid", "site built Farm(Clone)", "unlock 2", "end",
                                                 "city built Farm(Clone)"}));
    Building* building = city->RetrieveBuildingOnCell(At({2, 1}));
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->Cell(), At({2, 1}));
    const auto effects = site->gameObject().GetComponentsInChildren<Engine::ParticleSystem>(true);
    ASSERT_EQ(effects.size(), 2u) << "the effect plays under the site";
    EXPECT_EQ(effects[0]->startColor, (Engine::Color{1.f, 0.5f, 0.f, 1.f})) << "smoke takes the colour";
    EXPECT_EQ(effects[1]->startColor, Engine::Color::white());
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"Health 5"}));
    EXPECT_TRUE(city->ConstructionSites().empty());
    EXPECT_EQ(city->ActiveTiers(), (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(PropsShown(At({3, 1}))) << "the props of the tier after the new one are cleared";
    EXPECT_TRUE(PropsShown(At({4, 2})));

    StepSeconds(0.5f, 0.1f);
    EXPECT_EQ(journal.back(), "sequence finished");
    EXPECT_FLOAT_EQ(building->transform().position().y, 0.f) << "risen out of the ground";
    // The reference turns false once the site is destroyed, which a raw pointer could not show.
    Engine::Ref<ConstructionSite> kept = site;
    // The building spawned 0.4 to 0.6 s after the payment. This advance ends at 0.6 + 0.5 + 2.4 =
    // 3.5 s, when the spawn is 2.9 to 3.1 s old; the next one brings it to 3.5 to 3.7 s, past the
    // limit.
    StepSeconds(2.4f, 0.1f);
    EXPECT_TRUE(kept) << "the site stays for a while after the spawn";
    StepSeconds(0.6f, 0.1f);
    EXPECT_FALSE(kept) << "removed 3.5 s after the spawn";
    // The scene has no haptics manager. That is logged as an error, and the checks above show that
    // the construction runs through regardless.
    EXPECT_TRUE(console().Contains(Engine::LogType::Error, "No valid Haptics Manager found."));
}

TEST_F(ConstructionSiteTest, TheBuildingRisesFromTwoUnitsBelowOverTheSpawnTime) {
    MakeScene();
    Step();
    director->buildUpgradeDirector = nullptr;  // no sequence: the building rises at once
    ConstructionSite* site =
        city->CreateConstructionSite(*At({2, 1}), *city->GetConstructionData(At({2, 1})), false);
    Pay(MakeWallet(), *site);
    Building* building = city->RetrieveBuildingOnCell(At({2, 1}));
    ASSERT_NE(building, nullptr);
    const float placed = At({2, 1})->transform().position().y;
    // No time has passed since the payment, so this is the starting height, before the rise has
    // moved the building.
    EXPECT_NEAR(building->transform().position().y, placed - 2.f, 1e-4f) << "starts two units below";
    Step(1, 0.1f);
    EXPECT_LT(building->transform().position().y, placed);
    // Together with the step above this makes 0.7 s, long enough for the rise to end.
    StepSeconds(0.6f, 0.1f);
    EXPECT_FLOAT_EQ(building->transform().position().y, 0.f);
}

TEST_F(ConstructionSiteTest, SitesShowTheirUpgradeLevelAndTechnologySitesStayAtZero) {
    // With these tiers {3, 1} takes an unforced site before anything is built; the next test,
    // which keeps the fixture's own tiers, finds the same cell locked.
    tierList = {{1, 0, {}, {}}, {2, 0, {}, {}}, {3, 0, {}, {}}};
    MakeScene();
    Step();
    ConstructionSite* farmSite =
        city->CreateConstructionSite(*At({2, 2}), *city->GetConstructionData(At({2, 1})), false);
    ConstructionSite* forgeSite =
        city->CreateConstructionSite(*At({3, 1}), *city->GetConstructionData(At({3, 1})), false);
    EXPECT_FALSE(farmSite->IsTechnologySite());
    EXPECT_TRUE(forgeSite->IsTechnologySite());
    EXPECT_EQ(farmSite->DisplayedLevel(), 0);
    // Both cells receive the farm's record, and each payment is followed by 0.6 s so that its
    // building stands before the next site is made. The unpaid farm site then counts the two
    // finished farms, not itself.
    for (const Vector2Int at : {Vector2Int{2, 1}, Vector2Int{1, 2}}) {
        ConstructionSite* site =
            city->CreateConstructionSite(*At(at), *city->GetConstructionData(At({2, 1})), false);
        Pay(MakeWallet(), *site);
        StepSeconds(0.6f, 0.1f);
    }
    EXPECT_EQ(farmSite->DisplayedLevel(), 2) << "two farms stand";
    EXPECT_EQ(forgeSite->DisplayedLevel(), 0);
    EXPECT_EQ(city->GetUpgradeLevel<HealthUpgrade>(), 2);
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"Health 5", "Health 5"}));
}

TEST_F(ConstructionSiteTest, RefusedSitesAndSecondInitialisationsChangeNothing) {
    MakeScene();
    Step();
    const ConstructionData farmData = *city->GetConstructionData(At({2, 1}));
    // The refusal is silent: the exact list of errors checked below has no entry for it.
    EXPECT_EQ(city->CreateConstructionSite(*At({3, 1}), farmData, false), nullptr) << "a locked tier";
    ConstructionSite* forced = city->CreateConstructionSite(*At({3, 1}), farmData, true);
    ASSERT_NE(forced, nullptr) << "a load forces it";
    // The city has already initialised this site, so the second call logs an error and leaves both
    // the data and the payment slots as they were.
    forced->Initialize(list->technologiesConstructionDatas[0]);
    EXPECT_EQ(forced->GetConstructionData()->Identifier(), kFarm) << "the first data stays";
    EXPECT_EQ(forced->PaymentContainer()->CurrentValues().size(), 1u);

    city->prefabConstructionSite = nullptr;
    EXPECT_EQ(city->CreateConstructionSite(*At({2, 1}), farmData, false), nullptr);
    EXPECT_EQ(console().Messages(Engine::LogType::Error),
              (std::vector<std::string>{"Trying to initialize an already initialized site",
                                        "There is no prefab for construction site"}));
    // Only the forced site is registered; neither the locked tier nor the missing prefab left an
    // entry behind.
    EXPECT_EQ(city->ConstructionSites().size(), 1u);
}

TEST_F(ConstructionSiteTest, ABuildingReportedBySiteTheCityDoesNotKnowIsIgnored) {
    MakeScene();
    Step();
    // The site is instantiated directly, so it never enters the city's list, and the test has to
    // hand it the data that CreateConstructionSite would otherwise pass on.
    GameObject& stray = Engine::Instantiate(*siteTemplate);
    auto& site = *stray.GetComponent<ConstructionSite>();
    site.Initialize(*city->GetConstructionData(At({2, 1})));
    Pay(MakeWallet(), site);
    StepSeconds(0.6f, 0.1f);
    EXPECT_EQ(city->BuildingCount(), 0);
    // The site itself still pays, builds and reports as usual; it is the city that does not count
    // the building.
    EXPECT_EQ(journal, (std::vector<std::string>{"paid", "site built Farm(Clone)"}));
}

TEST_F(ConstructionSiteTest, TheLastBuildingOfTheCityReportsTheCityFinished) {
    level.RefreshData(Terrain::Type::Field);
    // One record and one tier are set up before the scene is made, so this single farm is all it
    // takes to complete the city.
    SetRecord({1, 1}, 1, 1, kFarm);
    tierList = {{1, 0, {}, {}}};
    MakeScene();
    Step();
    ConstructionSite* site =
        city->CreateConstructionSite(*At({1, 1}), *city->GetConstructionData(At({1, 1})), false);
    Pay(MakeWallet(), *site);
    // Payment alone does not finish the city. The message comes after the sequence's hit has put
    // the building in place.
    EXPECT_FALSE(console().Contains(Engine::LogType::Log, "City Finished"));
    StepSeconds(0.6f, 0.1f);
    EXPECT_TRUE(console().Contains(Engine::LogType::Log, "City Finished"));
    EXPECT_TRUE(city->IsCityComplete());
}

}  // namespace
}  // namespace CityTesting
