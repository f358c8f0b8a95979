/*
 * Drives the ad manager through a scripted handler, its default handler and the SDK-backed
 * manager, and checks what reaches the service and what reaches the caller. MakeManager builds the
 * manager on an inactive object, so that handler and flags are in place before activation
 * initialises it. A call runs from manager to handler, which reports back through its inherited On
 * methods; these close the request or start the next load. Handler and fixture share one log,
 * which Take empties between phases. The manager's events are static, so a listener has to be
 * removed before the locals it captures go.
 */
#include "Z_External/QuorvelFramework/Manager/Ads/GameAdsManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/Services/AdsSdk.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Manager/Ads/SdkAdsManager.h"

namespace Engine::Testing {
namespace {

using Quorvel::Manager::Ads::GameAdsManager;
using Lines = std::vector<std::string>;

// A scripted ad service: readiness and load results are set by the test; plays report start and end.
class ScriptedHandler : public GameAdsManager::AdsHandler {
public:
    ScriptedHandler(GameAdsManager& manager, Lines& log) : AdsHandler(manager), log(log) {}

    bool interstitialReady = true, rewardedReady = true, loadsSucceed = true, rewardEarned = true;
    // With this off a play reports its end with no start before it.
    bool tellStart = true;

    bool IsAvailable() const override { return true; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    bool IsRewardedReady() const override { return rewardedReady; }
    void Initialize() override {
        log.push_back("Initialize");
        OnInitialized();
    }
    // Start and end are both reported before this returns, so the tests see the outcome without
    // stepping time.
    void PlayInterstitial() override {
        log.push_back("PlayInterstitial");
        if (tellStart) OnInterstitialStart();
        OnInterstitialEnd();
    }
    void PlayRewarded() override {
        log.push_back("PlayRewarded");
        if (tellStart) OnRewardedStart();
        OnRewardedEnd(rewardEarned);
    }
    // The result is reported inside the call, so a waiting request plays from within the load and
    // PlayRewarded can follow LoadRewarded directly in the log.
    void LoadRewarded() override {
        log.push_back("LoadRewarded");
        if (loadsSucceed)
            OnRewardedLoadSuccess();
        else
            OnRewardedLoadFail();
    }
    void LoadInterstitial() override {
        log.push_back("LoadInterstitial");
        if (loadsSucceed)
            OnInterstitialLoadSuccess();
        else
            OnInterstitialLoadFail();
    }
    void ShowBanner() override { log.push_back("ShowBanner"); }
    void HideBanner() override { log.push_back("HideBanner"); }

private:
    Lines& log;
};

class AdsManagerTest : public World {
protected:
    // With scripted false the manager keeps its default handler, and the handler pointer stays
    // null.
    GameAdsManager& MakeManager(bool scripted, bool forceLoading = true) {
        GameObject& object = Make("Ads");
        object.SetActive(false);
        manager = &object.AddComponent<GameAdsManager>();
        manager->forceLoadingAds = forceLoading;
        if (scripted) {
            auto owned = std::make_unique<ScriptedHandler>(*manager, log);
            // The raw pointer is taken before the move: ownership passes to the manager, and owned
            // is null afterwards.
            handler = owned.get();
            manager->adsHandler = std::move(owned);
        }
        object.SetActive(true);
        return *manager;
    }
    // Hands over the lines so far and leaves the log empty, so the next comparison sees only newer
    // calls.
    Lines Take() { return std::exchange(log, {}); }

    GameAdsManager* manager = nullptr;
    ScriptedHandler* handler = nullptr;
    Lines log;
};

TEST_F(AdsManagerTest, InitialisationShowsTheBannerAndLoadsAhead) {
    MakeManager(true);
    EXPECT_EQ(Take(), (Lines{"Initialize", "ShowBanner", "LoadInterstitial", "LoadRewarded"}));
    manager->SetAdsEnabled(false);
    manager->SetAdsEnabled(false);
    EXPECT_EQ(Take(), (Lines{"HideBanner"})) << "the same value again does nothing";
}

TEST_F(AdsManagerTest, APendingRequestPlaysOnTheNextLoadOfEitherKind) {
    MakeManager(true, false);
    Take();
    // Neither ready nor loadable, so the request can only wait.
    handler->interstitialReady = false;
    handler->loadsSucceed = false;
    int calls = 0;
    manager->PlayInterstitial([&] { ++calls; });
    EXPECT_TRUE(manager->IsRequestingAds());
    EXPECT_EQ(Take(), (Lines{"LoadInterstitial"}));
    StepSeconds(3.f);
    EXPECT_TRUE(Take().empty()) << "without forced loading a failed load leaves the request waiting";

    handler->loadsSucceed = true;
    manager->LoadRewarded();  // the shared flag: a rewarded load success plays the rewarded kind
    EXPECT_EQ(Take(), (Lines{"LoadRewarded", "PlayRewarded"}));
    EXPECT_FALSE(manager->IsRequestingAds());
    // The interstitial callback has not run, although the rewarded play closed its request.
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsManagerTest, FailedLoadsAreRetriedEverySecondOfRealTimeEvenWhilePaused) {
    MakeManager(true);
    Take();
    handler->loadsSucceed = false;
    manager->LoadInterstitial();
    Time::SetTimeScale(0.f);
    // One attempt at once and retries after about 1 and 2 seconds make three. At time scale 0 a
    // retry counted in scaled time would not come at all.
    StepSeconds(2.05f);
    EXPECT_EQ(Take(), (Lines{"LoadInterstitial", "LoadInterstitial", "LoadInterstitial"}));
    Time::SetTimeScale(1.f);
}

TEST_F(AdsManagerTest, RewardedOutcomesReachTheCallbackWithTheCallersData) {
    MakeManager(true);
    std::vector<std::pair<bool, std::string>> results;
    std::vector<bool> ended;
    const EventToken token = GameAdsManager::OnRewardedEnd.Add([&](bool valid) { ended.push_back(valid); });
    for (bool earned : {true, false}) {
        handler->rewardEarned = earned;
        manager->PlayRewarded(
            [&](bool valid, const std::any& data) {
                // any_cast needs the exact stored type, hence std::string("chest") below; a bare
                // literal would be stored as const char* and the cast would throw.
                results.emplace_back(valid, std::any_cast<std::string>(data));
            },
            std::string("chest"));
    }
    EXPECT_EQ(results, (std::vector<std::pair<bool, std::string>>{{true, "chest"}, {false, "chest"}}));
    EXPECT_EQ(ended, (std::vector<bool>{true, false}));
    GameAdsManager::OnRewardedEnd.Remove(token);

    manager->PlayRewarded({});
    EXPECT_TRUE(console().Contains(LogType::Warning, "Play rewarded without any callback"));
}

TEST_F(AdsManagerTest, InterstitialsOffCompleteAtOnceAndRewardedStillPlay) {
    MakeManager(true);
    manager->SetAdsEnabled(false);
    Take();
    int calls = 0;
    manager->PlayInterstitial([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Take(), (Lines{"LoadRewarded"})) << "nothing shown; only the rewarded ad is loaded";
    manager->PlayRewarded([](bool, const std::any&) {});
    // The end of a rewarded ad loads the next one, with no LoadInterstitial beside it while
    // interstitials are off.
    EXPECT_EQ(Take(), (Lines{"PlayRewarded", "LoadRewarded"}));
}

TEST_F(AdsManagerTest, OneRequestAtATimeAndAnEndAlwaysClosesIt) {
    MakeManager(true);
    handler->interstitialReady = false;
    handler->loadsSucceed = false;
    // This first request stays open because its load fails, so the two calls after it are refused,
    // with a message for each kind.
    manager->PlayInterstitial();
    manager->PlayInterstitial();
    manager->PlayRewarded([](bool, const std::any&) {});
    EXPECT_TRUE(console().Contains(LogType::Error,
                                   "Unable to play interstitial ads [AlreadyDisplayingAds or Requesting]"));
    EXPECT_TRUE(console().Contains(LogType::Error, "Unable to play rewarded ads [AlreadyDisplayingAds]"));

    // A service that tells only the end still closes the request.
    handler->tellStart = false;
    handler->loadsSucceed = true;
    // Called on the handler and not through the manager: the load success finds the waiting
    // request, plays it and reports only the end.
    handler->LoadInterstitial();
    EXPECT_FALSE(manager->IsRequestingAds());
    EXPECT_FALSE(manager->IsPlayingAds());
}

TEST_F(AdsManagerTest, TheDefaultHandlerLogsEachCallAndLetsRequestsFollowOneAnother) {
    MakeManager(false);
    int starts = 0;
    const EventToken token = GameAdsManager::OnInterstitialStart.Add([&] { ++starts; });
    for (int i = 0; i < 3; ++i) manager->PlayInterstitial();
    // The lambda holds starts by reference, so the listener must not outlive this test.
    GameAdsManager::OnInterstitialStart.Remove(token);
    EXPECT_EQ(starts, 3) << "each request is told started, then ended, so the next is accepted";
    EXPECT_EQ(console().Count(LogType::Error), 0);
    EXPECT_TRUE(console().Contains("<DefaultAdsHandler>PlayInterstitial()"));
    EXPECT_TRUE(console().Contains("<DefaultAdsHandler>Initialize()"));
}

// The manager on the SDK stand-in: every outcome of both kinds, as the player would meet them.
TEST_F(AdsManagerTest, TheSdkManagerMeetsEveryOutcome) {
    GameObject& object = Make("Ads");
    // The object is already active, so the manager initialises during AddComponent and the SDK log
    // is filled without a step.
    auto& sdkManager = object.AddComponent<Quorvel::Manager::Ads::SdkAdsManager>();
    EXPECT_EQ(AdsSdk::log().Lines(),
              (Lines{"Initialize()", "Show(Banner)", "Load(Interstitial)", "Load(Rewarded)"}));
    struct Case {
        AdShowOutcome outcome;
        bool rewarded;
    };
    // Only the shown ad earns the reward; a skipped or failed one still runs the callback, with
    // false.
    for (Case c : {Case{AdShowOutcome::Shown, true}, Case{AdShowOutcome::Skipped, false},
                   Case{AdShowOutcome::Failed, false}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        AdsSdk::SetShowOutcome(AdKind::Rewarded, c.outcome);
        AdsSdk::SetShowOutcome(AdKind::Interstitial, c.outcome);
        // Empty means the callback never ran, which a plain bool could not tell from false.
        std::optional<bool> earned;
        sdkManager.PlayRewarded([&](bool valid, const std::any&) { earned = valid; });
        ASSERT_TRUE(earned.has_value());
        EXPECT_EQ(*earned, c.rewarded);
        bool ended = false;
        sdkManager.PlayInterstitial([&] { ended = true; });
        EXPECT_TRUE(ended);
        EXPECT_FALSE(sdkManager.IsRequestingAds());
        EXPECT_FALSE(sdkManager.IsPlayingAds());
    }

    // A failed load is retried a second later and a waiting request then plays.
    AdsSdk::SetShowOutcome(AdKind::Interstitial, AdShowOutcome::Shown);
    AdsSdk::SetLoadOutcome(AdKind::Interstitial, AdLoadOutcome::Failed);
    // The first load meets the failure. The outcome is changed before time moves, so the retry
    // about a second later is the one that succeeds.
    sdkManager.LoadInterstitial();
    AdsSdk::SetLoadOutcome(AdKind::Interstitial, AdLoadOutcome::Loaded);
    StepSeconds(1.1f);
    EXPECT_TRUE(AdsSdk::IsReady(AdKind::Interstitial));
}

}  // namespace
}  // namespace Engine::Testing
