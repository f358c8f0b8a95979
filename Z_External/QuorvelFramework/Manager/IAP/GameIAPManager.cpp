/*
 * Runs the purchase cycle and the switch to an available store. PurchaseProduct fills a single
 * waiting slot and asks the back-end, whose success or failure call empties the slot and notifies
 * listeners first, then the virtual hook. Availability is either polled in Update or reported by
 * the back-end, and OnAvailable acts on it once.
 */
#include "Z_External/QuorvelFramework/Manager/IAP/GameIAPManager.h"

#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Manager/IAP/IAPShop.h"

ENGINE_REGISTER_TYPE(Quorvel::Manager::IAP::GameIAPManager, Engine::Behaviour,
                     "Quorvel.Manager.IAP.GameIAPManager")
ENGINE_REGISTER_TYPE(Quorvel::Manager::IAP::DefaultIAPManager, Quorvel::Manager::IAP::GameIAPManager,
                     "Quorvel.Manager.IAP.DefaultIAPManager")

namespace Quorvel::Manager::IAP {

void GameIAPManager::PurchaseProduct(IAPProduct product) {
    if (waitingProduct) {
        Log::LogMsg(Log::MsgType::Error, "BaseIAPManager",
                    "Unable to add a specific product in wiaiting line", &gameObject());
        return;
    }
    waitingProduct = std::move(product);
    Internal_PurchaseProduct(*waitingProduct);
}

void GameIAPManager::Event_OnPurchaseSuccedded(const std::string&) {
    if (!waitingProduct) return;
    const IAPProduct product = std::move(*waitingProduct);
    // Emptied before the notifications, so a listener may start the next purchase at once instead
    // of being refused. A second success call for the same request finds no product and is
    // ignored.
    waitingProduct.reset();
    OnPurchaseSuccedded.Raise(product);
    PurchaseSuccess(product);
}

void GameIAPManager::Event_OnPurchaseFailed(const std::string&) {
    const std::optional<IAPProduct> product = std::move(waitingProduct);
    // Needed because a moved-from optional still counts as holding a value. Unlike success, a
    // failure with nothing waiting is still raised, with an empty product.
    waitingProduct.reset();
    OnPurchaseFailed.Raise(product);
    PurchaseFail(product);
}

void GameIAPManager::Update() {
    if (!UseCallbackForInitialization() && IsAvailable() && !initialized) OnAvailable();
}

void GameIAPManager::OnAvailable() {
    if (!initialized) {
        if (callbackShopOnAvailability) IAPShopManager::InitializeShop(*this);
        Internal_OnAvailable();
    }
    // Set last, so Initialized() is still false while the shops are filled and the hook runs.
    initialized = true;
}

std::optional<IAPData> DefaultIAPManager::GetProductData(const std::string& productId) {
    if (isAvailable)
        for (const IAPData& data : products)
            if (data.productId == productId) return data;
    Log::LogMsg(Log::MsgType::Error, "DefaultIAPManager",
                "Unable to find specific data of the product id :" + productId +
                    (isAvailable ? "[Missing]" : "[NotAvailable]"),
                &gameObject());
    return std::nullopt;
}

}  // namespace Quorvel::Manager::IAP
