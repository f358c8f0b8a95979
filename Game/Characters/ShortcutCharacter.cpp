/*
 * Runs a toll that the hero pays in flying coins, and the passages and moving objects that go with
 * shortcuts. Entering the trigger offers a pay button, a press moves resources from wallet to toll
 * at once, and the last coin to land completes the toll and raises OnPaid. Separately,
 * ShortcutController listens to an unlocking component on its own object and clears the way when
 * that raises its event. Saved tolls are restored through the same completion step, flagged as not
 * coming from play.
 */
#include "Game/Characters/ShortcutCharacter.h"

#include <algorithm>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Game/Characters/CharacterAnalytics.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/City/Chest.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/City/ResourcesPoolObjects.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/PlayerInterface.h"
#include "Game/World/SaveManager.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(ShortcutCharacter, Engine::Behaviour, "ShortcutCharacter")
ENGINE_REGISTER_TYPE(ShortcutController, Engine::Behaviour, "ShortcutController")
ENGINE_REGISTER_TYPE(CrabShortcutController, Engine::Behaviour, "CrabShortcutController")
ENGINE_REGISTER_TYPE(SimpleMoveObject, Engine::Behaviour, "SimpleMoveObject")

// ---- Toll ------------------------------------------------------------------------------------------------

void ShortcutCharacter::Awake() {
    resourcesContainer = GetComponent<ResourcesContainer>();
    if (Engine::GameObject* display = displayObject.get())
        display->transform().SetRotation(
            Engine::Quaternion::AngleAxis(displayAngle, Engine::Vector3::right()));
    character = Engine::FindObjectOfType<PlayerCharacter>();
}

// The registration holds a pointer to this object, so it must not outlive it.
void ShortcutCharacter::OnDestroy() {
    SetPayRegistered(false);
}

// Without a container there is nothing to pay, which counts as paid, and then no button is
// offered.
bool ShortcutCharacter::Paid() const {
    const ResourcesContainer* container = resourcesContainer.get();
    return !container || container->IsFull();
}

bool ShortcutCharacter::IsHero(const Engine::Collider& other) const {
    return other.gameObject().GetComponent<PlayerCharacter>() != nullptr;
}

// The flag makes repeated calls harmless: Pay is registered at most once, and leaving, completing
// and destruction can each unregister without checking first.
void ShortcutCharacter::SetPayRegistered(bool registered) {
    if (registered == payRegistered) return;
    payRegistered = registered;
    if (registered)
        PlayerInterface::RegisterInterfaceEvent(OnShortcutPay, this, &ShortcutCharacter::Pay);
    else
        PlayerInterface::UnregisterInterfaceEvent(OnShortcutPay, this, &ShortcutCharacter::Pay);
}

void ShortcutCharacter::OnTriggerEnter(Engine::Collider& other) {
    if (!IsHero(other) || Paid()) return;
    OnCharacterApproach.Raise();
    SetPayRegistered(true);
    PlayerInterface::TriggerEvent(ButtonShow);
}

// Being paid with no handler registered means no button was offered on entry, so there is none to
// hide. Completion has already hidden its own.
void ShortcutCharacter::OnTriggerExit(Engine::Collider& other) {
    // Also once everything is booked but coins still fly: the button offered on the way in goes.
    if (!IsHero(other) || completed || (Paid() && !payRegistered)) return;
    OnCharacterLeave.Raise();
    SetPayRegistered(false);
    PlayerInterface::TriggerEvent(ButtonHide);
}

// Returns what was really taken, which may be less than asked: 10 wanted from a wallet holding 4
// takes and returns 4. An infinite wallet grants the full amount and is left unchanged.
int ShortcutCharacter::PayResource(ResourcesContainer& container, Resource::ResourceType type, int amount) {
    if (container.infiniteValues) return amount;
    // A wallet without the kind simply has none to give.
    const std::vector<ResourceValue*> slots = container.CurrentValues();
    auto found =
        std::find_if(slots.begin(), slots.end(), [&](const ResourceValue* v) { return v->Type() == type; });
    if (found == slots.end()) return 0;
    ResourceValue* value = *found;
    const int taken = std::min(amount, value->Current());
    value->Remove(taken);
    return taken;
}

// Settles each slot of the toll on its own. With 10 due and 4 in the wallet, 4 are booked and 4
// coins fly, and the next press asks for the remaining 6.
void ShortcutCharacter::Pay(const InterfaceEvent&) {
    PlayerCharacter* hero = character.get();
    ResourcesContainer* wallet = hero ? hero->GetComponentInChildren<ResourcesContainer>(true) : nullptr;
    ResourcesContainer* toll = resourcesContainer.get();
    if (!wallet || !toll) return;
    for (ResourceValue* slot : toll->CurrentValues()) {
        const int remaining = slot->Remaining();
        if (remaining <= 0) continue;
        // Booked as it leaves the wallet: the coins only show it, so a second press takes just what is
        // still missing and a save made while they fly keeps the payment.
        const int taken = PayResource(*wallet, slot->Type(), remaining);
        slot->Add(taken);
        // The whole payment is counted before its first coin starts, so an early landing cannot
        // bring the count to zero while later coins still wait their turn.
        coinsInFlight += taken;
        StartRoutine(PayingRoutine(taken));
    }
}

Engine::Routine ShortcutCharacter::PayingRoutine(int amount) {
    for (int started = 0; started < amount; ++started) {
        StartRoutine(CoinFlight());
        // Waits only between coins, so three coins take two delays and a payment of zero starts
        // nothing.
        if (started + 1 < amount) co_await Engine::Seconds{delayBetweenCoins};
    }
}

// Both ends are fixed at the start, so a hero who walks on does not bend the path of a coin in the
// air.
Engine::Routine ShortcutCharacter::CoinFlight() {
    const PlayerCharacter* hero = character.get();
    const Engine::Vector3 start =
        (hero ? hero->transform().position() : transform().position()) + Engine::Vector3::up() * yStartOffset;
    const Engine::Vector3 end = transform().position() + Engine::Vector3::up() * yEndOffset;
    Engine::Ref<Engine::GameObject> token;
    // The pool only supplies the visible token. Without it the flight still takes its time and is
    // counted on landing, so the toll can complete all the same.
    ResourcesPoolObjects* pools =
        ResourcesPoolObjects::IsValid() ? ResourcesPoolObjects::Instance() : nullptr;
    if (pools) {
        token = pools->InstantiateNonPickable(Resource::ResourceType::Coin, start);
        if (token) token->transform().SetRotation(Engine::Random::rotation());
    }
    // A duration of zero or less skips the loop, and with it the division, and the coin lands at
    // once. With 0.5 s, a coin at 0.25 s is halfway along the line, raised by the curve's value at
    // 0.5.
    for (float elapsed = 0.f; elapsed < movementDuration; elapsed += Engine::Time::deltaTime()) {
        const float t = std::clamp(elapsed / movementDuration, 0.f, 1.f);
        if (token)
            token->transform().SetPosition(start + (end - start) * t +
                                           Engine::Vector3::up() * yMovement.Evaluate(t));
        co_await Engine::NextFrame{};
    }
    // The pool is asked for again because it may have gone during the frames in between, which
    // would leave the pointer taken at the start stale.
    if (token && pools && ResourcesPoolObjects::IsValid()) pools->DestroyResource(*token);
    Quorvel::Audio::AudioManager::PlayAudioEvent("Object_Pick", transform().position());
    coinsInFlight = std::max(0, coinsInFlight - 1);
    // Three conditions: no coin is still flying, the toll is full, and it has not completed
    // before. When only 4 of 10 are paid the count also reaches zero, but the toll stays open.
    if (coinsInFlight == 0 && Paid() && !completed) Complete(true);
    // Requested after a possible completion, so that the save can see the finished state.
    SaveManager::TriggerGameplaySave();
}

// Shared by the last landing coin, with true, and by Load, with false. The flag is passed on to
// listeners, and the button is hidden only when the toll was completed in play.
void ShortcutCharacter::Complete(bool fromPlay) {
    completed = true;
    if (fromPlay) PlayerInterface::TriggerEvent(ButtonHide);
    SetPayRegistered(false);
    if (Engine::GameObject* display = displayObject.get()) display->SetActive(false);
    OnPaid.Raise(fromPlay);
}

void ShortcutCharacter::Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) {
    if (!data) return;
    if (auto* level = data->Get<PersistentLevelData>()) level->AddShortcutState(*this);
}

void ShortcutCharacter::Load(Quorvel::Save::PersistentData& data) {
    const auto* level = data.Get<PersistentLevelData>();
    if (!level) return;
    const std::string& name = gameObject().name();
    const PersistentLevelData::ShortcutState entry = level->RetrieveShortcutState(name);
    // An entry with another key means nothing was stored for this object, so the toll keeps its
    // initial values. The object's name is the key, so renaming it loses its saved state.
    if (entry.KeyId() != name) return;
    // Restored before the check below, which compares these payments with the saved state. The
    // container is found in Awake, so Awake must have run by now.
    if (ResourcesContainer* toll = resourcesContainer.get())
        toll->SetValues(entry.GetCurrentPaymentState(), false);
    if (entry.CurrentState() != PersistentLevelData::ShortcutState::State::Opened) return;
    // A saved opening wins over the payments: the mismatch is logged and the shortcut still opens.
    if (!Paid()) Engine::Console::LogError("Incoherency between shortcut " + name, this);
    Complete(false);
}

// ---- Passage ---------------------------------------------------------------------------------------------

Engine::Event<bool>* ShortcutController::UnlockEvent() const {
    // A component offering the interface is preferred over a chest. An empty reference fails both
    // casts and gives null, which callers take as nothing to listen to.
    Engine::Component* unlocker = shortcutUnlocker.get();
    if (auto* shortcutUnlock = dynamic_cast<IShortcutUnlocker*>(unlocker))
        return &shortcutUnlock->ShortcutUnlockEvent();
    if (auto* chest = dynamic_cast<Chest*>(unlocker)) return &chest->ShortcutUnlockEvent();
    return nullptr;
}

void ShortcutController::Awake() {
    shortcutDirector = GetComponent<Engine::PlayableDirector>();
    // The first match in component order is the one used, so a second unlocker on the same object
    // is ignored.
    for (Engine::Component* component : gameObject().GetComponents<Engine::Component>())
        if (dynamic_cast<IShortcutUnlocker*>(component) || dynamic_cast<Chest*>(component)) {
            shortcutUnlocker = component;
            break;
        }
    if (Engine::Event<bool>* unlock = UnlockEvent()) unlock->Add(this, &ShortcutController::ActivateShortcut);
}

void ShortcutController::OnDestroy() {
    if (Engine::Event<bool>* unlock = UnlockEvent())
        unlock->Remove(this, &ShortcutController::ActivateShortcut);
}

// Opens the way whether or not the sequence plays. The flag, a director and an assigned asset are
// all needed for the timeline, and the analytics event goes out only along with it.
void ShortcutController::ActivateShortcut(bool playTimeline) {
    for (const Engine::Ref<Engine::Collider>& blocker : blockingCollider)
        if (blocker) blocker->SetEnabled(false);
    for (const Engine::Ref<Engine::GameObject>& blocker : blockingGameObjects)
        if (blocker) blocker->SetActive(false);
    Engine::PlayableDirector* sequence = shortcutDirector.get();
    if (sequence && sequence->playableAsset && playTimeline) {
        sequence->Play();
        CharacterAnalytics::Send(
            Quorvel::Analytics::AnalyticsEvents::DesignEvent("Shortcut:" + gameObject().name(), 0.f));
    }
    if (Engine::GameObject* passage = shortcut.get()) passage->SetActive(true);
}

void CrabShortcutController::IdleCrab() {
    if (Engine::Animator* animator = crabAnimator.get()) animator->SetEnabled(false);
}

Engine::Routine SimpleMoveObject::MoveRoutine() {
    Timer timer(duration, false);
    // Both ends are read once, so changing the start position during the move does not shift the
    // path.
    const Engine::Vector3 from = startPosition;
    const Engine::Vector3 to = Destination();
    while (!timer.IsOver()) {
        const float t = std::clamp(timer.NormalizedElapsed(), 0.f, 1.f);
        transform().SetPosition(from + (to - from) * t);
        // Advanced after the position is set, so the first frame shows the object at its start. A
        // quarter of the way through the duration, t is 0.25 and the object has covered a quarter
        // of the distance.
        timer.Update(Engine::Time::deltaTime());
        co_await Engine::NextFrame{};
    }
}
