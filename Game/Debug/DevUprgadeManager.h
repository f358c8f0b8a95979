#pragma once
// Holds the developer upgrades the building upgrades add up, created on first use.
#include <boost/describe.hpp>

#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class DevUprgadeManager : public Quorvel::SingletonBehaviour<DevUprgadeManager> {
public:
    float projectileSpeedUpgrade = 0.f;  // the sum of the projectile-speed bonuses applied
    int damageUpgrade = 0;

    // The registered instance; without one, an object "Generated_DevUpgradeManager" carrying a new one.
    static DevUprgadeManager& Get();

    BOOST_DESCRIBE_CLASS(DevUprgadeManager, (Quorvel::SingletonBehaviour<DevUprgadeManager>),
                         (projectileSpeedUpgrade, damageUpgrade), (), ())
};
