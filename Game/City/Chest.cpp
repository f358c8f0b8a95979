/*
 * Takes a chest from the hero's approach through the open button, the walk and turn, the opening
 * sequence and the handing over of its content, and restores opened chests from a save. Open leads
 * to WalkHero, TurnHero, FacingChest and LaunchTimeline; from there the director's signals, or
 * direct calls when there is no sequence, drive the animation, the content and the finish. Chests
 * share the director and the list of chests around the hero, so isOpening tells a chest whether a
 * signal concerns it. Automatic saving is off from Open until the content has been given, or until
 * the sequence ends if none is pending.
 */
#include "Game/City/Chest.h"

#include <algorithm>
#include <typeinfo>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Game/City/ChestResourceFlow.h"
#include "Game/City/IPlayerCharacter.h"
#include "Game/City/IPlayerController.h"
#include "Game/City/PlayerState.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/World/Director.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/PlayerInterface.h"
#include "Game/World/SaveManager.h"
#include "Z_External/QuorvelFramework/Analytics/AnalyticsEvents.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/GameAnalyticsManager.h"

ENGINE_REGISTER_TYPE(Chest, Engine::Behaviour, "Chest")
ENGINE_REGISTER_TYPE(ChestContent, void, "ChestContent")
ENGINE_REGISTER_TYPE(ChestContentResource, ChestContent, "ChestContentResource")
ENGINE_REGISTER_TYPE(ChestContentKey, ChestContent, "ChestContentKey")

namespace {

using Quorvel::Mobile::HapticsManager;

// Recognises the hero by interface, not by class: one behaviour on the object that implements it
// is enough.
bool HoldsHero(const Engine::GameObject& object) {
    std::vector<Engine::Behaviour*> behaviours;
    object.GetComponents(behaviours);
    return std::any_of(behaviours.begin(), behaviours.end(), [](Engine::Behaviour* behaviour) {
        return dynamic_cast<IPlayerCharacter*>(behaviour);
    });
}

// Walks through all behaviours found and returns the first match as a Behaviour, so that callers
// can keep it in a Ref. The search is wide, which is why its results are stored.
template <class Interface>
Engine::Behaviour* FindImplementer() {
    for (Engine::Behaviour* behaviour : Engine::FindObjectsOfType<Engine::Behaviour>())
        if (dynamic_cast<Interface*>(behaviour)) return behaviour;
    return nullptr;
}

// The chests the hero stands in, in order of entry; the last one holds the open button.
std::vector<Engine::Ref<Chest>>& ChestsAroundHero() {
    // One list for all chests. References to destroyed chests are removed on each access, before
    // the list is handed out.
    static std::vector<Engine::Ref<Chest>> chests;
    std::erase_if(chests, [](const Engine::Ref<Chest>& chest) { return !chest; });
    return chests;
}

}  // namespace

// ---- Set-up --------------------------------------------------------------------------------------------

void Chest::Awake() {
    director = Engine::FindObjectOfType<Director>();
    // Every chest subscribes to the same director, so each signal reaches all of them; the
    // handlers return unless their own chest is opening.
    if (Director* sequences = director.get()) {
        sequences->OnChestOpenTimelineFinished.Add(this, &Chest::OpenTimelineFinished);
        sequences->OnPlayChestAnim.Add(this, &Chest::OnPlayOpenAnim);
        sequences->OnGiveChestContent.Add(this, &Chest::OnGiveChestContent);
    }
    animator = gameObject().GetComponentInChildren<Engine::Animator>(true);
    opened = false;
    playerController = FindImplementer<IPlayerController>();
}

// Undoes the subscriptions, the button registration and the list entry, all of which would
// otherwise still refer to this chest after it is gone.
void Chest::OnDestroy() {
    if (Director* sequences = director.get()) {
        sequences->OnChestOpenTimelineFinished.Remove(this, &Chest::OpenTimelineFinished);
        sequences->OnPlayChestAnim.Remove(this, &Chest::OnPlayOpenAnim);
        sequences->OnGiveChestContent.Remove(this, &Chest::OnGiveChestContent);
    }
    if (ChestContent* given = content.get())
        given->OnContentGiven.Remove(this, &Chest::Content_OnContentGiven);
    if (registered) PlayerInterface::UnregisterInterfaceEvent(OpenChestEvent, this, &Chest::Open);
    registered = false;
    std::erase_if(ChestsAroundHero(),
                  [this](const Engine::Ref<Chest>& chest) { return chest.get() == this; });
}

void Chest::SetChestContent(std::unique_ptr<ChestContent> newContent) {
    // The assignment below destroys the old content, so its event must be released first. The new
    // content is subscribed to only when it is handed out.
    if (ChestContent* old = content.get()) old->OnContentGiven.Remove(this, &Chest::Content_OnContentGiven);
    content = std::move(newContent);
}

void Chest::PlaySpawnTimeline() {
    if (Engine::PlayableDirector* sequence = spawnDirector.get()) sequence->Play();
}

Engine::GameObject* Chest::Hero() {
    // The reference empties when the hero is destroyed, and the next call then searches again. The
    // result is null while there is no hero.
    if (Engine::Behaviour* found = hero.get()) return &found->gameObject();
    hero = FindImplementer<IPlayerCharacter>();
    return hero ? &hero->gameObject() : nullptr;
}

// ---- The open button -----------------------------------------------------------------------------------

void Chest::OnTriggerEnter(Engine::Collider& other) {
    // A chest that is open or on its way there never offers the button again.
    if (opened || isOpening || !HoldsHero(other.gameObject())) return;
    auto& around = ChestsAroundHero();
    // Removing the chest before adding it again moves it to the end and prevents a double entry
    // when several of the hero's colliders enter.
    std::erase_if(around, [this](const Engine::Ref<Chest>& chest) { return chest.get() == this; });
    // Only the chest entered last answers the press.
    for (const Engine::Ref<Chest>& earlier : around)
        if (Chest* chest = earlier.get(); chest && chest->registered) {
            PlayerInterface::UnregisterInterfaceEvent(OpenChestEvent, chest, &Chest::Open);
            chest->registered = false;
        }
    around.emplace_back(this);
    Offer();
}

void Chest::OnTriggerExit(Engine::Collider& other) {
    if (!HoldsHero(other.gameObject())) return;
    // The number of removed entries serves as a yes or no. A chest being opened has already left
    // the list in Open, so walking out of it then changes nothing.
    const bool inside = std::erase_if(
        ChestsAroundHero(), [this](const Engine::Ref<Chest>& chest) { return chest.get() == this; });
    if (inside && !opened && !isOpening) Withdraw();
}

// Registers at most once, so that one press does not call Open twice, but shows the button each
// time.
void Chest::Offer() {
    if (!registered) PlayerInterface::RegisterInterfaceEvent(OpenChestEvent, this, &Chest::Open);
    registered = true;
    PlayerInterface::TriggerEvent(ChestButtonShow);
}

void Chest::Withdraw() {
    // Without the registration the button is another chest's.
    if (!registered) return;
    PlayerInterface::UnregisterInterfaceEvent(OpenChestEvent, this, &Chest::Open);
    registered = false;
    // The hero still stands at another closed chest: it takes the button back.
    for (auto it = ChestsAroundHero().rbegin(); it != ChestsAroundHero().rend(); ++it)
        if (Chest* other = it->get(); other && other != this && !other->opened && !other->isOpening) {
            other->Offer();
            return;
        }
    // Reached only when no other closed chest is around the hero.
    PlayerInterface::TriggerEvent(ChestButtonHide);
}

// ---- Opening -------------------------------------------------------------------------------------------

void Chest::Open(const InterfaceEvent&) {
    // Refuses a second press during the walk, the turn or the sequence.
    if (opened || isOpening) return;
    if (registered) PlayerInterface::UnregisterInterfaceEvent(OpenChestEvent, this, &Chest::Open);
    registered = false;
    std::erase_if(ChestsAroundHero(),
                  [this](const Engine::Ref<Chest>& chest) { return chest.get() == this; });
    SaveManager::SetAutomaticSaveEnabled(false);
    // Remembers that this chest switched saving off, so that ResumeSaves switches it back on just
    // once.
    savesSuspended = true;
    // Must be set before WalkHero: with no controller, hero or sequence the whole opening runs
    // inside that call, and the handlers would ignore it.
    isOpening = true;
    WalkHero();
    OnStartOpen.Raise();
}

void Chest::WalkHero() {
    Engine::GameObject* heroObject = Hero();
    // Without an authored opening spot the hero is sent to the chest's own position.
    const Engine::Transform* spot = chestOpeningTransform ? chestOpeningTransform.get() : &transform();
    Engine::Vector3 target = spot->position();
    if (auto* controller = dynamic_cast<IPlayerController*>(playerController.get())) {
        // Taking over the walker's current height keeps the target level with it, so the spot's
        // height does not matter.
        target.y = playerController->transform().position().y;
        // The callback may come after the chest is destroyed; the captured Ref is empty by then
        // and the step is skipped.
        controller->MoveToward(target, kWalkSpeed, true, false, [this, self = Engine::Ref<Chest>(this)] {
            if (self) TurnHero();
        });
        return;
    }
    if (!heroObject) {
        // With nobody to move, the opening goes straight on to the sequence.
        FacingChest();
        return;
    }
    target.y = heroObject->transform().position().y;
    StartRoutine(WalkRoutine(target, kWalkSpeed));
}

// Chooses as WalkHero does: the controller if there is one, else a routine on the hero's object,
// else no turn at all.
void Chest::TurnHero() {
    if (auto* controller = dynamic_cast<IPlayerController*>(playerController.get())) {
        controller->LookAt(transform().position(), kTurnSpeed, true, true,
                           [this, self = Engine::Ref<Chest>(this)] {
                               if (self) FacingChest();
                           });
        return;
    }
    if (!Hero()) {
        FacingChest();
        return;
    }
    StartRoutine(TurnRoutine(transform().position(), kTurnSpeed));
}

void Chest::FacingChest() {
    // From here until the sequence finishes, opened and isOpening are both true. The first is
    // permanent, the second lets the director's signals through.
    opened = true;
    LaunchTimeline();
}

// Without a hero controller the hero's object walks straight to the spot at `speed` units per second.
Engine::Routine Chest::WalkRoutine(Engine::Vector3 target, float speed) {
    // The hero is looked up again each frame. If it disappears the loop ends and TurnHero still
    // runs, so the opening is not left hanging.
    while (Engine::GameObject* heroObject = Hero()) {
        Engine::Transform& body = heroObject->transform();
        const Engine::Vector3 remaining = target - body.position();
        const float step = speed * Engine::Time::deltaTime();
        // The last step snaps to the target once it is within one step or 0.1 units, so the hero
        // cannot overshoot. At speed 4 and a frame of 0.05 seconds a step is 0.2, and the snap
        // happens from 0.2 away.
        if (remaining.magnitude() <= std::max(0.1f, step)) {
            body.SetPosition(target);
            break;
        }
        body.SetPosition(body.position() + remaining.normalized() * step);
        co_await Engine::NextFrame{};
    }
    TurnHero();
}

// Blends the facing towards the chest, `speed` of the way per second, until within a degree.
Engine::Routine Chest::TurnRoutine(Engine::Vector3 target, float speed) {
    if (Engine::GameObject* heroObject = Hero()) {
        Engine::Transform& body = heroObject->transform();
        Engine::Vector3 flat = target - body.position();
        // Height is dropped so that the hero turns without tilting towards the chest.
        flat.y = 0.f;
        // A hero standing exactly above or below the chest has no direction to turn to and keeps
        // its facing.
        if (flat.magnitude() > 1e-5f) {
            flat = flat.normalized();
            // Taken once before the loop: each frame blends from this fixed start, so the blend
            // advances evenly. At speed 5 it is complete after 0.2 seconds.
            const Engine::Vector3 start = body.forward();
            float progress = 0.f;
            while (Hero() && Engine::Vector3::Angle(body.forward(), flat) > 1.f) {
                const float t = std::clamp(progress, 0.f, 1.f);
                const Engine::Vector3 facing = start + (flat - start) * t;
                // When the hero looks directly away, the halfway blend can come out as zero, which
                // is no direction. That frame keeps the old facing and the progress carries it
                // past.
                if (facing.magnitude() > 1e-5f) body.SetForward(facing);
                progress += speed * Engine::Time::deltaTime();
                co_await Engine::NextFrame{};
            }
            // Removes the remaining degree.
            if (Hero()) body.SetForward(flat);
        }
    }
    // Reached with or without a turn, so the opening goes on even if the hero has vanished.
    FacingChest();
}

void Chest::LaunchTimeline() {
    Director* sequences = director.get();
    Engine::PlayableDirector* sequence = nullptr;
    if (sequences) {
        Director::AimCameras(sequences->ChestOpeningCameraHelper(), transform().position());
        // A key has a sequence of its own; other content, or none, uses the common one.
        sequence = dynamic_cast<ChestContentKey*>(content.get()) ? sequences->ChestOpeningKeyDirector()
                                                                 : sequences->ChestOpeningDirector();
    }
    PlaySequence(sequence);
}

void Chest::PlaySequence(Engine::PlayableDirector* sequence) {
    if (sequence) {
        // The sequence is shared between chests, so an earlier run is stopped before it is played
        // for this one.
        sequence->Stop();
        sequence->Play();
        return;
    }
    // Nothing would signal the opening's moments: they happen now.
    OnPlayOpenAnim();
    // The content must come before the finish, which clears isOpening and would make this call
    // return without giving anything.
    OnGiveChestContent();
    OpenTimelineFinished();
}

// ---- The sequence's signals ----------------------------------------------------------------------------

void Chest::OnPlayOpenAnim() {
    if (isOpening) PlayOpenAnimation(false);
}

void Chest::PlayOpenAnimation(bool fromLoad) {
    // Also holds for loading, which is why Load sets isOpening around its call.
    if (!isOpening) return;
    // A restored chest was not opened by the player now, so it is not reported to analytics.
    if (!fromLoad) {
        using Quorvel::Manager::Analytics::GameAnalyticsManager;
        if (GameAnalyticsManager::IsValid())
            GameAnalyticsManager::Instance()->CustomEvent(Quorvel::Analytics::AnalyticsEvents::DesignEvent(
                "Open:Chest:" + gameObject().name(), GameAnalyticsManager::GetTotalGameplaySeconds()));
    }
    // An animator added after the chest woke is found now.
    if (!animator) animator = gameObject().GetComponentInChildren<Engine::Animator>(true);
    // A chest without an animator opens without the movement; the other steps do not depend on it.
    if (Engine::Animator* lid = animator.get()) lid->SetTrigger("openChest");
}

void Chest::OnGiveChestContent() {
    if (!isOpening) return;
    if (ChestContent* given = content.get()) {
        // The flag and the subscription come before the content is given, because content can
        // finish within that very call, as the key does.
        contentPending = true;
        given->OnContentGiven.Add(this, &Chest::Content_OnContentGiven);
    }
    GiveContentToPlayer(false);
}

void Chest::GiveContentToPlayer(bool openFromLoad) {
    if (ChestContent* given = content.get()) given->OnChestOpened(*this, openFromLoad);
}

void Chest::Content_OnContentGiven() {
    // Unsubscribed after one notification; OnGiveChestContent subscribes again if needed.
    if (ChestContent* given = content.get())
        given->OnContentGiven.Remove(this, &Chest::Content_OnContentGiven);
    contentPending = false;
    // Saving may resume here while the sequence is still playing. If the sequence ended first,
    // this is the call that resumes it.
    ResumeSaves();
}

void Chest::OpenTimelineFinished() {
    if (!isOpening) return;
    // True marks an opening in play; Load raises the same event with false.
    UnlockShortcut.Raise(true);
    OnOpened.Raise();
    isOpening = false;
    // Resources can still be trickling out after the sequence. Load gives no content for an opened
    // chest, so saving waits until the handover is complete.
    if (!contentPending) ResumeSaves();
}

void Chest::ResumeSaves() {
    // Both the content and the sequence may call this; only the first call after Open has an
    // effect.
    if (!savesSuspended) return;
    savesSuspended = false;
    // Automatic saving is switched on before the save is requested, and that save covers what
    // happened while it was off.
    SaveManager::SetAutomaticSaveEnabled(true);
    SaveManager::TriggerGameplaySave();
}

// ---- Save and load -------------------------------------------------------------------------------------

void Chest::Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) {
    if (avoidSave || !data) return;
    if (auto* level = data->Get<PersistentLevelData>()) level->AddChestData(*this);
}

void Chest::Load(Quorvel::Save::PersistentData& data) {
    const auto* level = data.Get<PersistentLevelData>();
    if (!level) return;
    // The object's name is the key to the saved state, so a renamed chest no longer finds its
    // entry.
    const std::string& name = gameObject().name();
    const PersistentLevelData::ChestState saved = level->GetChestData(name);
    // The returned state counts only if its id matches this chest, and anything but Opened leaves
    // the chest closed.
    if (saved.ChestId() != name || saved.CurrentState() != PersistentLevelData::ChestState::State::Opened)
        return;
    if (opened) return;
    // The hero may already stand here with the button showing; it goes to another closed chest or
    // is hidden.
    Withdraw();
    // Set just long enough for PlayOpenAnimation to pass its check. No content is given and
    // OnOpened is not raised.
    isOpening = true;
    PlayOpenAnimation(true);
    isOpening = false;
    opened = true;
    UnlockShortcut.Raise(false);
}

// ---- Contents ------------------------------------------------------------------------------------------

void ChestContentResource::OnChestOpened(Chest& opening, bool fromLoad) {
    // Resources are given only by an opening in play, so restoring a chest cannot pay out twice.
    if (fromLoad) return;
    if (!player) player = FindImplementer<IPlayerCharacter>();
    // A missing hero or container gives a null wallet, and Emptying then drops the units as
    // pickups.
    ResourcesContainer* wallet =
        player ? player->gameObject().GetComponentInChildren<ResourcesContainer>(true) : nullptr;
    // Must be set before the routine starts, since Emptying and TokenFlight read their chest from
    // here.
    chest = &opening;
    opening.StartRoutine(Emptying(wallet));
}

// Falls back to the chest, then to the origin, so a token in flight has a target even after the
// hero is gone.
Engine::Vector3 ChestContentResource::HeroPosition() const {
    if (const Engine::Behaviour* hero = player.get()) return hero->transform().position();
    return chest ? chest->transform().position() : Engine::Vector3::zero();
}

Engine::Routine ChestContentResource::Emptying(ResourcesContainer* wallet) {
    // The routine pauses between units and the container may be destroyed meanwhile; the Ref shows
    // that where the raw pointer would not.
    Engine::Ref<ResourcesContainer> held(wallet);
    // Iterates over a copy, so changes to the resources during the pauses do not disturb the loop.
    // An entry with an amount of zero or less gives nothing.
    for (const Cost& entry : std::vector<Cost>(resources)) {
        for (int32_t unit = 0; unit < entry.amount; ++unit) {
            Chest* from = chest.get();
            // Ends without FinishContentGive, as there is no chest left to tell.
            if (!from) co_return;
            const Engine::Vector3 start = from->transform().position() + startingPointOffset;
            ResourcesContainer* purse = held.get();
            // Asked again for each unit, so one entry can be split: the first units go to the
            // container and, once it reports nothing remaining, the others drop as pickups.
            if (!purse || purse->GetRemainingAmount(entry.resourceType) <= 0) {
                ChestResourceFlow::DropPickup(entry.resourceType, start,
                                              overrideResourceSpawnDistance ? &spawnDistance : nullptr,
                                              randomRotation);
            } else {
                // The flying token is only for show. The unit is credited at once, so it counts
                // even if the flight is cut short.
                from->StartRoutine(TokenFlight({entry.resourceType, 1}));
                purse->AddResource(entry.resourceType, 1);
            }
            // Also waits after the last unit: 3 units at 0.1 seconds take 0.3 seconds before the
            // content counts as given.
            co_await Engine::Seconds{emptyingCooldown};
        }
    }
    // Does not wait for tokens still in the air.
    FinishContentGive();
}

Engine::Routine ChestContentResource::TokenFlight(Cost unit) {
    Chest* from = chest.get();
    if (!from) co_return;
    // The start is fixed here, so the flight continues from it even if the chest disappears.
    const Engine::Vector3 start = from->transform().position() + startingPointOffset;
    Engine::GameObject* token = ChestResourceFlow::TakeToken(unit.resourceType, start);
    if (token && randomRotation) token->transform().SetRotation(Engine::Random::rotation());
    // Keeps the divisor above zero. The loop tests the authored duration, so a duration of zero
    // skips the flight and goes straight to the arrival.
    const float duration = std::max(movementDuration, 1e-4f);
    for (float elapsed = 0.f; elapsed < movementDuration; elapsed += Engine::Time::deltaTime()) {
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        // The hero's position is read every frame, so the token follows a moving hero. With a
        // duration of 0.5 and 0.25 elapsed, t is 0.5 and the token is halfway.
        Engine::Vector3 at = start + ((HeroPosition() + destinationOffset) - start) * t;
        // The curve adds height on top of the straight line, over the same fraction of the flight.
        at.y += yMovement.Evaluate(elapsed / duration);
        if (token) token->transform().SetPosition(at);
        co_await Engine::NextFrame{};
    }
    if (HapticsManager::IsValid())
        HapticsManager::Instance()->Trigger(resourceArrivedAtDestination);
    else
        Engine::Console::LogError("No valid Haptics Manager found.");
    // The pick-up sound plays at the chest, not at the hero, or at the flight's start if the chest
    // is gone.
    Quorvel::Audio::AudioManager::PlayAudioEvent("Object_Pick",
                                                 chest ? chest->transform().position() : start);
    ChestResourceFlow::ReturnToken(token);
}

void ChestContentKey::OnChestOpened(Chest&, bool fromLoad) {
    // Not tied to fromLoad, unlike the reveal display below: a call for a loaded chest adds the
    // key as well.
    if (PlayerLevelState::IsValid()) PlayerLevelState::Instance()->AddBiomeKey(unlockName, keyColor);
    if (!fromLoad)
        if (Director* sequences = Engine::FindObjectOfType<Director>())
            sequences->SetKeyRevealDisplay(unlockName);
    // A key needs no routine, so the content is finished before OnChestOpened returns.
    FinishContentGive();
}
