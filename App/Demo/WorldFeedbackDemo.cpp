/*
 * Prints what the gauges, resource displays and floating texts show, by comparing them with what
 * was seen before. WatchWorldFeedback creates one FeedbackWatcher and hands it the wallet display;
 * from then on its LateUpdate looks for new pieces at intervals and runs the report methods, which
 * keep the last seen texts and states in the watcher's fields. Gauges also announce their
 * appearing and disappearing through events. ProvideResourceIcons is separate: it registers a
 * picture per resource kind and has to run before the displays ask for them.
 */
#include "App/Demo/WorldFeedbackDemo.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/describe/enum.hpp>
#include <boost/mp11/algorithm.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/Texture2D.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/UIText.h"
#include "Game/City/ResourceIconsData.h"
#include "Game/Interface/CanvasFeedbackContainer.h"
#include "Game/Interface/CharacterSheetPanel.h"
#include "Game/Interface/ConstructionCard.h"
#include "Game/Interface/Gauge.h"
#include "Game/Interface/GaugeWeapon.h"
#include "Game/Interface/PlayerResourcesDisplay.h"
#include "Game/Interface/ResourcesContainerDisplay.h"
#include "Game/Interface/TextFeedback.h"

namespace Demo {
namespace {

void Say(const std::string& line) {
    std::printf("  [frame %d] %s\n", Engine::Time::frameCount(), line.c_str());
}

// The name of the character a piece of feedback hangs under.
std::string Owner(const Engine::Component& piece) {
    // A piece at the top of the scene has no parent and is named by its own object.
    const Engine::Transform* parent = piece.transform().parent();
    return parent ? parent->gameObject().name() : piece.gameObject().name();
}

// Finds the feedback pieces as they come and prints what they show when it changes, after each frame.
class FeedbackWatcher : public Engine::Behaviour {
public:
    Engine::Ref<ResourcesContainerDisplay> wallet;

    void LateUpdate() override {
        // Characters are spawned by the play: look for new pieces now and then, not every frame.
        if (Engine::Time::frameCount() % 10 == 0) FindPieces();
        // The reports follow the search, so pieces found in this frame are already included in it.
        ReportGaugeSwitches();
        ReportWallet();
        ReportGains();
        ReportTexts();
    }

private:
    void FindPieces() {
        for (Gauge* gauge : Engine::FindObjectsOfType<Gauge>(true)) {
            // insert returns false for an id seen before, so a gauge is announced and subscribed
            // to once; the same set also serves the displays, cards and sheets.
            if (!known.insert(gauge->GetInstanceID()).second) continue;
            const std::string what =
                Owner(*gauge) + (dynamic_cast<GaugeWeapon*>(gauge) ? " weapon gauge" : " health gauge");
            Say(what + (gauge->IsDisplayed() ? " shown" : " hidden"));
            // The name is captured by value because the local string ends with this pass of the
            // loop.
            gauge->OnAppearing.Add(gauge, [what] { Say(what + " appears"); });
            gauge->OnDisappearing.Add(gauge, [what] { Say(what + " disappears"); });
            gauges.push_back({gauge, what, gauge->gameObject().activeSelf()});
        }
        for (PlayerResourcesDisplay* display : Engine::FindObjectsOfType<PlayerResourcesDisplay>())
            if (known.insert(display->GetInstanceID()).second) gains.emplace_back(display);
        // A card without a cost grid is not entered in known and so is tried again at the next
        // search. Costs equal to the last printed ones are skipped, so a row of cards with the
        // same price gives one line.
        for (const ConstructionCard* card : Engine::FindObjectsOfType<ConstructionCard>())
            if (card->costGrid && known.insert(card->GetInstanceID()).second) {
                const std::string costs = SlotTexts(card->costGrid->transform());
                if (costs == shownCosts) continue;
                shownCosts = costs;
                Say("card costs: " + costs);
            }
        // The slot count is tested before the id is stored: a sheet whose slots are not filled yet
        // stays unknown and can get its line at a later search.
        for (const CharacterSheetPanel* sheet : Engine::FindObjectsOfType<CharacterSheetPanel>())
            if (sheet->resourcesDisplayContainer && sheet->ResourceSlotCount() > 0 &&
                known.insert(sheet->GetInstanceID()).second)
                Say("character sheet wallet: " + SlotTexts(sheet->resourcesDisplayContainer->transform()));
    }

    // The texts of the resource slots under a parent, in order.
    static std::string SlotTexts(const Engine::Transform& parent) {
        std::string text;
        for (int i = 0; i < parent.childCount(); ++i) {
            const auto* slot = parent.GetChild(i)->gameObject().GetComponent<ResourceDisplaySlot>();
            if (!slot || !slot->textMesh || !slot->Value()) continue;
            text += (text.empty() ? "" : ", ") + Resource::TypeName(slot->Value()->Type()) + " " +
                    slot->textMesh->text;
        }
        return text.empty() ? "none" : text;
    }

    // A gauge that switches its own object off (the weapon gauge at its owner's death) and on again.
    void ReportGaugeSwitches() {
        for (WatchedGauge& watched : gauges) {
            const Gauge* gauge = watched.gauge.get();
            // Compares with the last known state rather than with a fixed one, so a switch in
            // either direction gives one line; an empty reference is skipped.
            if (!gauge || gauge->gameObject().activeSelf() == watched.active) continue;
            watched.active = !watched.active;
            Say(watched.what + (watched.active ? " switched back on" : " switched off"));
        }
    }

    void ReportWallet() {
        const ResourcesContainerDisplay* display = wallet.get();
        const ResourcesContainer* container = display ? display->resourcesContainer.get() : nullptr;
        if (!container) return;
        std::string text;
        for (int i = 0; i < container->SlotCount(); ++i) {
            // The container sets the kinds and their order, the display the text; a question mark
            // stands for a kind the display has no slot or text for.
            const Kind kind = container->SlotAt(i).Type();
            const ResourceDisplaySlot* slot = display->SlotOf(kind);
            text += (text.empty() ? "" : ", ") + Resource::TypeName(kind) + " " +
                    (slot && slot->textMesh ? slot->textMesh->text : "?");
        }
        // A line once the display has settled: a run of pickups or payments shows as its end.
        if (text != pendingWallet) {
            pendingWallet = text;
            settledFrames = 0;
            return;
        }
        // Counts frames with unchanged text: after a change in frame 100 the count reaches 30 in
        // frame 130 and the line is printed. A text that is back at the last printed one gives no
        // line.
        if (text == shownWallet || ++settledFrames < kSettledFrames) return;
        shownWallet = text;
        Say("wallet display: " + text);
    }

    void ReportGains() {
        for (const auto& display : gains) {
            if (!display) continue;
            for (const auto& helper : display->DisplaySlotHelpers()) {
                const ResourceDisplaySlot* slot = helper.displayObject.get();
                if (!slot || !slot->textMesh) continue;
                // A slot seen for the first time starts with an empty string here, so its first
                // text that is not empty is printed.
                std::string& shown = shownGains[slot->GetInstanceID()];
                if (shown == slot->textMesh->text) continue;
                shown = slot->textMesh->text;
                Say("gains over " + Owner(*display) + ": " + Resource::TypeName(helper.type) + " " + shown);
            }
        }
    }

    void ReportTexts() {
        if (!CanvasFeedbackContainer::IsValid()) return;
        const Engine::Transform& shared =
            CanvasFeedbackContainer::InstanceAs<CanvasFeedbackContainer>()->transform();
        // Containers are pooled: one is a new text whenever it was not rising at the last report.
        risingTexts.swap(reportedTexts);
        // After the swap reportedTexts holds the ids rising at the last report, and risingTexts is
        // refilled from nothing.
        risingTexts.clear();
        for (int i = 0; i < shared.childCount(); ++i) {
            const Engine::Transform* holder = shared.GetChild(i);
            if (holder->childCount() == 0 || !holder->gameObject().activeInHierarchy()) continue;
            const int id = holder->gameObject().GetInstanceID();
            // Stored before the check below, so a text that keeps rising is still recognised in
            // the next frame and not printed again.
            risingTexts.push_back(id);
            if (std::find(reportedTexts.begin(), reportedTexts.end(), id) != reportedTexts.end()) continue;
            const auto* text = holder->GetChild(0)->gameObject().GetComponent<Engine::UIText>();
            if (text)
                Say("floating text \"" + text->text + "\" at " + Engine::Text::Vector3(holder->position()));
        }
    }

    struct WatchedGauge {
        Engine::Ref<Gauge> gauge;
        std::string what;
        bool active = true;
    };

    using Kind = Resource::ResourceType;
    std::vector<WatchedGauge> gauges;
    std::unordered_set<int> known;
    std::vector<int> risingTexts, reportedTexts;
    std::vector<Engine::Ref<PlayerResourcesDisplay>> gains;
    std::unordered_map<int, std::string> shownGains;
    std::string shownWallet, pendingWallet, shownCosts;
    int settledFrames = 0;
    static constexpr int kSettledFrames = 30;
};

}  // namespace

// mp_for_each calls the lambda once for each enumerator described to Boost.Describe, so a new kind
// that is described there gets a picture without a change here.
void ProvideResourceIcons() {
    auto icons = std::make_unique<ResourceIconsData>();
    ResourceIconsData::ResourceIconsGroup group;
    group.name = "Default";
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<Resource::ResourceType>>([&](auto kind) {
        const std::string name = kind.name;
        auto& texture = Engine::Resources::Register("Demo/Icons/" + name + "Texture",
                                                    std::make_unique<Engine::Texture2D>(8, 8));
        texture.SetName(name);
        std::unique_ptr<Engine::Sprite> made =
            Engine::Sprite::Create(texture, Engine::Rect{0.f, 0.f, 8.f, 8.f}, {0.5f, 0.5f});
        // The group keeps just the address; the sprite itself is handed over to the resource
        // registry.
        Engine::Sprite& sprite = Engine::Resources::Register("Demo/Icons/" + name, std::move(made));
        group.resourceIcons.push_back({kind.value, &sprite});
    });
    icons->resourceIconsGroups.push_back(std::move(group));
    Engine::Resources::Register(ResourceIconsData::kResourcePath, std::move(icons));
}

void WatchWorldFeedback() {
    std::printf("world feedback:\n");
    Engine::GameObject* screen = Engine::GameObject::Find("Interface");
    Engine::Transform* found = screen ? screen->transform().Find("WalletDisplay") : nullptr;
    // Created before the wallet check, so gauges, gains and texts are watched even without a
    // wallet display; ReportWallet then returns early.
    auto& watcher = Engine::GameObject::Create("FeedbackWatcher").AddComponent<FeedbackWatcher>();
    if (!found) {
        std::printf("  the interface has no wallet display\n");
        return;
    }
    found->gameObject().SetActive(true);
    watcher.wallet = found->gameObject().GetComponent<ResourcesContainerDisplay>();
}

}  // namespace Demo
