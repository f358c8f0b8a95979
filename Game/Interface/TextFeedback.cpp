/*
 * Turns finished builds and health changes into floating texts. A spawn method takes a text from a
 * pool with TakeText, fills in its words and colour and hands it to Play, which adds it to
 * runningTexts. StepText then moves it frame by frame, driven by the RiseTexts routine, until its
 * life is over and EndText gives it back to its pool. Start makes the subscriptions and reads the
 * default font size, and what it records there tells OnDestroy which handlers to remove.
 */
#include "Game/Interface/TextFeedback.h"

#include <cmath>
#include <limits>

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/City/ConstructionSite.h"
#include "Game/City/PlayerCity.h"
#include "Game/Interface/CanvasFeedbackContainer.h"
#include "Game/Interface/UpgradeIconsData.h"
#include "Z_External/QuorvelFramework/LookAtCamera.h"

ENGINE_REGISTER_TYPE(TextFeedback, Engine::Behaviour, "TextFeedback")

void TextFeedback::Start() {
    playerCity = Engine::FindObjectOfType<PlayerCity>();
    // Needed even by a point used for health only: without a city the object is switched off
    // before anything is subscribed.
    if (!playerCity) {
        Engine::Console::LogError("No player city found by textfeedback", this);
        gameObject().SetActive(false);
        return;
    }
    if (usedForUpgrades) {
        ConstructionSite::OnBuild.Add(this, &TextFeedback::OnBuildingUpgrade);
        // Records the subscription itself, so OnDestroy removes the handler even if
        // usedForUpgrades has changed since.
        listensToBuilds = true;
    }
    if (!usedForHealth) return;
    Game::Character* shown = character.get();
    if (!shown) {
        Engine::Console::LogError("Needed character not provided to display health text feedback", this);
        return;
    }
    shown->OnHealthChanged.Add(this, &TextFeedback::SpawnHealthFeedback);
    // Kept apart from the authored character, so OnDestroy unsubscribes from the one really
    // listened to even if that field is given another character later.
    listenedCharacter = shown;
    if (const Engine::UIText* prefab = prefabTextMesh.get())
        healthFeedbackDefaultFontSize = static_cast<float>(prefab->fontSize);
    if (usedForUpgrades)
        Engine::Console::LogWarning(
            "The same text feedback component shouldn't be used to display both health and "
            "upgrades.",
            this);
}

void TextFeedback::OnDisable() {
    // The last text goes with the component; switching the object off stops the rise of them all, and
    // destroying it leaves them to OnDestroy.
    if (gameObject().isMarkedForDestroy()) return;
    if (!gameObject().activeInHierarchy()) {
        EndRunningTexts();
        return;
    }
    for (size_t i = 0; i < runningTexts.size(); ++i) {
        if (!instancedTextFeedback || !(runningTexts[i].text == instancedTextFeedback)) continue;
        // Taken out of the list before it is ended, so the list never holds a text that is already
        // back in its pool.
        RunningText ended = std::move(runningTexts[i]);
        runningTexts.erase(runningTexts.begin() + static_cast<std::ptrdiff_t>(i));
        EndText(ended);
        break;
    }
}

void TextFeedback::OnDestroy() {
    if (listensToBuilds) ConstructionSite::OnBuild.Remove(this, &TextFeedback::OnBuildingUpgrade);
    if (Game::Character* shown = listenedCharacter.get())
        shown->OnHealthChanged.Remove(this, &TextFeedback::SpawnHealthFeedback);
    // Texts on their way are out of the pools, so they are destroyed on their own before the pools
    // are cleared of their idle ones.
    DestroyRunningTexts();
    if (plainTexts) plainTexts->Clear();
    if (iconTexts) iconTexts->Clear();
}

int TextFeedback::PooledTextCount() const {
    // A pool that was never needed does not exist yet and counts as 0.
    return (plainTexts ? plainTexts->CountInactive() : 0) + (iconTexts ? iconTexts->CountInactive() : 0);
}

// The two kinds of text come from different templates, so each has its own pool, created on first
// use. It is then kept as long as this component, which lets RunningText hold a bare pointer to
// it.
TextFeedback::TextPool& TextFeedback::PoolFor(bool withIcon) {
    std::unique_ptr<TextPool>& pool = withIcon ? iconTexts : plainTexts;
    if (!pool) {
        auto park = [this](Engine::Ref<Engine::GameObject>& text) {
            if (Engine::GameObject* parked = text.get()) ParkText(*parked);
        };
        auto destroy = [](Engine::Ref<Engine::GameObject>& text) {
            Engine::GameObject* doomed = text.get();
            const auto* parts = doomed ? doomed->GetComponent<PooledFloatingText>() : nullptr;
            DestroyText(doomed, parts ? parts->container.get() : nullptr);
        };
        // The null stands where a step on taking a text could go: TakeText does that work itself,
        // because it must first check that the text is still usable.
        pool = std::make_unique<TextPool>([this, withIcon] { return MakeText(withIcon); }, nullptr, park,
                                          destroy, true, kPoolCapacity, kPoolMaxIdle);
    }
    return *pool;
}

// Clones the template under this point and adds what reuse needs: a container of its own, a
// LookAtCamera and a PooledFloatingText that ties them together. The container and the
// LookAtCamera start switched off, the state ParkText also returns them to. Without a template the
// result is an empty Ref.
Engine::Ref<Engine::GameObject> TextFeedback::MakeText(bool withIcon) {
    Engine::GameObject* made = nullptr;
    Engine::UIText* label = nullptr;
    Engine::Image* icon = nullptr;
    Engine::Component* source = nullptr;
    if (withIcon) {
        const TextAndIcon* prefab = prefabTextAndIcon.get();
        if (!prefab) return {};
        TextAndIcon& line = Engine::Instantiate(*prefab, &transform());
        made = &line.gameObject();
        label = line.Label();
        icon = line.Icon();
        source = prefabTextAndIcon.get();
    } else {
        const Engine::UIText* prefab = prefabTextMesh.get();
        if (!prefab) return {};
        label = &Engine::Instantiate(*prefab, &transform());
        made = &label->gameObject();
        source = prefabTextMesh.get();
    }
    auto& parts = made->AddComponent<PooledFloatingText>();
    Engine::GameObject& container = Engine::GameObject::Create("Text feedback container", &transform());
    container.SetActive(false);
    parts.container = &container;
    parts.facing = &made->AddComponent<LookAtCamera>();
    parts.facing->SetEnabled(false);
    parts.label = label;
    parts.icon = icon;
    // TakeText compares this with the current template, to drop texts made from an earlier one.
    parts.source = source;
    return made;
}

void TextFeedback::ParkText(Engine::GameObject& text) {
    auto* parts = text.GetComponent<PooledFloatingText>();
    if (LookAtCamera* facing = parts ? parts->facing.get() : nullptr) facing->SetEnabled(false);
    text.SetActive(false);
    // The text leaves its container here, so the two are parked side by side under this point, as
    // MakeText first placed them.
    text.transform().SetParent(&transform(), false);
    if (Engine::GameObject* container = parts ? parts->container.get() : nullptr) {
        container->SetActive(false);
        container->transform().SetParent(&transform(), false);
    }
}

void TextFeedback::DestroyText(Engine::GameObject* text, Engine::GameObject* container) {
    if (container) Engine::Destroy(container);
    if (text) Engine::Destroy(text);
}

namespace {

// Both halves must be there and neither marked for destruction, since a text cannot rise without
// its container. Missing parts count as not whole, because the container is found through them.
bool Whole(const Engine::GameObject* text, const PooledFloatingText* parts) {
    const Engine::GameObject* container = parts ? parts->container.get() : nullptr;
    return text && !text->isMarkedForDestroy() && container && !container->isMarkedForDestroy();
}

}  // namespace

// Hands out an active text reset to its template. The words and the colour are not reset, so the
// caller has to set them.
PooledFloatingText* TextFeedback::TakeText(bool withIcon) {
    const Engine::Component* source =
        withIcon ? static_cast<const Engine::Component*>(prefabTextAndIcon.get()) : prefabTextMesh.get();
    if (!source) return nullptr;
    TextPool& pool = PoolFor(withIcon);
    // Idle texts destroyed behind the pool's back, or made from a template since replaced, are dropped
    // until a good one (or a new one) comes.
    for (;;) {
        Engine::Ref<Engine::GameObject> taken = pool.Get();
        Engine::GameObject* text = taken.get();
        PooledFloatingText* parts = text ? text->GetComponent<PooledFloatingText>() : nullptr;
        if (Whole(text, parts) && parts->source.get() == source) {
            // As the template made it: its pose, and the size and font a critical hit changes.
            const Engine::Transform& original = source->transform();
            // StepText moves the text and scales critical ones, so without this reset a reused
            // text would begin with the pose its last rise left.
            text->transform().SetLocalPositionAndRotation(original.localPosition(), original.localRotation());
            text->transform().SetLocalScale(original.localScale());
            // Texts with an icon skip this: only SpawnHealthFeedback changes the size and font,
            // and it takes plain texts.
            if (!withIcon)
                if (Engine::UIText* label = parts->label.get()) {
                    const auto& prefab = static_cast<const Engine::UIText&>(*source);
                    label->fontSize = prefab.fontSize;
                    label->font = prefab.font;
                }
            // TextAndIcon::Initialize leaves the icon alone when it gets no sprite, so without
            // this a reused text could show the icon of an earlier upgrade.
            if (Engine::Image* icon = withIcon ? parts->icon.get() : nullptr)
                if (const Engine::Image* authored = static_cast<const TextAndIcon&>(*source).Icon())
                    icon->sprite = authored->sprite;
            text->SetActive(true);
            return parts;
        }
        DestroyText(text, parts ? parts->container.get() : nullptr);
        if (!taken && pool.CountInactive() == 0) return nullptr;
    }
}

void TextFeedback::OnBuildingUpgrade(ConstructionSite& site, Building*) {
    if (const ConstructionData* data = site.GetConstructionData()) SpawnUpgradeFeedback(*data);
}

void TextFeedback::SpawnUpgradeFeedback(const ConstructionData& constructionData) {
    const Engine::GameObject* prefabBuilding = constructionData.PrefabBuilding();
    const Building* building = prefabBuilding ? prefabBuilding->GetComponent<Building>() : nullptr;
    const BuildingUpgrade* upgrade = building ? building->Upgrade() : nullptr;
    // Technologies get no level text. A building without an upgrade passes this test, as
    // dynamic_cast turns null into null, and is shown without an upgrade icon of its own.
    if (dynamic_cast<const BuildingTechnology*>(upgrade)) return;
    const PlayerCity* city = playerCity.get();
    const int level = city && building ? city->GetBuildingLevel(*building) : 0;
    // Levels count from 0 in the city and from 1 on screen: level 2 reads "Lv.3", and a missing
    // city or building reads "Lv.1".
    const std::string text = "Lv." + std::to_string(level + 1);
    // The template with an icon is preferred; the plain one is used only when there is none.
    const bool withIcon = prefabTextAndIcon.get() != nullptr;
    PooledFloatingText* parts = TakeText(withIcon);
    if (!parts) return;
    Engine::UIText* label = parts->label.get();
    if (withIcon) {
        const UpgradeIconsData* icons = upgrade ? UpgradeIconsData::Instance() : nullptr;
        parts->gameObject().GetComponent<TextAndIcon>()->Initialize(
            text, icons ? icons->GetUpgradeIcon(*upgrade) : nullptr);
        textMesh = label;
    } else if (label) {
        label->text = text;
    }
    if (label) label->color = constructionData.ConstructionEffectColor();
    // Must be set before Play, which steps the text at once: set afterwards, the text would
    // already be rising when the wait began.
    waitingForTimeLineSignal = true;
    Play(*parts, withIcon, false);
}

std::string TextFeedback::HealthText(float value) {
    // NaN fails every comparison, so without this line it would come out below as the cap.
    if (std::isnan(value)) return "0";
    constexpr double kLargest = std::numeric_limits<int>::max();
    // The floor is taken before the magnitude, so losses round up and gains round down: -2.5 reads
    // as 3 and 2.5 as 2. A double holds the int maximum exactly, where a float would round it up
    // past the range of the cast.
    const double magnitude = std::fabs(std::floor(static_cast<double>(value)));
    return std::to_string(static_cast<int>(magnitude < kLargest ? magnitude : kLargest));
}

void TextFeedback::SpawnHealthFeedback(float value, bool critical) {
    const Engine::UIText* prefab = prefabTextMesh.get();
    if (!prefab) {
        Engine::Console::LogError("No prefab textMesh found", this);
        return;
    }
    std::string text = HealthText(value);
    Engine::Color color = damageColor;
    // A gain is shown only for a hero whose regeneration is of the Tick type; any other gain gets
    // empty words, which still go through Play. Zero takes the damage colour and reads as 0.
    if (value > 0.f) {
        const auto* hero = dynamic_cast<const PlayerCharacter*>(character.get());
        if (hero && hero->RegenType() == PlayerCharacterSettings::HealthRegenType::Tick)
            color = healColor;
        else
            text.clear();
    }
    // Comes last, so a critical change has this colour whether it is a loss or a gain.
    if (critical) color = criticalColor;
    PooledFloatingText* parts = TakeText(false);
    Engine::UIText* label = parts ? parts->label.get() : nullptr;
    if (!label) return;
    label->text = std::move(text);
    label->color = color;
    if (critical) {
        // The base is the size Start read from the template. A size of 15 with a factor of 1.5
        // gives 22.5, which lround takes to 23.
        label->fontSize =
            static_cast<int>(std::lround(healthFeedbackDefaultFontSize * criticalFontSizeFactor));
        label->font = criticalFont.get();
    }
    Play(*parts, false, critical);
}

void TextFeedback::Play(PooledFloatingText& parts, bool withIcon, bool critical) {
    Engine::GameObject& text = parts.gameObject();
    // Marks the newest text, the one OnDisable takes off when only the component is switched off.
    instancedTextFeedback = &text;
    RunningText& running = runningTexts.emplace_back();
    running.text = &text;
    running.parts = &parts;
    // Kept beside the parts so that EndText can still reach and destroy the container when the
    // text, and the parts on it, are already gone.
    running.container = parts.container;
    // withIcon must be the value the text was taken with, or EndText would release it into the
    // wrong pool.
    running.pool = &PoolFor(withIcon);
    running.critical = critical;
    // Its first frame now, as the hit lands; the others with the rest of the texts.
    if (!StepText(running)) {
        // Reached when the first step already ends the text, as with a lifeSpan of 0.
        RunningText ended = std::move(runningTexts.back());
        runningTexts.pop_back();
        EndText(ended);
        return;
    }
    // One routine moves all the texts and finishes when the list is empty, so a new one is started
    // only when none is running.
    if (!Engine::RoutineScheduler::IsRunning(riser)) riser = StartRoutine(RiseTexts());
}

bool TextFeedback::StepText(RunningText& running) {
    const int frame = Engine::Time::frameCount();
    if (running.steppedFrame == frame) return true;  // a text played this frame waits for the next
    running.steppedFrame = frame;
    Engine::GameObject* text = running.text.get();
    PooledFloatingText* parts = running.parts.get();
    // If the text or its container was destroyed elsewhere the rise stops here, and EndText clears
    // away what is left.
    if (!Whole(text, parts)) return false;
    if (!running.rising) {
        // The flag belongs to the point and not to one text, so a single signal releases all that
        // are waiting. The life has not begun yet, so waiting uses none of it.
        if (waitForTimeLineSignalToPlay && waitingForTimeLineSignal) return true;
        // Into its container under the shared canvas, at this point, keeping its own local values.
        Engine::GameObject& container = *parts->container;
        Engine::Transform& holder = container.transform();
        holder.SetParent(nullptr, false);
        holder.SetLocalPositionAndRotation(Engine::Vector3::zero(), Engine::Quaternion::identity());
        holder.SetLocalScale(Engine::Vector3::one());
        container.SetActive(true);
        CanvasFeedbackContainer::AddFeedback(holder);
        // Placed once it is under the canvas, so that the world position holds whatever parent it
        // was given.
        holder.SetPosition(transform().position());
        text->transform().SetParent(&holder, false);
        if (LookAtCamera* facing = parts->facing.get()) facing->SetEnabled(true);
        if (disappearByFading && !parts->group) parts->group = &container.AddComponent<Engine::CanvasGroup>();
        // A group kept from an earlier fading text shows this one whole.
        if (Engine::CanvasGroup* group = parts->group.get(); group && !disappearByFading) Fade(*group, 1.f);
        // Read after the container is placed, so the start includes the template's own local
        // offset, with spawnOffSet added in world space.
        running.start = text->transform().position() + spawnOffSet;
        running.elapsed = 0.f;
        running.rising = true;
    }
    // Also ends the text when lifeSpan is 0 or negative, before it is used as a divisor, or when
    // either number is NaN.
    if (!(running.elapsed < lifeSpan)) return false;
    // Runs from 0 up to, but not reaching, 1: 0.5 seconds into a lifeSpan of 2 gives 0.25.
    const float t = running.elapsed / lifeSpan;
    Engine::Transform& moved = text->transform();
    // Worked out from the fixed start and not from the last position, so the curve gives the
    // height itself and not a step to add.
    moved.SetPosition({running.start.x, running.start.y + yMovement.Evaluate(t), running.start.z});
    if (running.critical) {
        const float scale = criticalSizeCurve.Evaluate(t);
        // Replaces the template's scale instead of multiplying it; TakeText puts the template's
        // back.
        moved.SetLocalScale({scale, scale, scale});
    }
    if (Engine::CanvasGroup* group = parts->group.get(); group && disappearByFading)
        Fade(*group, normalizedAlphaCurve.Evaluate(t));
    // Advanced after the curves are read, so the first frame shows them at 0.
    running.elapsed += Engine::Time::deltaTime();
    return true;
}

void TextFeedback::EndText(RunningText& running) {
    Engine::GameObject* text = running.text.get();
    // Cleared only if it still points at this text, since a newer one may have taken the place.
    // The same holds for textMesh below.
    if (instancedTextFeedback == text) instancedTextFeedback = nullptr;
    PooledFloatingText* parts = running.parts.get();
    if (parts && textMesh && textMesh == parts->label.get()) textMesh = nullptr;
    if (Whole(text, parts))
        running.pool->Release(text);
    else
        DestroyText(text, running.container.get());
}

void TextFeedback::EndRunningTexts() {
    // The list is emptied before any text is ended, so it holds no finished text while EndText
    // runs.
    std::vector<RunningText> ended = std::move(runningTexts);
    runningTexts.clear();
    for (RunningText& running : ended) EndText(running);
    // Keep the list's room for the next texts.
    ended.clear();
    runningTexts = std::move(ended);
}

void TextFeedback::DestroyRunningTexts() {
    for (RunningText& running : runningTexts) DestroyText(running.text.get(), running.container.get());
    runningTexts.clear();
}

Engine::Routine TextFeedback::RiseTexts() {
    while (!runningTexts.empty()) {
        // Waits before the first pass, because Play has already stepped the text that started the
        // routine.
        co_await Engine::NextFrame{};
        // Texts played while the others move wait for the next frame (the loop sees the list as it grows).
        size_t kept = 0;
        // Closes the gaps in place and keeps the order: with three texts running and the second
        // one over, the third moves into the second slot, kept ends at 2 and the resize drops the
        // leftover entry.
        for (size_t i = 0; i < runningTexts.size(); ++i) {
            if (StepText(runningTexts[i])) {
                if (kept != i) runningTexts[kept] = std::move(runningTexts[i]);
                ++kept;
                continue;
            }
            RunningText ended = std::move(runningTexts[i]);
            EndText(ended);
        }
        runningTexts.resize(kept);
    }
}
