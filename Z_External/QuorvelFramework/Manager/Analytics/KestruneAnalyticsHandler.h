#pragma once
// The build's analytics back-end: forwards events to the publisher's analytics SDK once it is ready.
#include <memory>

#include "Z_External/QuorvelFramework/Manager/Analytics/AnalyticsHandler.h"

namespace Quorvel::Manager::Analytics {

class KestruneAnalyticsHandler : public AnalyticsHandler {
public:
    void Initialize() override;
    // A name of the form "a:b:c" reaches the SDK as its parts; four parts or more are refused.
    void CustomProgressionEvent(const std::string& eventName, const Events::ProgressionData& data) override;
    void CustomResourceEvent(const std::string& eventName, const Events::ResourceData& data) override;
    void CustomDesignEvent(const std::string& eventName, const Events::DesignData& data) override;
    void CustomTutorialEvent(const std::string& eventName, const Events::TutorialData& data) override;
    void CustomErrorEvent(const std::string& eventName, const Events::ErrorData& data) override;
    void CustomGameEvent(const std::string& eventName, const Events::GameEventData& data) override;

protected:
    bool ShouldCacheEvents() const override { return true; }

private:
    // The SDK keeps its ready-notice listeners for good; this lets a listener outlive the handler harmlessly.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};

}  // namespace Quorvel::Manager::Analytics
