/*
 * Connects the ads manager to the static AdsSdk. On awake the manager installs a handler that
 * turns play, load and banner calls into SDK calls carrying an ad kind. Answers come back through
 * one listener, handed over in Initialize, whose callbacks are sorted by kind into the handler's
 * own notifications.
 */
#include "Z_External/QuorvelFramework/Manager/Ads/SdkAdsManager.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Services/AdsSdk.h"

ENGINE_REGISTER_TYPE(Quorvel::Manager::Ads::SdkAdsManager, Quorvel::Manager::Ads::GameAdsManager,
                     "Quorvel.Manager.Ads.SdkAdsManager")

namespace Quorvel::Manager::Ads {

namespace {

using Engine::AdKind;
using Engine::AdsSdk;

// Passes the manager's calls to the SDK and its answers back as the handler's notifications.
class SdkAdsHandler final : public GameAdsManager::AdsHandler {
public:
    using AdsHandler::AdsHandler;
    bool IsAvailable() const override { return AdsSdk::isInitialized(); }
    bool IsInterstitialReady() const override { return AdsSdk::IsReady(AdKind::Interstitial); }
    bool IsRewardedReady() const override { return AdsSdk::IsReady(AdKind::Rewarded); }
    void Initialize() override {
        Engine::AdsSdkListener listener;
        listener.initialized = [this] { OnInitialized(); };
        listener.loaded = [this](AdKind kind, Engine::AdLoadOutcome outcome) { Loaded(kind, outcome); };
        // A banner start matches neither test, so it raises no notification; the same goes for a
        // banner in the finished callback.
        listener.started = [this](AdKind kind) {
            if (kind == AdKind::Interstitial) OnInterstitialStart();
            if (kind == AdKind::Rewarded) OnRewardedStart();
        };
        listener.finished = [this](AdKind kind, Engine::AdShowOutcome outcome) {
            // The outcome is ignored here: an interstitial that did not show properly still
            // reports its end.
            if (kind == AdKind::Interstitial) OnInterstitialEnd();
            // Only an ad watched to its end earns the reward.
            if (kind == AdKind::Rewarded) OnRewardedEnd(outcome == Engine::AdShowOutcome::Shown);
        };
        AdsSdk::Initialize(std::move(listener));
    }
    void PlayInterstitial() override { AdsSdk::Show(AdKind::Interstitial); }
    void PlayRewarded() override { AdsSdk::Show(AdKind::Rewarded); }
    void LoadRewarded() override { AdsSdk::Load(AdKind::Rewarded); }
    void LoadInterstitial() override { AdsSdk::Load(AdKind::Interstitial); }
    void ShowBanner() override { AdsSdk::Show(AdKind::Banner); }
    void HideBanner() override { AdsSdk::HideBanner(); }

private:
    void Loaded(AdKind kind, Engine::AdLoadOutcome outcome) const {
        // Every outcome other than Loaded counts as a failed load, so each answer for a known kind
        // gives exactly one notification.
        const bool ok = outcome == Engine::AdLoadOutcome::Loaded;
        if (kind == AdKind::Interstitial) ok ? OnInterstitialLoadSuccess() : OnInterstitialLoadFail();
        if (kind == AdKind::Rewarded) ok ? OnRewardedLoadSuccess() : OnRewardedLoadFail();
        if (kind == AdKind::Banner) ok ? OnBannerLoadSuccess() : OnBannerLoadFail();
    }
};

}  // namespace

void SdkAdsManager::SingletonAwake() {
    // Set before the base awake runs, so that step already sees this handler; one that is already
    // in place is kept.
    if (!adsHandler) adsHandler = std::make_unique<SdkAdsHandler>(*this);
    GameAdsManager::SingletonAwake();
}

}  // namespace Quorvel::Manager::Ads
