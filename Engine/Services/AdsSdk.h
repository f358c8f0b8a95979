#pragma once
// Stand-in for the publisher's advertising SDK: nothing is shown. It records and logs every call and
// answers with the outcomes a test or the demo set: loads succeed or fail, plays are shown, skipped or
// fail. A shown or skipped ad is told started, then finished; a failed one is told finished only.
#include <functional>

#include "Engine/Services/ServiceCallLog.h"

namespace Engine {

enum class AdKind { Interstitial = 0, Rewarded = 1, Banner = 2 };
enum class AdLoadOutcome { Loaded = 0, Failed = 1 };
enum class AdShowOutcome { Shown = 0, Skipped = 1, Failed = 2 };

struct AdsSdkListener {
    std::function<void()> initialized;
    std::function<void(AdKind, AdLoadOutcome)> loaded;
    std::function<void(AdKind)> started;
    std::function<void(AdKind, AdShowOutcome)> finished;
};

class AdsSdk {
public:
    // Ready at once; the listener hears every later answer.
    static void Initialize(AdsSdkListener listener);
    static bool isInitialized();
    static void Load(AdKind kind);
    static bool IsReady(AdKind kind);
    // Shows a loaded ad (a banner needs no load); an ad not loaded fails.
    static void Show(AdKind kind);
    static void HideBanner();

    // What the next loads and plays of a kind answer (Loaded and Shown unless set).
    static void SetLoadOutcome(AdKind kind, AdLoadOutcome outcome);
    static void SetShowOutcome(AdKind kind, AdShowOutcome outcome);

    static const ServiceCallLog& log();

private:
    friend class ServicesSystem;
    static void ResetState();
};

}  // namespace Engine
