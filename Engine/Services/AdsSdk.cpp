/*
 * Simulates ad loading and playing by turning preset outcomes into log entries, ready flags and
 * listener calls, all before the requesting call returns. Load turns a kind's load outcome into
 * its ready flag, and Show uses that flag up when it picks the play result. Outcomes therefore
 * have to be set before the Load or Show they should steer.
 */
#include "Engine/Services/AdsSdk.h"

#include <array>

#include "Engine/Services/ServicesSystem.h"

namespace Engine {
namespace {

struct AdsState {
    ServiceCallLog log{"AdsSdk"};
    AdsSdkListener listener;
    bool initialized = false;
    // Indexed by the AdKind value, like the two outcome arrays, so a new kind needs larger arrays.
    // Zeroed elements mean not ready, Loaded and Shown.
    std::array<bool, 3> ready{};
    std::array<AdLoadOutcome, 3> loadOutcome{};
    std::array<AdShowOutcome, 3> showOutcome{};
};

AdsState& State() {
    ServicesSystem::EnsureRegistered();
    static AdsState state;
    return state;
}

size_t Index(AdKind kind) {
    return static_cast<size_t>(kind);
}

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "Interstitial";
        case AdKind::Rewarded:
            return "Rewarded";
        case AdKind::Banner:
            return "Banner";
    }
    return "Unknown";
}

}  // namespace

void AdsSdk::Initialize(AdsSdkListener listener) {
    AdsState& s = State();
    s.log.Record("Initialize");
    s.listener = std::move(listener);
    s.initialized = true;
    if (s.listener.initialized) s.listener.initialized();
}

bool AdsSdk::isInitialized() {
    return State().initialized;
}

void AdsSdk::Load(AdKind kind) {
    AdsState& s = State();
    const AdLoadOutcome outcome = s.loadOutcome[Index(kind)];
    s.log.Record("Load", {KindName(kind)}, outcome == AdLoadOutcome::Loaded ? "" : " - failed");
    s.ready[Index(kind)] = outcome == AdLoadOutcome::Loaded;
    if (s.listener.loaded) s.listener.loaded(kind, outcome);
}

bool AdsSdk::IsReady(AdKind kind) {
    return State().ready[Index(kind)];
}

void AdsSdk::Show(AdKind kind) {
    AdsState& s = State();
    const bool loaded = kind == AdKind::Banner || s.ready[Index(kind)];
    // An interstitial that was not loaded has ready false, so it becomes Failed whatever outcome
    // was set.
    const AdShowOutcome outcome = loaded ? s.showOutcome[Index(kind)] : AdShowOutcome::Failed;
    // Indexed by the AdShowOutcome value, so the order must follow the enum.
    static constexpr const char* notes[] = {"", " - skipped", " - failed"};
    s.log.Record("Show", {KindName(kind)}, notes[static_cast<int>(outcome)]);
    if (kind == AdKind::Banner) return;
    // Cleared before the listeners run, so a Load made from inside finished keeps its new ready
    // flag.
    s.ready[Index(kind)] = false;
    if (outcome != AdShowOutcome::Failed && s.listener.started) s.listener.started(kind);
    if (s.listener.finished) s.listener.finished(kind, outcome);
}

void AdsSdk::HideBanner() {
    State().log.Record("HideBanner");
}

void AdsSdk::SetLoadOutcome(AdKind kind, AdLoadOutcome outcome) {
    State().loadOutcome[Index(kind)] = outcome;
}

void AdsSdk::SetShowOutcome(AdKind kind, AdShowOutcome outcome) {
    State().showOutcome[Index(kind)] = outcome;
}

const ServiceCallLog& AdsSdk::log() {
    return State().log;
}

void AdsSdk::ResetState() {
    // The listener goes too, so nothing is reported until Initialize is called again.
    State() = AdsState{};
}

}  // namespace Engine
