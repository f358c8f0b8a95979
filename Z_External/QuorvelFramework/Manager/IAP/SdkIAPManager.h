#pragma once
// The purchase manager served by the platform's store: its products are authored, purchases go to the store
// and come back purchased (success) or cancelled or failed (failure).
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Z_External/QuorvelFramework/Manager/IAP/GameIAPManager.h"

namespace Quorvel::Manager::IAP {

class SdkIAPManager : public GameIAPManager {
public:
    std::vector<IAPData> products;  // authored

    bool IsAvailable() const override;
    std::optional<IAPData> GetProductData(const std::string& productId) override;
    // Products bought before are told as successful purchases, one after another.
    void RestorePurchase() override;

protected:
    bool UseCallbackForInitialization() const override { return true; }
    void Internal_PurchaseProduct(const IAPProduct& product) override;
    void Internal_Initialize() override;

    BOOST_DESCRIBE_CLASS(SdkIAPManager, (GameIAPManager), (products), (), ())
};

}  // namespace Quorvel::Manager::IAP
