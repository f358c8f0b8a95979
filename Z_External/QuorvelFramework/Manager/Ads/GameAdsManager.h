#pragma once
// The front for advertisements: interstitials, rewarded ads (whose end says whether the reward was earned)
// and a banner. One request at a time: an ad is played at once when ready, or loaded first and played when
// the load succeeds; failed loads are retried after a second of real time. The ad service sits behind a
// handler; the default one logs each call and reports success at once.
#include <any>
#include <functional>
#include <memory>

#include <boost/describe.hpp>

#include "Engine/Core/Event.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

namespace Quorvel::Manager::Ads {

class GameAdsManager : public SingletonBehaviour<GameAdsManager> {
public:
    using AdsEvent = Engine::Event<>;
    using RewardedEvent = Engine::Event<bool>;
    using RewardedCallback = std::function<void(bool isValid, const std::any& data)>;

    static inline AdsEvent OnInterstitialStart;
    static inline AdsEvent OnInterstitialEnd;
    static inline AdsEvent OnRewardedStart;
    static inline RewardedEvent OnRewardedEnd;

    // The ad service. Progress comes back only through the notifications, each bound to the manager.
    class AdsHandler {
    public:
        explicit AdsHandler(GameAdsManager& manager);
        virtual ~AdsHandler() = default;

        virtual bool IsAvailable() const = 0;
        virtual bool IsInterstitialReady() const = 0;
        virtual bool IsRewardedReady() const = 0;
        virtual void Initialize() = 0;
        virtual void PlayInterstitial() = 0;
        virtual void PlayRewarded() = 0;
        virtual void LoadRewarded() = 0;
        virtual void LoadInterstitial() = 0;
        virtual void ShowBanner() = 0;
        virtual void HideBanner() = 0;

    protected:
        GameAdsManager& AdsManager() const { return adsManager; }
        void OnInitialized() const { adsManager.Handler_Initialized(); }
        void OnBannerLoadSuccess() const { adsManager.Handler_BannerLoaded(); }
        void OnBannerLoadFail() const { adsManager.Handler_BannerFailed(); }
        void OnInterstitialLoadSuccess() const { adsManager.Handler_InterstitialLoaded(); }
        void OnInterstitialLoadFail() const { adsManager.Handler_InterstitialLoadFailed(); }
        void OnInterstitialStart() const { adsManager.Handler_InterstitialStarted(); }
        void OnInterstitialEnd() const { adsManager.Handler_InterstitialEnded(); }
        void OnRewardedLoadSuccess() const { adsManager.Handler_RewardedLoaded(); }
        void OnRewardedLoadFail() const { adsManager.Handler_RewardedLoadFailed(); }
        void OnRewardedStart() const { adsManager.Handler_RewardedStarted(); }
        void OnRewardedEnd(bool isValid) const { adsManager.Handler_RewardedEnded(isValid); }

    private:
        GameAdsManager& adsManager;
    };

    // Authored.
    bool forceLoadingAds = true;

    // An ad shown through a handler set before the manager wakes, else through the default handler.
    std::unique_ptr<AdsHandler> adsHandler;

    void PlayInterstitial(std::function<void()> callback = {});
    void PlayRewarded(RewardedCallback callback, std::any rewardedData = {});
    void LoadInterstitial();
    void LoadRewarded();
    bool IsInterstitialReady() const { return adsHandler && adsHandler->IsInterstitialReady(); }
    bool IsRewardedReady() const { return adsHandler && adsHandler->IsRewardedReady(); }
    bool IsAvailable() const { return adsHandler && adsHandler->IsAvailable(); }
    bool IsPlayingAds() const { return isPlayingAds; }
    bool IsRequestingAds() const { return requestingAds; }
    bool AdsEnabled() const { return adsEnabled; }
    void SetAdsEnabled(bool value);

    // This manager as a T; null when none is registered; a manager of another type throws.
    template <class T>
    static T* Cast() {
        return InstanceAs<T>();
    }

protected:
    virtual bool CanPlayInterstitial() { return true; }
    virtual bool CanPlayRewarded() { return true; }
    void SingletonAwake() override;

private:
    class DefaultAdsHandler;

    void Handler_Initialized();
    void Handler_BannerLoaded();
    void Handler_BannerFailed();
    void Handler_InterstitialLoaded();
    void Handler_InterstitialLoadFailed();
    void Handler_InterstitialStarted();
    void Handler_InterstitialEnded();
    void Handler_RewardedLoaded();
    void Handler_RewardedLoadFailed();
    void Handler_RewardedStarted();
    void Handler_RewardedEnded(bool isValid);
    void ApplyBannerRule();
    void LoadAds();
    void RetryLater(void (AdsHandler::*load)());

    bool isPlayingAds = false;
    bool requestingAds = false;
    bool loadAndRequestAd = false;  // the pending request had to load first; shared by both kinds
    bool adsEnabled = true;         // interstitials and the banner; rewarded ads ignore it
    RewardedCallback rewardedCallback;
    std::function<void()> interstitialCallback;
    std::any cachedRewarededData;

    BOOST_DESCRIBE_CLASS(GameAdsManager, (SingletonBehaviour<GameAdsManager>), (forceLoadingAds), (), ())
};

}  // namespace Quorvel::Manager::Ads
