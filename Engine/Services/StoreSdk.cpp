/*
 * Simulates a store whose answers are set beforehand and given through callbacks before each call
 * returns. Initialize copies reachability into availability, and Purchase succeeds only when the
 * store is available and the set outcome is Purchased. Bought products join the owned list that
 * RestorePurchases hands back.
 */
#include "Engine/Services/StoreSdk.h"

#include "Engine/Services/ServicesSystem.h"

namespace Engine {
namespace {

struct StoreState {
    ServiceCallLog log{"StoreSdk"};
    bool reachable = true;
    bool available = false;
    PurchaseOutcome outcome = PurchaseOutcome::Purchased;
    std::vector<std::string> owned;
};

StoreState& State() {
    ServicesSystem::EnsureRegistered();
    static StoreState state;
    return state;
}

}  // namespace

void StoreSdk::Initialize(std::function<void(bool)> done) {
    StoreState& s = State();
    s.log.Record("Initialize", {}, s.reachable ? "" : " - store unreachable");
    s.available = s.reachable;
    if (done) done(s.available);
}

bool StoreSdk::isAvailable() {
    return State().available;
}

// Takes effect at the next Initialize; until then availability and purchases stay as they were.
void StoreSdk::SetReachable(bool value) {
    State().reachable = value;
}

void StoreSdk::Purchase(std::string_view productId, std::function<void(PurchaseOutcome)> done) {
    StoreState& s = State();
    const PurchaseOutcome outcome = s.available ? s.outcome : PurchaseOutcome::Failed;
    // Indexed by the PurchaseOutcome value, so the order must follow the enum.
    static constexpr const char* notes[] = {" - purchased", " - cancelled", " - failed"};
    s.log.Record("Purchase", {std::string(productId)}, notes[static_cast<int>(outcome)]);
    // Added before the callback runs, so a restore made from inside it already includes the
    // product. Buying the same product twice lists it twice.
    if (outcome == PurchaseOutcome::Purchased) s.owned.emplace_back(productId);
    if (done) done(outcome);
}

void StoreSdk::SetPurchaseOutcome(PurchaseOutcome outcome) {
    State().outcome = outcome;
}

void StoreSdk::RestorePurchases(std::function<void(const std::vector<std::string>&)> done) {
    StoreState& s = State();
    s.log.Record("RestorePurchases");
    if (done) done(s.owned);
}

// Replaces the whole list, earlier purchases included.
void StoreSdk::SetOwnedProducts(std::vector<std::string> productIds) {
    State().owned = std::move(productIds);
}

const ServiceCallLog& StoreSdk::log() {
    return State().log;
}

void StoreSdk::ResetState() {
    State() = StoreState{};
}

}  // namespace Engine
