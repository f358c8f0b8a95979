/*
 * Connects the purchase manager to the platform's store: it starts the store, looks up authored
 * products, and sends purchases and restores. The store answers through callbacks, which hand the
 * results to handlers inherited from the base manager. Product lookup needs the store to be
 * available, so before then it logs an error and finds nothing.
 */
#include "Z_External/QuorvelFramework/Manager/IAP/SdkIAPManager.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Services/StoreSdk.h"

ENGINE_REGISTER_TYPE(Quorvel::Manager::IAP::SdkIAPManager, Quorvel::Manager::IAP::GameIAPManager,
                     "Quorvel.Manager.IAP.SdkIAPManager")

namespace Quorvel::Manager::IAP {

bool SdkIAPManager::IsAvailable() const {
    return Engine::StoreSdk::isAvailable();
}

void SdkIAPManager::Internal_Initialize() {
    Engine::Ref<SdkIAPManager> self = this;
    // The manager can be gone when the store answers, so the callback tests its reference first;
    // an unavailable store leads to no call at all.
    Engine::StoreSdk::Initialize([self](bool available) {
        if (self && available) self->OnAvailable();
    });
}

std::optional<IAPData> SdkIAPManager::GetProductData(const std::string& productId) {
    if (IsAvailable())
        for (const IAPData& data : products)
            if (data.productId == productId) return data;
    Log::LogMsg(Log::MsgType::Error, "SdkIAPManager",
                "Unable to find specific data of the product id :" + productId +
                    (IsAvailable() ? "[Missing]" : "[NotAvailable]"),
                &gameObject());
    return std::nullopt;
}

void SdkIAPManager::Internal_PurchaseProduct(const IAPProduct& product) {
    Engine::Ref<SdkIAPManager> self = this;
    // The id is copied because the callback may run after product, a reference, has ended.
    const std::string id = product.productId;
    Engine::StoreSdk::Purchase(id, [self, id](Engine::PurchaseOutcome outcome) {
        if (!self) return;
        if (outcome == Engine::PurchaseOutcome::Purchased)
            self->Event_OnPurchaseSuccedded(id);
        else
            self->Event_OnPurchaseFailed(id);
    });
}

void SdkIAPManager::RestorePurchase() {
    Engine::Ref<SdkIAPManager> self = this;
    Engine::StoreSdk::RestorePurchases([self](const std::vector<std::string>& owned) {
        for (const std::string& id : owned) {
            if (!self) return;
            // Told like a purchase, without touching the request in progress.
            const IAPProduct product{id, {}};
            OnPurchaseSuccedded.Raise(product);
            self->PurchaseSuccess(product);
        }
    });
}

}  // namespace Quorvel::Manager::IAP
