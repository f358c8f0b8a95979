#include "Game/Interface/TextFeedback.h"

#include <cmath>
#include <limits>

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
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
    if (!playerCity) {
        Engine::Console::LogError("No player city found by textfeedback", this);
        gameObject().SetActive(false);
        return;
    }
    if (usedForUpgrades) {
        ConstructionSite::OnBuild.Add(this, &TextFeedback::OnBuildingUpgrade);
        listensToBuilds = true;
    }
    if (!usedForHealth) return;
    Game::Character* shown = character.get();
    if (!shown) {
        Engine::Console::LogError("Needed character not provided to display health text feedback", this);
        return;
    }
    shown->OnHealthChanged.Add(this, &TextFeedback::SpawnHealthFeedback);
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
    if (Engine::GameObject* last = instancedTextFeedback.get()) Engine::Destroy(last);
    // Switching the object off stops the texts' routines: their containers would stay up for good.
    if (!gameObject().activeInHierarchy()) DestroyRunningTexts();
}

void TextFeedback::OnDestroy() {
    if (listensToBuilds) ConstructionSite::OnBuild.Remove(this, &TextFeedback::OnBuildingUpgrade);
    if (Game::Character* shown = listenedCharacter.get())
        shown->OnHealthChanged.Remove(this, &TextFeedback::SpawnHealthFeedback);
    DestroyRunningTexts();
}

void TextFeedback::DestroyRunningTexts() {
    for (const auto& container : runningContainers)
        if (Engine::GameObject* shown = container.get()) Engine::Destroy(shown);
    runningContainers.clear();
}

void TextFeedback::OnBuildingUpgrade(ConstructionSite& site, Building*) {
    if (const ConstructionData* data = site.GetConstructionData()) SpawnUpgradeFeedback(*data);
}

void TextFeedback::SpawnUpgradeFeedback(const ConstructionData& constructionData) {
    const Engine::GameObject* prefabBuilding = constructionData.PrefabBuilding();
    const Building* building = prefabBuilding ? prefabBuilding->GetComponent<Building>() : nullptr;
    const BuildingUpgrade* upgrade = building ? building->Upgrade() : nullptr;
    if (dynamic_cast<const BuildingTechnology*>(upgrade)) return;
    const PlayerCity* city = playerCity.get();
    const int level = city && building ? city->GetBuildingLevel(*building) : 0;
    const std::string text = "Lv." + std::to_string(level + 1);
    Engine::UIText* label = nullptr;
    Engine::GameObject* created = nullptr;
    if (const TextAndIcon* iconPrefab = prefabTextAndIcon.get()) {
        TextAndIcon& line = Engine::Instantiate(*iconPrefab, &transform());
        const UpgradeIconsData* icons = upgrade ? UpgradeIconsData::Instance() : nullptr;
        line.Initialize(text, icons ? icons->GetUpgradeIcon(*upgrade) : nullptr);
        label = line.Label();
        textMesh = label;
        created = &line.gameObject();
    } else if (const Engine::UIText* textPrefab = prefabTextMesh.get()) {
        label = &Engine::Instantiate(*textPrefab, &transform());
        label->text = text;
        created = &label->gameObject();
    } else {
        return;
    }
    if (label) label->color = constructionData.ConstructionEffectColor();
    waitingForTimeLineSignal = true;
    instancedTextFeedback = created;
    StartRoutine(Animation(created, false));
}

std::string TextFeedback::HealthText(float value) {
    if (std::isnan(value)) return "0";
    constexpr double kLargest = std::numeric_limits<int>::max();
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
    if (value > 0.f) {
        const auto* hero = dynamic_cast<const PlayerCharacter*>(character.get());
        if (hero && hero->RegenType() == PlayerCharacterSettings::HealthRegenType::Tick)
            color = healColor;
        else
            text.clear();
    }
    if (critical) color = criticalColor;
    Engine::UIText& label = Engine::Instantiate(*prefab, &transform());
    label.text = std::move(text);
    label.color = color;
    instancedTextFeedback = &label.gameObject();
    if (critical) {
        label.fontSize =
            static_cast<int>(std::lround(healthFeedbackDefaultFontSize * criticalFontSizeFactor));
        label.font = criticalFont.get();
    }
    StartRoutine(Animation(&label.gameObject(), critical));
}

Engine::Routine TextFeedback::Animation(Engine::Ref<Engine::GameObject> text, bool critical) {
    while (waitForTimeLineSignalToPlay && waitingForTimeLineSignal) co_await Engine::NextFrame{};
    Engine::GameObject* shown = text.get();
    if (!shown) co_return;
    Engine::GameObject& container = Engine::GameObject::Create("Text feedback container");
    CanvasFeedbackContainer::AddFeedback(container.transform());
    container.transform().SetPosition(transform().position());
    shown->transform().SetParent(&container.transform(), false);
    shown->AddComponent<LookAtCamera>();
    Engine::Ref<Engine::CanvasGroup> group =
        disappearByFading ? &container.AddComponent<Engine::CanvasGroup>() : nullptr;
    Engine::Ref<Engine::GameObject> holder = &container;
    runningContainers.emplace_back(holder);
    const Engine::Vector3 start = shown->transform().position() + spawnOffSet;
    float elapsed = 0.f;
    while (elapsed < lifeSpan && text) {
        const float t = elapsed / lifeSpan;
        Engine::Transform& moved = text->transform();
        moved.SetPosition({start.x, start.y + yMovement.Evaluate(t), start.z});
        if (critical) {
            const float scale = criticalSizeCurve.Evaluate(t);
            moved.SetLocalScale({scale, scale, scale});
        }
        if (Engine::CanvasGroup* faded = group.get()) Fade(*faded, normalizedAlphaCurve.Evaluate(t));
        elapsed += Engine::Time::deltaTime();
        co_await Engine::NextFrame{};
    }
    std::erase(runningContainers, holder);
    if (Engine::GameObject* done = holder.get()) Engine::Destroy(done);
}
