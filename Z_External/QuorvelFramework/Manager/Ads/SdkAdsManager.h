#pragma once
// The ads manager served by the platform's advertising SDK instead of the logging default.
#include <boost/describe.hpp>

#include "Z_External/QuorvelFramework/Manager/Ads/GameAdsManager.h"

namespace Quorvel::Manager::Ads {

class SdkAdsManager : public GameAdsManager {
protected:
    void SingletonAwake() override;

    BOOST_DESCRIBE_CLASS(SdkAdsManager, (GameAdsManager), (), (), ())
};

}  // namespace Quorvel::Manager::Ads
