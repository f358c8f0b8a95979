/*
 * Takes an ad request through checks, an optional load, play and end, calling the handler and
 * being moved on by its notifications. A request sets requestingAds, the start notification trades
 * that for isPlayingAds, and the end notification runs the callback, raises the event and clears
 * the state. While either flag is set, further requests are refused. A handler may notify from
 * inside the call made to it, as the default one does, so flags and callbacks are stored before
 * the handler is called.
 */
#include "Z_External/QuorvelFramework/Manager/Ads/GameAdsManager.h"

#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Helper/FunctionHelper.h"

ENGINE_REGISTER_TYPE(Quorvel::Manager::Ads::GameAdsManager, Engine::Behaviour,
                     "Quorvel.Manager.Ads.GameAdsManager")

namespace Quorvel::Manager::Ads {

namespace {
constexpr const char* kTag = "GameAdsManager";
}

GameAdsManager::AdsHandler::AdsHandler(GameAdsManager& manager) : adsManager(manager) {}

// No ad service: every call is logged and succeeds at once. An ad is told as started before it is told as
// ended, as a real service does, so that the request it answers is closed.
class GameAdsManager::DefaultAdsHandler final : public AdsHandler {
public:
    using AdsHandler::AdsHandler;
    bool IsAvailable() const override { return true; }
    bool IsInterstitialReady() const override { return true; }
    bool IsRewardedReady() const override { return true; }
    void Initialize() override { Note("Initialize()"); }
    void LoadInterstitial() override {
        Note("LoadInterstitial()");
        // Reported before this call returns; with no request waiting on the load, the manager
        // ignores it.
        OnInterstitialLoadSuccess();
    }
    void LoadRewarded() override {
        Note("LoadRewarded()");
        OnRewardedLoadSuccess();
    }
    void PlayInterstitial() override {
        Note("PlayInterstitial()");
        OnInterstitialStart();
        OnInterstitialEnd();
    }
    void PlayRewarded() override {
        Note("PlayRewarded()");
        OnRewardedStart();
        OnRewardedEnd(true);
    }
    void ShowBanner() override { Note("ShowBanner()"); }
    void HideBanner() override { Note("HideBanner()"); }

private:
    static void Note(const char* call) { Log::LogMsg(Log::MsgType::Msg, "DefaultAdsHandler", call); }
};

void GameAdsManager::SingletonAwake() {
    // A handler assigned before waking is kept.
    if (!adsHandler) adsHandler = std::make_unique<DefaultAdsHandler>(*this);
    adsHandler->Initialize();
}

void GameAdsManager::ApplyBannerRule() {
    // The switch can be changed before there is a handler; the value is kept and applied when the
    // handler reports that it is initialized.
    if (!adsHandler) return;
    if (adsEnabled)
        adsHandler->ShowBanner();
    else
        adsHandler->HideBanner();
}

void GameAdsManager::LoadAds() {
    // This call checks adsEnabled itself, so with ads off just the rewarded ad is loaded.
    LoadInterstitial();
    if (adsHandler) adsHandler->LoadRewarded();
}

void GameAdsManager::LoadInterstitial() {
    if (adsEnabled && adsHandler) adsHandler->LoadInterstitial();
}

void GameAdsManager::LoadRewarded() {
    if (adsHandler) adsHandler->LoadRewarded();
}

void GameAdsManager::SetAdsEnabled(bool value) {
    if (value == adsEnabled) return;
    adsEnabled = value;
    ApplyBannerRule();
}

void GameAdsManager::Handler_Initialized() {
    ApplyBannerRule();
    if (forceLoadingAds) LoadAds();
}

void GameAdsManager::Handler_BannerLoaded() {
    // A banner that finishes loading after ads were switched off stays hidden.
    if (adsEnabled && adsHandler) adsHandler->ShowBanner();
}

void GameAdsManager::Handler_BannerFailed() {
    Log::LogMsg(Log::MsgType::Error, kTag, "Unable to load the banner");
}

void GameAdsManager::Handler_InterstitialLoaded() {
    if (!loadAndRequestAd) return;
    // Cleared before playing: a handler that plays and reloads within this call would otherwise
    // find the flag still set and play again on each load.
    loadAndRequestAd = false;
    adsHandler->PlayInterstitial();
}

void GameAdsManager::Handler_RewardedLoaded() {
    if (!loadAndRequestAd) return;
    loadAndRequestAd = false;
    adsHandler->PlayRewarded();
}

// Retried on the real clock, so a game paused through the time scale keeps loading.
void GameAdsManager::RetryLater(void (AdsHandler::*load)()) {
    // Waits one second, then uses whichever handler is set at that time. Another failure comes
    // back here, so loading repeats until it succeeds, and a request waiting in loadAndRequestAd
    // stays pending meanwhile.
    StartRoutine(Helper::FunctionHelper::WaitForRealtimeAndExecute(1.f, [this, load] {
        if (adsHandler) (adsHandler.get()->*load)();
    }));
}

void GameAdsManager::Handler_InterstitialLoadFailed() {
    if (forceLoadingAds) RetryLater(&AdsHandler::LoadInterstitial);
}

void GameAdsManager::Handler_RewardedLoadFailed() {
    if (forceLoadingAds) RetryLater(&AdsHandler::LoadRewarded);
}

void GameAdsManager::Handler_InterstitialStarted() {
    requestingAds = false;
    isPlayingAds = true;
    OnInterstitialStart.Raise();
}

void GameAdsManager::Handler_RewardedStarted() {
    requestingAds = false;
    isPlayingAds = true;
    OnRewardedStart.Raise();
}

void GameAdsManager::Handler_InterstitialEnded() {
    // The request ends with its ad, also when a handler never told the start.
    requestingAds = false;
    // The callback runs before the event's listeners, and both run before the next ads are loaded.
    if (interstitialCallback) interstitialCallback();
    OnInterstitialEnd.Raise();
    interstitialCallback = nullptr;
    isPlayingAds = false;
    if (forceLoadingAds) LoadAds();
}

void GameAdsManager::Handler_RewardedEnded(bool isValid) {
    requestingAds = false;
    // The callback gets the cached data by reference, so the data is reset only after it has
    // returned.
    if (rewardedCallback) rewardedCallback(isValid, cachedRewarededData);
    OnRewardedEnd.Raise(isValid);
    rewardedCallback = nullptr;
    cachedRewarededData.reset();
    // Held until the callback and listeners are done, so an ad they ask for is refused if this
    // one's start was told.
    isPlayingAds = false;
    if (forceLoadingAds) LoadAds();
}

void GameAdsManager::PlayInterstitial(std::function<void()> callback) {
    // With ads off the request ends at once: the callback and OnInterstitialEnd still fire,
    // without OnInterstitialStart, so game flow that waits for the end goes on. Being first, this
    // check works without a handler too.
    if (!adsEnabled) {
        interstitialCallback = std::move(callback);
        Handler_InterstitialEnded();
        return;
    }
    // Past this check adsHandler is not null. A refused request drops its callback without calling
    // it.
    if (!IsAvailable()) {
        Log::LogMsg(Log::MsgType::Error, kTag, "Unable to play interstitial [NotAvailable]", &gameObject());
        return;
    }
    if (isPlayingAds || requestingAds) {
        Log::LogMsg(Log::MsgType::Error, kTag,
                    "Unable to play interstitial ads [AlreadyDisplayingAds or Requesting]", &gameObject());
        return;
    }
    // A derived class can veto here without a log line; nothing has been stored yet, so no state
    // needs undoing.
    if (!CanPlayInterstitial()) return;
    interstitialCallback = std::move(callback);
    requestingAds = true;
    if (adsHandler->IsInterstitialReady()) {
        adsHandler->PlayInterstitial();
    } else {
        // Set before the load, because success may be reported inside the call and would then find
        // no request to play.
        loadAndRequestAd = true;
        adsHandler->LoadInterstitial();
    }
}

void GameAdsManager::PlayRewarded(RewardedCallback callback, std::any rewardedData) {
    // There is no adsEnabled check here: rewarded ads play even with ads switched off.
    if (!IsAvailable()) {
        Log::LogMsg(Log::MsgType::Error, kTag, "Unable to play rewarded ads [NotAvailable]", &gameObject());
        return;
    }
    if (isPlayingAds || requestingAds) {
        Log::LogMsg(Log::MsgType::Error, kTag, "Unable to play rewarded ads [AlreadyDisplayingAds]",
                    &gameObject());
        return;
    }
    // Only a warning: the ad still plays, and its result goes out through OnRewardedEnd.
    if (!callback)
        Log::LogMsg(Log::MsgType::Warning, kTag, "Play rewarded without any callback", &gameObject());
    if (!CanPlayRewarded()) return;
    requestingAds = true;
    // Kept until the ad ends, then handed to the callback with the result.
    cachedRewarededData = std::move(rewardedData);
    rewardedCallback = std::move(callback);
    if (adsHandler->IsRewardedReady()) {
        adsHandler->PlayRewarded();
    } else {
        loadAndRequestAd = true;
        adsHandler->LoadRewarded();
    }
}

}  // namespace Quorvel::Manager::Ads
