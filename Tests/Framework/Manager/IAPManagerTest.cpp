/*
 * Checks purchases and the shop display, first on a test store that is told when to succeed, fail
 * or become available, then on the default and the SDK-backed managers. A purchase puts one
 * product in the waiting slot; success or failure takes it out and tells both the overridden hook
 * and a static event. Availability is announced once and fills the shop containers from the
 * product list. Listeners on the static events are removed before the vectors they capture go.
 */
#include "Z_External/QuorvelFramework/Manager/IAP/GameIAPManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Services/StoreSdk.h"
#include "Engine/UI/UIText.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Manager/IAP/IAPShop.h"
#include "Z_External/QuorvelFramework/Manager/IAP/SdkIAPManager.h"

namespace Engine::Testing {
namespace {

using namespace Quorvel::Manager::IAP;

// A store that knows two products and ends each request when told.
class TestStore : public DefaultIAPManager {
public:
    // Has to be set before a hook runs, since the hooks write through it directly; MakeStore does
    // so while the object is inactive.
    std::vector<std::string>* log = nullptr;
    void Succeed() { Event_OnPurchaseSuccedded(""); }
    void Fail() { Event_OnPurchaseFailed(""); }
    void BecomeAvailable() { OnAvailable(); }

protected:
    void Internal_OnAvailable() override { log->push_back("available"); }
    void PurchaseSuccess(const IAPProduct& product) override {
        log->push_back("success " + product.productId);
    }
    // The product is absent when a failure arrives with no request waiting, and the log then says
    // none.
    void PurchaseFail(const std::optional<IAPProduct>& product) override {
        log->push_back("fail " + (product ? product->productId : std::string("none")));
    }
};

class IAPManagerTest : public World {
protected:
    TestStore& MakeStore() {
        GameObject& object = Make("Store");
        // Inactive while the log and the products are filled in, so that nothing starts on a
        // half-built store.
        object.SetActive(false);
        auto& store = object.AddComponent<TestStore>();
        store.log = &log;
        IAPData gems;
        gems.productId = "gems_pack";
        gems.price = "1.99$";
        gems.virtualMoney = {{"Gems", 1500.0}};
        // Carries no virtual money, which leaves its amount text blank in the shop.
        IAPData noMoney;
        noMoney.productId = "no_ads";
        noMoney.price = "2.99$";
        store.products = {gems, noMoney};
        object.SetActive(true);
        return store;
    }
    DefaultIAPShopContainer& MakeContainer(DefaultIAPShopManager& shop, const std::string& id) {
        GameObject& object = Make(id, &shop.transform());
        auto& container = object.AddComponent<DefaultIAPShopContainer>();
        container.productId = id;
        container.price = &Make("Price", &object.transform()).AddComponent<UIText>();
        container.amount = &Make("Amount", &object.transform()).AddComponent<UIText>();
        // A marker: if this text is still there after the fill, the container was left alone.
        container.price->text = "authored";
        shop.containers.push_back(&container);
        return container;
    }
    std::vector<std::string> log;
};

TEST_F(IAPManagerTest, OneRequestAtATimeAndEachEndTellsItsProduct) {
    TestStore& store = MakeStore();
    std::vector<std::string> told;
    // The product is read without a check because a success is told only for a waiting product, as
    // the second Succeed below shows.
    const EventToken success = GameIAPManager::OnPurchaseSuccedded.Add(
        [&](const std::optional<IAPProduct>& p) { told.push_back("succeeded " + p->productId); });
    const EventToken failure = GameIAPManager::OnPurchaseFailed.Add(
        [&](const std::optional<IAPProduct>& p) { told.push_back("failed " + (p ? p->productId : "none")); });
    store.PurchaseProduct("gems_pack");
    // Refused because gems_pack still waits; the slot is not overwritten and no_ads is not queued
    // for later.
    store.PurchaseProduct("no_ads");
    EXPECT_TRUE(console().Contains(LogType::Error, "Unable to add a specific product in wiaiting line"));
    EXPECT_EQ(store.RetrieveWaitingProduct()->productId, "gems_pack");
    store.Succeed();
    store.Succeed();  // nothing pending: nothing happens
    store.PurchaseProduct("no_ads");
    store.Fail();
    store.Fail();  // nothing pending: still told, with no product
    EXPECT_EQ(told, (std::vector<std::string>{"succeeded gems_pack", "failed no_ads", "failed none"}));
    EXPECT_EQ(log, (std::vector<std::string>{"success gems_pack", "fail no_ads", "fail none"}));
    GameIAPManager::OnPurchaseSuccedded.Remove(success);
    GameIAPManager::OnPurchaseFailed.Remove(failure);
}

TEST_F(IAPManagerTest, AvailabilityFillsTheShopsOnce) {
    GameObject& shopObject = Make("Shop");
    auto& shop = shopObject.AddComponent<DefaultIAPShopManager>();
    // The three ids cover a product with virtual money, one without, and one the store does not
    // know.
    auto& gems = MakeContainer(shop, "gems_pack");
    auto& noAds = MakeContainer(shop, "no_ads");
    auto& missing = MakeContainer(shop, "unknown");
    TestStore& store = MakeStore();
    Step();
    EXPECT_TRUE(log.empty()) << "this store tells its availability itself";
    store.BecomeAvailable();
    // The second announcement is ignored: the log below holds a single line.
    store.BecomeAvailable();
    EXPECT_EQ(log, (std::vector<std::string>{"available"}));
    EXPECT_EQ(gems.price->text, "1.99$");
    // By default 1500.0 is written without decimals and the currency name follows.
    EXPECT_EQ(gems.amount->text, "1500 Gems");
    EXPECT_EQ(noAds.price->text, "2.99$");
    EXPECT_EQ(noAds.amount->text, "");
    EXPECT_EQ(missing.price->text, "authored");
    // The error comes from the unknown id, which does not stop the other containers from being
    // filled.
    EXPECT_EQ(console().Count(LogType::Error), 1);
    EXPECT_TRUE(console().Contains(LogType::Error,
                                   "Unable to find specific data of the product id :unknown[Missing]"));

    shop.displayVirtualCurrencyName = false;
    shop.amountFormat = "F2";
    // Called directly, because a repeated announcement would not fill the shop again. In F2
    // without the name, 1500.0 becomes 1500.00.
    shop.InitializeShopContainers(store);
    EXPECT_EQ(gems.amount->text, "1500.00");
}

TEST_F(IAPManagerTest, TheDefaultManagerNeverCompletesARequest) {
    GameObject& object = Make("Default");
    auto& store = object.AddComponent<DefaultIAPManager>();
    EXPECT_TRUE(store.IsAvailable());
    store.PurchaseProduct("anything");
    Step(3);
    EXPECT_TRUE(store.RetrieveWaitingProduct().has_value());
    EXPECT_FALSE(store.GetProductData("anything").has_value());
    EXPECT_FALSE(Quorvel::Manager::IAP::Helper::PlatformSupportRestorePurchase());
}

TEST_F(IAPManagerTest, TheStoreManagerMeetsEveryOutcomeAndRestores) {
    StoreSdk::SetOwnedProducts({"no_ads"});
    GameObject& object = Make("Store");
    auto& store = object.AddComponent<SdkIAPManager>();
    EXPECT_TRUE(store.IsAvailable());
    EXPECT_TRUE(store.Initialized()) << "the store tells its availability";
    std::vector<std::string> told;
    const EventToken success = GameIAPManager::OnPurchaseSuccedded.Add(
        [&](const std::optional<IAPProduct>& p) { told.push_back("succeeded " + p->productId); });
    const EventToken failure = GameIAPManager::OnPurchaseFailed.Add(
        [&](const std::optional<IAPProduct>& p) { told.push_back("failed " + p->productId); });
    // Cancelled and failed purchases are both told as a failure, so the loop gives one success and
    // two failures.
    for (PurchaseOutcome outcome :
         {PurchaseOutcome::Purchased, PurchaseOutcome::Cancelled, PurchaseOutcome::Failed}) {
        StoreSdk::SetPurchaseOutcome(outcome);
        store.PurchaseProduct("gems_pack");
        EXPECT_FALSE(store.RetrieveWaitingProduct().has_value()) << "every outcome ends the request";
    }
    // Restoring tells an ordinary success for no_ads, owned from the start, and for gems_pack,
    // bought in the first pass of the loop.
    store.RestorePurchase();
    EXPECT_EQ(told, (std::vector<std::string>{"succeeded gems_pack", "failed gems_pack", "failed gems_pack",
                                              "succeeded no_ads", "succeeded gems_pack"}));
    GameIAPManager::OnPurchaseSuccedded.Remove(success);
    GameIAPManager::OnPurchaseFailed.Remove(failure);
}

TEST_F(IAPManagerTest, AnUnreachableStoreStaysUnavailable) {
    // Has to come before the component is added, as the manager contacts the store when it starts.
    StoreSdk::SetReachable(false);
    auto& store = Make("Store").AddComponent<SdkIAPManager>();
    Step();
    EXPECT_FALSE(store.Initialized());
    store.PurchaseProduct("gems_pack");
    EXPECT_FALSE(store.RetrieveWaitingProduct().has_value()) << "refused by the store, told as failed";
}

}  // namespace
}  // namespace Engine::Testing
