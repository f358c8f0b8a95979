#pragma once
// Shop screens: a shop manager fills its containers (price and amount labels) from the purchase manager once
// the store is available.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Scene.h"
#include "Engine/UI/UIText.h"
#include "Z_External/QuorvelFramework/Manager/IAP/GameIAPManager.h"

namespace Quorvel::Manager::IAP {

class IAPShopManager : public Engine::Behaviour {
public:
    virtual void OnInitialize() {}
    virtual void InitializeShopContainers(GameIAPManager& manager) = 0;

    // Every active shop manager of the loaded scenes, or only those of `scene`.
    static void InitializeShop(GameIAPManager& gameIAP);
    static void InitializeShop(GameIAPManager& gameIAP, const Engine::Scene& scene);

protected:
    IAPShopManager() = default;

    BOOST_DESCRIBE_CLASS(IAPShopManager, (Engine::Behaviour), (), (), ())
};

class DefaultIAPShopContainer : public Engine::Behaviour {
public:
    std::string productId;
    Engine::Ref<Engine::UIText> price;
    Engine::Ref<Engine::UIText> amount;

    BOOST_DESCRIBE_CLASS(DefaultIAPShopContainer, (Engine::Behaviour), (productId, price, amount), (), ())
};

class DefaultIAPShopManager : public IAPShopManager {
public:
    std::vector<Engine::Ref<DefaultIAPShopContainer>> containers;
    bool displayVirtualCurrencyName = true;
    std::string amountFormat = "F0";  // fixed point with the number of decimals after the F

    void InitializeShopContainers(GameIAPManager& manager) override;

    BOOST_DESCRIBE_CLASS(DefaultIAPShopManager, (IAPShopManager),
                         (containers, displayVirtualCurrencyName, amountFormat), (), ())
};

}  // namespace Quorvel::Manager::IAP
