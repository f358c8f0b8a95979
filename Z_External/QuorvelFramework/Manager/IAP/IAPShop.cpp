/*
 * Fills shop displays with product data from the purchase manager. The static InitializeShop calls
 * find the shop managers, in one scene or in general, and let each fill its own containers. The
 * default shop looks up each container's product and writes its price and formatted amount.
 */
#include "Z_External/QuorvelFramework/Manager/IAP/IAPShop.h"

#include <cstdio>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Quorvel::Manager::IAP::IAPShopManager, Engine::Behaviour,
                     "Quorvel.Manager.IAP.IAPShopManager")
ENGINE_REGISTER_TYPE(Quorvel::Manager::IAP::DefaultIAPShopManager, Quorvel::Manager::IAP::IAPShopManager,
                     "Quorvel.Manager.IAP.DefaultIAPShopManager")
ENGINE_REGISTER_TYPE(Quorvel::Manager::IAP::DefaultIAPShopContainer, Engine::Behaviour,
                     "Quorvel.Manager.IAP.DefaultIAPShopContainer")

namespace Quorvel::Manager::IAP {

namespace {

// "F<n>": fixed point with n decimals (n from 0 to 9); anything else reads as "F0".
std::string FormatAmount(double amount, const std::string& format) {
    int decimals = 0;
    // With 4.5, "F2" gives "4.50". "F12" is too long and "N2" has the wrong letter, so both are
    // read as no decimals.
    if (format.size() == 2 && (format[0] == 'F' || format[0] == 'f') && format[1] >= '0' && format[1] <= '9')
        decimals = format[1] - '0';
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, amount);
    return text;
}

}  // namespace

void IAPShopManager::InitializeShop(GameIAPManager& gameIAP) {
    for (IAPShopManager* shop : Engine::FindObjectsOfType<IAPShopManager>())
        shop->InitializeShopContainers(gameIAP);
}

void IAPShopManager::InitializeShop(GameIAPManager& gameIAP, const Engine::Scene& scene) {
    // Scenes are compared by address, so the caller must pass the scene object itself, not a copy.
    for (IAPShopManager* shop : Engine::FindObjectsOfType<IAPShopManager>())
        if (shop->gameObject().scene() == &scene) shop->InitializeShopContainers(gameIAP);
}

void DefaultIAPShopManager::InitializeShopContainers(GameIAPManager& manager) {
    for (const auto& container : containers) {
        if (!container) continue;
        const std::optional<IAPData> data = manager.GetProductData(container->productId);
        // "Null" is the default id of IAPData, so a record that was never filled in is treated
        // like a missing product. The container's texts stay as they were.
        if (!data || data->productId == "Null") continue;
        if (container->price) container->price->text = data->price;
        if (!container->amount) continue;
        // A product without virtual money clears the amount, so no earlier or authored text
        // remains beside the new price.
        if (data->virtualMoney.empty()) {
            container->amount->text.clear();
            continue;
        }
        // Only the first currency is shown. An amount of 500 named "Gems" with "F0" reads "500
        // Gems", or "500" when names are turned off.
        const IAPCurrency& first = data->virtualMoney.front();
        container->amount->text = FormatAmount(first.amount, amountFormat) +
                                  (displayVirtualCurrencyName ? " " + first.currencyName : "");
    }
}

}  // namespace Quorvel::Manager::IAP
