/*
 * Each frame first hides the bubble during fights, then looks at what the harvester reaches. The
 * bubble shows only while it reaches invalid nodes and no valid ones, with the picture of a
 * technology whose tool would take the nearest node. A change of nearest kind waits out a buffer
 * routine before the picture follows. currentMissingToolResourceType is the kind being shown,
 * nextMissingToolResourceType the one waiting, and kNone means there is none.
 */
#include "Game/Interface/MissingToolDisplay.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/Tool.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/City/ConstructionDataList.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(MissingToolDisplay, BubbleDisplay, "MissingToolDisplay")

namespace {

constexpr Resource::ResourceType kNone = Resource::InvalidResource;

// Follows the chain from record to prefab, building, upgrade, equipment and tool; any missing link
// gives null, so ordinary buildings are passed over.
const HarvestTool* GrantedHarvestTool(const ConstructionData& data) {
    const Engine::GameObject* prefab = data.PrefabBuilding();
    const Building* building = prefab ? prefab->GetComponent<Building>() : nullptr;
    const auto* technology =
        building ? dynamic_cast<const EquipmentTechnology*>(building->Upgrade()) : nullptr;
    const Engine::GameObject* equipment = technology ? technology->Equipment() : nullptr;
    return equipment ? equipment->GetComponent<HarvestTool>() : nullptr;
}

// The first technology granting a harvest tool that takes the node's kind; its building image.
Engine::Sprite* ToolPictureFor(Resource::ResourceType kind) {
    const ConstructionDataList* list = ConstructionDataList::Instance();
    if (!list) return nullptr;
    for (const ConstructionData& data : list->TechnologiesConstructionDatas())
        if (const HarvestTool* tool = GrantedHarvestTool(data))
            if (std::ranges::find(tool->ResourcesType(), kind) != tool->ResourcesType().end())
                return data.BuildingImage();
    return nullptr;
}

}  // namespace

Engine::Sprite* MissingToolDisplay::GetToolPicture(const Harvestable* node) {
    return node ? ToolPictureFor(node->ResourceType()) : nullptr;
}

void MissingToolDisplay::Start() {
    if (!harvester) {
        Engine::Console::LogError("No harvester provided to missing tool display", this);
        gameObject().SetActive(false);
        return;
    }
    playerCharacter = Engine::FindObjectOfType<PlayerCharacter>();
    if (!playerCharacter) {
        Engine::Console::LogError("No player character found by missing tool display", this);
        gameObject().SetActive(false);
        return;
    }
    if (Engine::CanvasGroup* group = alphaCanvasGroup.get()) group->alpha = 0.f;
    currentMissingToolResourceType = kNone;
    nextMissingToolResourceType = kNone;
}

void MissingToolDisplay::Update() {
    const PlayerCharacter* hero = playerCharacter.get();
    const ::Harvester* reach = harvester.get();
    if (!hero || !reach) return;
    UpdateFight(*hero);
    UpdateTool(*reach);
}

void MissingToolDisplay::UpdateFight(const PlayerCharacter& hero) {
    // fightDetected makes ForceHide and UnforceHide run once per change and in pairs. If the hero
    // dies in the fight, the flag holds and the bubble stays hidden until he is neither fighting
    // nor dead.
    if (hero.IsCombating() && !fightDetected) {
        fightDetected = true;
        ForceHide();
    } else if (!hero.IsCombating() && fightDetected && !hero.IsDead()) {
        fightDetected = false;
        UnforceHide();
    }
}

void MissingToolDisplay::UpdateTool(const ::Harvester& reach) {
    if (!reach.ReachingInvalidHarvestable() || reach.ReachingHarvestables()) {
        if (!displayed) return;
        displayed = false;
        Hide();
        // Forgetting the kind makes the next appearance set its picture at once, without the
        // buffer.
        currentMissingToolResourceType = kNone;
        StopBuffer();
        return;
    }
    Harvestable* closest = ClosestInvalidHarvestable();
    const Resource::ResourceType kind = closest ? closest->ResourceType() : kNone;
    if (kind == currentMissingToolResourceType) {
        // The nearest node is again of the shown kind, so a pending change is cancelled.
        StopBuffer();
    } else if (currentMissingToolResourceType == kNone) {
        currentMissingToolResourceType = kind;
        ShowToolOf(closest);
    } else {
        // One buffer runs at a time and keeps its start: the picture follows the buffer after the
        // nearest node first changed, whatever the frames in between saw.
        nextMissingToolResourceType = kind;
        if (!bufferCoroutine) bufferCoroutine = StartRoutine(IconChangeBuffer());
    }
    if (!displayed) {
        displayed = true;
        Display();
    }
}

Harvestable* MissingToolDisplay::ClosestInvalidHarvestable() const {
    const ::Harvester* reach = harvester.get();
    if (!reach) return nullptr;
    const Engine::Vector3 from = reach->transform().position();
    Harvestable* closest = nullptr;
    float best = 0.f;
    reach->ForEachInvalidHarvestable([&](Harvestable& node) {
        const float distance = Engine::Vector3::Distance(from, node.transform().position());
        // best means nothing until a first node is taken, hence the null test. At equal distances
        // the node visited first wins.
        if (!closest || distance < best) {
            closest = &node;
            best = distance;
        }
    });
    return closest;
}

void MissingToolDisplay::ShowToolOf(const Harvestable* node) {
    if (Engine::Image* image = missingToolImage.get()) image->sprite = GetToolPicture(node);
}

void MissingToolDisplay::StopBuffer() {
    if (bufferCoroutine) StopRoutine(bufferCoroutine);
    bufferCoroutine = {};
    nextMissingToolResourceType = kNone;
}

Engine::Routine MissingToolDisplay::IconChangeBuffer() {
    Timer countDown(iconChangeBuffer, false);
    do {
        // Waiting before the first timer check means the routine can't finish inside StartRoutine,
        // whose result would then overwrite the cleared bufferCoroutine.
        co_await Engine::NextFrame{};
    } while (!countDown.Update(Engine::Time::deltaTime()));
    // Clearing the handle lets UpdateTool start another buffer and keeps StopBuffer from stopping
    // a routine that has ended.
    bufferCoroutine = {};
    currentMissingToolResourceType = nextMissingToolResourceType;
    nextMissingToolResourceType = kNone;
    // Nodes may have moved out of reach during the wait, so the nearest is looked up again; with
    // none left the old picture stays.
    if (const Harvestable* closest = ClosestInvalidHarvestable()) ShowToolOf(closest);
}
