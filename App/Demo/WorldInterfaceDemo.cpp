/*
 * Shows the signs and panels that stand in the world and prints what they display.
 * WatchWorldInterface prints the city markers and subscribes to construction starts and key
 * reveals, so its further lines come while the play goes on. RunWorldInterface comes after the
 * constructions: it prints the markers again and then stages three short scenes, for the cost
 * panel, the sign post bubble and the missing tool bubble. Those scenes build their objects from
 * loaded templates, set them off by raising events or moving the hero, run frames so they can
 * react, and destroy what they made.
 */
#include "App/Demo/WorldInterfaceDemo.h"

#include <cstdio>
#include <string>

#include "App/Demo/DemoText.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIText.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/City/CityDisplay.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/City/ConstructionSite.h"
#include "Game/City/Harvestable.h"
#include "Game/City/Harvester.h"
#include "Game/City/NextTierSignPost.h"
#include "Game/City/PlayerCity.h"
#include "Game/Interface/ConstructibleBuildingDisplay.h"
#include "Game/Interface/ConstructionCostDisplay.h"
#include "Game/Interface/CostDisplayBackground.h"
#include "Game/Interface/KeyRevealDisplay.h"
#include "Game/Interface/MissingToolDisplay.h"
#include "Game/Interface/TierCompletionDisplay.h"
#include "Game/World/Director.h"

namespace Demo {
namespace {

using Engine::GameObject;

int Frame() {
    return Engine::Time::frameCount();
}

std::string F2(float value) {
    return Engine::Text::Format(value, "F2");
}

// The icon the marker's ground shows, and the hologram it holds, if any.
std::string MarkerText(const GameObject& marker) {
    std::string text = marker.name();
    if (const auto* display = marker.GetComponent<ConstructibleBuildingDisplay>()) {
        // The lookup goes from ground object to renderer to material to texture; a null at one
        // link makes the rest null, and the icon reads as none.
        const GameObject* ground = display->groundObject.get();
        auto* renderer = ground ? ground->GetComponent<Engine::MeshRenderer>() : nullptr;
        const Engine::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
        const Engine::Texture* icon =
            material ? material->GetTexture(ConstructibleBuildingDisplay::kIconProperty) : nullptr;
        text += ", icon " + (icon ? icon->name() : std::string("none"));
    }
    // A Hologram object that holds no child adds nothing; otherwise its first child names the
    // hologram.
    if (const Engine::Transform* hologram = marker.transform().Find("Hologram"))
        if (hologram->childCount() > 0) text += ", hologram " + hologram->GetChild(0)->gameObject().name();
    return text;
}

// Cells whose displayed object is empty have no marker and get no line.
void PrintMarkers() {
    const CityDisplay* display = Engine::FindObjectOfType<CityDisplay>();
    if (!display) return;
    for (const CityDisplay::CellDisplay& cellDisplay : display->CityCellsDisplay())
        if (const GameObject* marker = cellDisplay.displayedObject.get())
            std::printf("  [frame %d] marker on %s: %s\n", Frame(), At(cellDisplay.cell.get()).c_str(),
                        MarkerText(*marker).c_str());
}

// Reads the panel from the site's Costs child. The pieces may be lacking one by one: an absent
// rect or background image prints a dash, absent construction data a question mark and 0 cost
// lines.
void PrintCostPanel(const ConstructionSite& site) {
    const Engine::Transform* costs = site.transform().Find("Costs");
    const auto* rect = costs ? costs->GetComponent<Engine::RectTransform>() : nullptr;
    const auto* background = costs ? costs->GetComponent<CostDisplayBackground>() : nullptr;
    const Engine::Image* image = background ? background->background.get() : nullptr;
    const ConstructionData* data = site.GetConstructionData();
    std::printf("  [frame %d] cost panel of %s: %d cost lines, height %s, background %s\n", Frame(),
                data ? data->BuildingName().c_str() : "?", data ? static_cast<int>(data->Costs().size()) : 0,
                rect ? F2(rect->sizeDelta.y).c_str() : "-", image ? ColorText(image->color).c_str() : "-");
}

// Runs frames until the panel stands still, at most two seconds.
void SettlePanel(const ConstructionCostDisplay& panel, float frameTime) {
    // At a frame time of 1/60 the 120 frames are two seconds; a longer frame time makes the limit
    // longer too.
    for (int frames = 0; frames < 120; ++frames) {
        const float before = panel.transform().position().y;
        Engine::Application::RunFrames(1, frameTime);
        // Heights are compared exactly, so the panel must already be moving in the first frame run
        // here; one that has not started counts as settled.
        if (panel.transform().position().y == before) return;
    }
}

// A site set up away from the city, with a visitor stepping into its payment zone and out of it.
void ShowCostPanelMakingRoom(float frameTime) {
    auto* siteTemplate = Engine::Resources::Load<GameObject>("World/ConstructionSite");
    const ConstructionDataList* list = ConstructionDataList::Instance();
    if (!siteTemplate || !list || list->UpgradesConstructionDatas().empty()) return;
    GameObject& siteObject = Engine::Instantiate(*siteTemplate, {0.f, 0.f, -40.f}, {});
    auto* site = siteObject.GetComponent<ConstructionSite>();
    const Engine::Transform* costs = siteObject.transform().Find("Costs");
    auto* panel = costs ? costs->GetComponent<ConstructionCostDisplay>() : nullptr;
    const Engine::Transform* zoneObject = siteObject.transform().Find("PaymentZone");
    auto* zone = zoneObject ? zoneObject->GetComponent<PlayerTriggerArea>() : nullptr;
    if (!site || !panel || !zone) {
        std::printf("  the construction site template lacks its cost panel or payment zone\n");
        // The copy of the template is destroyed on this way out as well, so that no unfinished
        // site stays in the level.
        Engine::Destroy(siteObject);
        return;
    }
    // PrintCostPanel asks the site for its construction data, so the site is initialized first.
    site->Initialize(list->UpgradesConstructionDatas().front());
    PrintCostPanel(*site);
    GameObject& visitor = GameObject::Create("Visitor");
    auto& body = visitor.AddComponent<Engine::BoxCollider>();
    visitor.transform().SetPosition(zone->transform().position() + Engine::Vector3{0.3f, 0.f, 0.f});
    // Raised by hand after the visitor is in place, so a listener that looks at once finds it 0.3
    // from the centre.
    zone->OnTriggered.Raise(body);
    SettlePanel(*panel, frameTime);
    std::printf("  [frame %d] cost panel rises to %s with a visitor 0.3 from the zone's centre\n", Frame(),
                F2(panel->transform().position().y).c_str());
    // The exit is not raised until the panel has been measured: what is shown here is the effect
    // of distance, with the visitor still entered in the zone.
    visitor.transform().SetPosition(zone->transform().position() + Engine::Vector3{2.2f, 0.f, 0.f});
    SettlePanel(*panel, frameTime);
    std::printf("  [frame %d] cost panel back at %s with the visitor 2.2 away\n", Frame(),
                F2(panel->transform().position().y).c_str());
    // The exit is raised while the collider still exists, so listeners are not handed a destroyed
    // one.
    zone->OnExit.Raise(body);
    Engine::Destroy(visitor);
    Engine::Destroy(siteObject);
    Engine::Application::RunFrames(1, frameTime);
}

float Alpha(const GameObject& bubble) {
    return Engine::CanvasGroup::CombinedAlpha(bubble);
}

// The sign post has no trigger of its own in the demo world: its approach and leave are raised as the hero's
// walk past it would.
void ShowTierBubble(float frameTime) {
    auto* bubbleTemplate = Engine::Resources::Load<GameObject>("World/Interface/TierBubble");
    auto* post = Engine::FindObjectOfType<NextTierSignPost>();
    if (!bubbleTemplate || !post) return;
    GameObject& bubble = Engine::Instantiate(*bubbleTemplate, &post->transform());
    Engine::Application::RunFrames(1, frameTime);
    NextTierSignPost::OnCharacterApproach.Raise(*post);
    // Turns 0.6 seconds into whole frames: a frame time of 0.02 gives 30. The cast drops a
    // fraction, and frameTime must be above 0.
    Engine::Application::RunFrames(static_cast<int>(0.6f / frameTime), frameTime);
    const auto* label = bubble.transform().Find("Content/Label");
    const auto* text = label ? label->GetComponent<Engine::UIText>() : nullptr;
    std::printf("  [frame %d] sign post bubble \"%s\", alpha %s\n", Frame(), text ? text->text.c_str() : "",
                F2(Alpha(bubble)).c_str());
    NextTierSignPost::OnCharacterLeave.Raise(*post);
    Engine::Application::RunFrames(static_cast<int>(0.6f / frameTime), frameTime);
    std::printf("  [frame %d] sign post bubble alpha %s once the hero has gone\n", Frame(),
                F2(Alpha(bubble)).c_str());
    Engine::Destroy(bubble);
}

// Keeps the nearest node found so far; null means that no node of this kind was found. The value
// of best counts only once nearest is set, which is why it can start at 0, and of two equally near
// nodes the first is kept.
Harvestable* NodeOf(Resource::ResourceType kind, const Engine::Vector3& near) {
    Harvestable* nearest = nullptr;
    float best = 0.f;
    for (Harvestable* node : Engine::FindObjectsOfType<Harvestable>()) {
        if (node->ResourceType() != kind) continue;
        const float distance = Engine::Vector3::Distance(node->transform().position(), near);
        if (!nearest || distance < best) {
            nearest = node;
            best = distance;
        }
    }
    return nearest;
}

// The hero, holding only his axe, stands by a rock and then walks off.
void ShowMissingToolBubble(float frameTime) {
    auto* bubbleTemplate = Engine::Resources::Load<GameObject>("World/Interface/MissingToolBubble");
    auto* hero = Engine::FindObjectOfType<PlayerCharacter>();
    Harvester* reach = hero ? hero->gameObject().GetComponentInChildren<Harvester>() : nullptr;
    Harvestable* rock = hero ? NodeOf(Resource::ResourceType::Stone, hero->transform().position()) : nullptr;
    // Without a hero both reach and rock are null, so this one test also keeps a null hero from
    // being used below.
    if (!bubbleTemplate || !reach || !rock) {
        std::printf("  missing tool bubble: no hero with a harvester, or no rock\n");
        return;
    }
    GameObject& bubble = Engine::Instantiate(*bubbleTemplate, &hero->transform());
    auto* display = bubble.GetComponent<MissingToolDisplay>();
    display->harvester = reach;
    // Copied before the hero is moved, to put him back on the same spot afterwards.
    const Engine::Vector3 away = hero->transform().position();
    const Engine::Vector3 at = rock->transform().position();
    // Keeps the hero's own height and puts him 0.8 short of the rock in x: a rock at x 5 and z 2
    // gives x 4.2 and z 2.
    hero->transform().SetPosition({at.x - 0.8f, away.y, at.z});
    Engine::Application::RunFrames(static_cast<int>(0.6f / frameTime), frameTime);
    std::printf("  [frame %d] missing tool bubble by %s: %s, kind %s, alpha %s\n", Frame(),
                rock->gameObject().name().c_str(), display->Displayed() ? "shown" : "hidden",
                Resource::TypeName(display->CurrentMissingToolResourceType()).c_str(),
                F2(Alpha(bubble)).c_str());
    hero->transform().SetPosition(away);
    Engine::Application::RunFrames(static_cast<int>(0.6f / frameTime), frameTime);
    std::printf("  [frame %d] missing tool bubble back on the path: %s, alpha %s\n", Frame(),
                display->Displayed() ? "shown" : "hidden", F2(Alpha(bubble)).c_str());
    Engine::Destroy(bubble);
}

}  // namespace

void WatchWorldInterface() {
    std::printf("world interface:\n");
    PrintMarkers();
    if (PlayerCity* city = Engine::FindObjectOfType<PlayerCity>())
        city->OnStartConstruction.Add(city, [](ConstructionSite& site) { PrintCostPanel(site); });
    if (Director* director = Engine::FindObjectOfType<Director>())
        if (KeyRevealDisplay* reveal = director->keyRevealDisplay.get())
            director->OnKeyReveal.Add(reveal, [reveal](const std::string& unlockName) {
                // Keys that are switched off are left out, so the line names the keys shown at the
                // moment of the reveal.
                std::string shown;
                for (const KeyRevealDisplay::KeyReveal& entry : reveal->keys)
                    if (const GameObject* key = entry.key.get(); key && key->activeSelf())
                        shown += (shown.empty() ? "" : ", ") + key->name();
                std::printf("  [frame %d] key reveal display for %s shows %s\n", Frame(), unlockName.c_str(),
                            shown.empty() ? "no key" : shown.c_str());
            });
}

void RunWorldInterface(float frameTime) {
    std::printf("world interface after the constructions:\n");
    PrintMarkers();
    // Each of the three shows returns early if its template or its objects are not there, and the
    // next one still runs.
    ShowCostPanelMakingRoom(frameTime);
    ShowTierBubble(frameTime);
    ShowMissingToolBubble(frameTime);
}

}  // namespace Demo
