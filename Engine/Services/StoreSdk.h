#pragma once
// Stand-in for the platform's store: nothing is charged. It records and logs every call, becomes available
// when initialised, and answers each purchase with the outcome a test or the demo set (purchased unless set).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Services/ServiceCallLog.h"

namespace Engine {

enum class PurchaseOutcome { Purchased = 0, Cancelled = 1, Failed = 2 };

class StoreSdk {
public:
    // Answers at once whether the store is reachable (true unless set otherwise).
    static void Initialize(std::function<void(bool available)> done);
    static bool isAvailable();
    static void SetReachable(bool value);

    static void Purchase(std::string_view productId, std::function<void(PurchaseOutcome)> done);
    static void SetPurchaseOutcome(PurchaseOutcome outcome);
    // Hands back the products bought before on this account.
    static void RestorePurchases(std::function<void(const std::vector<std::string>&)> done);
    static void SetOwnedProducts(std::vector<std::string> productIds);

    static const ServiceCallLog& log();

private:
    friend class ServicesSystem;
    static void ResetState();
};

}  // namespace Engine
