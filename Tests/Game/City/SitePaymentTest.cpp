// A construction site with a payment module: the module holds the site's payment, a saved payment comes
// back on the stacks, and the tokens go back to the pool when the building rises.
#include <gtest/gtest.h>

#include "Engine/Core/Lifecycle.h"
#include "Game/City/PaymentModule.h"
#include "Game/City/ResourceStacker.h"
#include "Game/City/ResourcesPoolObjects.h"
#include "Tests/Game/City/CityWorld.h"

namespace CityTesting {
namespace {

// Extends the site template of CityWorld with stacks and a payment module. The wiring is done in
// SetUp because the test's sites are created later, from the finished template.
class SitePaymentTest : public CityWorld {
protected:
    void SetUp() override {
        CityWorld::SetUp();
        GameObject& token = GameObject::CreateTemplate("Token");
        GameObject& poolsObject = Make("Pools");
        poolsObject.SetActive(false);
        pools = &poolsObject.AddComponent<ResourcesPoolObjects>();
        // No pickup template is given, only the token that stands for a paid unit on the stacks.
        pools->resourceData = {{Kind::AppleWood, nullptr, &token}};
        poolsObject.SetActive(true);

        GameObject& floor = GameObject::CreateTemplate("Floor");
        for (int p = 0; p < 2; ++p) Make("Point", &floor.transform());
        GameObject& stack = GameObject::CreateTemplate("Stack");
        auto& grid = stack.AddComponent<ResourceStackingGrid>();
        grid.resourceType = Kind::AppleWood;
        grid.prefabsStackingFloor = {&floor};

        auto& stacker = siteTemplate->AddComponent<ResourceStacker>();
        stacker.prefabsStackingGrids = {&grid};
        stacker.stackingsPositions = {{{&siteTemplate->transform()}}};
        auto& module = siteTemplate->AddComponent<PaymentModule>();
        // Module and site share the container already on the template, so there is one payment and
        // no second amount to keep in step.
        module.paymentContainer = siteTemplate->GetComponent<ResourcesContainer>();
        module.resourceStacker = &stacker;
        siteTemplate->GetComponent<ConstructionSite>()->paymentModule = &module;
    }

    int ActiveTokens() const { return pools->RetrievePool(Kind::AppleWood)->NonPickablePool().CountActive(); }

    ResourcesPoolObjects* pools = nullptr;
};

TEST_F(SitePaymentTest, ARestoredPaymentSitsOnTheStacksUntilTheBuildingRises) {
    MakeScene();
    Step();
    const auto data = city->GetConstructionData(At({2, 1}));
    ConstructionSite* site = city->CreateConstructionSite(*At({2, 1}), *data, false);
    ASSERT_NE(site, nullptr);
    PaymentModule* module = site->PaymentModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(site->PaymentContainer(), module->PaymentContainer());
    EXPECT_EQ(site->PaymentContainer()->GetMaxAmount(Kind::AppleWood), 3);

    // The value reads maximum 3, current 2. Restoring it must also put one token per paid unit on
    // the stacks, not just set the amount.
    site->SetCurrentPaymentValue({{Kind::AppleWood, 3, 2}});
    EXPECT_EQ(module->CurrentPaidResourceAmount(), 2);
    EXPECT_EQ(ActiveTokens(), 2);

    // The last unit fills the container; the site builds and hands its tokens back.
    Engine::Ref<ConstructionSite> alive = site;
    site->PaymentContainer()->AddResource(Kind::AppleWood, 1);
    // One second is enough for the building to stand and for both tokens to be back in the pool.
    StepSeconds(1.f);
    EXPECT_EQ(city->Buildings().size(), 1u);
    EXPECT_EQ(ActiveTokens(), 0);
    // The site itself goes later. By now the raw pointer must not be used, so the check goes
    // through the Ref, which turns false once its object is destroyed.
    StepSeconds(4.f);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace CityTesting
