#pragma once
// The front for in-app purchases: one purchase request at a time, notifications when one succeeds or fails,
// and the shop screens filled once the store is available. A store back-end derives from GameIAPManager;
// DefaultIAPManager has no store behind it: available at once, no products, no purchase ever completes.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Engine/Core/Scene.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

namespace Quorvel::Manager::IAP {

enum class IAPProductType : int32_t { eConsumable = 0, eNonConsumable = 1 };
BOOST_DESCRIBE_ENUM(IAPProductType, eConsumable, eNonConsumable)

struct IAPProduct {
    std::string productId;
    std::any productData;
};

struct IAPCurrency {
    std::string currencyName;
    double amount = 0.0;
    BOOST_DESCRIBE_STRUCT(IAPCurrency, (), (currencyName, amount))
};

struct IAPData {
    std::string productId = "Null";
    IAPProductType productType = IAPProductType::eConsumable;
    std::vector<IAPCurrency> virtualMoney;
    std::string price = "Null$";
    std::string productGroupName = "None";
    std::string productGroupId = "Null";
    BOOST_DESCRIBE_STRUCT(IAPData, (),
                          (productId, productType, virtualMoney, price, productGroupName, productGroupId))
};

class GameIAPManager : public SingletonBehaviour<GameIAPManager> {
public:
    using PurchaseEvent = Engine::Event<const std::optional<IAPProduct>&>;
    using IAPManagerEvent = Engine::Event<>;

    static inline PurchaseEvent OnPurchaseSuccedded;
    static inline PurchaseEvent OnPurchaseFailed;
    static inline IAPManagerEvent OnInitializationSuccess;  // for back-ends; the base never raises them
    static inline IAPManagerEvent OnInitializationFailed;

    // Authored.
    bool callbackShopOnAvailability = true;

    virtual bool IsAvailable() const = 0;
    virtual std::optional<IAPData> GetProductData(const std::string& productId) = 0;
    virtual void RestorePurchase() = 0;

    void PurchaseProduct(IAPProduct product);
    void PurchaseProduct(const std::string& productId) { PurchaseProduct(IAPProduct{productId, {}}); }
    const std::optional<IAPProduct>& RetrieveWaitingProduct() const { return waitingProduct; }
    bool Initialized() const { return initialized; }

    template <class T>
    static T* Cast() {
        return InstanceAs<T>();
    }

    void Update() override;

protected:
    virtual bool UseCallbackForInitialization() const = 0;
    virtual void Internal_PurchaseProduct(const IAPProduct& product) = 0;
    virtual void Internal_Initialize() = 0;
    virtual void Internal_OnAvailable() {}
    virtual void PurchaseSuccess(const IAPProduct&) {}
    virtual void PurchaseFail(const std::optional<IAPProduct>&) {}

    // For the store back-end: the end of the request in progress (the id is not compared), and availability.
    void Event_OnPurchaseSuccedded(const std::string& productId);
    void Event_OnPurchaseFailed(const std::string& productId);
    void OnAvailable();

    void SingletonAwake() override { Internal_Initialize(); }

private:
    std::optional<IAPProduct> waitingProduct;
    bool initialized = false;

    BOOST_DESCRIBE_CLASS(GameIAPManager, (SingletonBehaviour<GameIAPManager>), (callbackShopOnAvailability),
                         (), ())
};

class DefaultIAPManager : public GameIAPManager {
public:
    std::vector<IAPData> products;  // nothing fills it

    bool IsAvailable() const override { return isAvailable; }
    std::optional<IAPData> GetProductData(const std::string& productId) override;
    void RestorePurchase() override {}

protected:
    bool UseCallbackForInitialization() const override { return true; }
    void Internal_PurchaseProduct(const IAPProduct&) override {}
    void Internal_Initialize() override { isAvailable = true; }

private:
    bool isAvailable = false;

    BOOST_DESCRIBE_CLASS(DefaultIAPManager, (GameIAPManager), (), (), ())
};

struct Helper {
    static bool PlatformSupportRestorePurchase() { return false; }
};

}  // namespace Quorvel::Manager::IAP
