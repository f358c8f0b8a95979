#include "App/Demo/ResourceFlowDemo.h"

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "App/Demo/DemoText.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Game/City/Building.h"
#include "Game/City/ConstructionSite.h"
#include "Game/City/Harvestable.h"
#include "Game/City/Harvester.h"
#include "Game/City/IPlayerCharacter.h"
#include "Game/City/ObjectPicker.h"
#include "Game/City/PaymentModule.h"
#include "Game/City/PlayerCity.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/City/ResourcesPoolObjects.h"
#include "Game/World/HexMap/HexCell.h"

namespace Demo {
namespace {

using Kind = Resource::ResourceType;

// The hero until the real one comes: stands still, never fights, never dies, and takes no bonuses.
class StandInHero : public Engine::Behaviour, public IPlayerCharacter {
public:
    void AddAttackPowerBonus(float) override {}
    void AddAttackSpeedBonus(float) override {}
    void AddCriticalChanceBonus(float) override {}
    void AddCriticalBonus(float) override {}
    void AddDefenseBonus(float) override {}
    void AddHarvestSpeedBonus(float) override {}
    void AddMaxHealthBonus(float) override {}
    void AddMoveSpeedBonus(float) override {}
    void AddProjectileSpeedBonus(float) override {}
    void UnlockCriticalStrike() override {}
    EquipmentKind KindOf(const Engine::GameObject&) const override { return EquipmentKind::None; }
    void AddEquipment(Engine::GameObject&) override {}
    void Equip(Engine::GameObject&) override {}
};

// Plain pointers into the scene, owning nothing: they hold only while the object at root and its
// children exist.
struct Hero {
    Engine::GameObject* root = nullptr;
    ResourcesContainer* wallet = nullptr;
    Harvester* harvester = nullptr;
    ObjectPicker* picker = nullptr;
};

int Frame() {
    return Engine::Time::frameCount();
}

// Builds the hero as one root with the wallet, harvester and picker as children, so moving the
// root moves them all. The wallet must exist before the picker, which is pointed at it.
Hero MakeHero(Engine::Vector3 at) {
    Hero hero;
    hero.root = &Engine::GameObject::Create("StandInHero");
    hero.root->SetTag("Player");
    hero.root->transform().SetPosition(at);
    // Kinematic, because the demo places the hero with SetPosition and physics should not push him
    // away.
    hero.root->AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    auto& body = hero.root->AddComponent<Engine::CapsuleCollider>();
    body.SetRadius(0.3f);
    hero.root->AddComponent<StandInHero>();
    Engine::GameObject& walletObject = Engine::GameObject::Create("HeroWallet", &hero.root->transform());
    // Inactive while the default values are filled in, so the wallet starts up with them and not
    // empty. The picker below is treated the same way for its container.
    walletObject.SetActive(false);
    hero.wallet = &walletObject.AddComponent<ResourcesContainer>();
    hero.wallet->defaultResourcesValue = {{Kind::AppleWood, 50, 5},
                                          {Kind::Stone, 50, 5},
                                          {Kind::PineWood, 50, 20},
                                          {Kind::Coin, 20, 10},
                                          {Kind::Topaz, 10, 5}};
    walletObject.SetActive(true);
    hero.harvester =
        &Engine::GameObject::Create("Harvester", &hero.root->transform()).AddComponent<Harvester>();
    hero.harvester->SetProperties(1.2f);
    // Coin and Topaz are in the wallet but not here, so the hero can hold them without being able
    // to harvest them.
    hero.harvester->AddHarvestableResources({Kind::AppleWood, Kind::Stone, Kind::PineWood});
    Engine::GameObject& pickerObject = Engine::GameObject::Create("Picker", &hero.root->transform());
    pickerObject.SetActive(false);
    hero.picker = &pickerObject.AddComponent<ObjectPicker>();
    hero.picker->resourcesContainer = hero.wallet;
    pickerObject.SetActive(true);
    return hero;
}

// Adds up units across kinds, so it can tell that a unit went missing but not that one kind turned
// into another. A null container counts as 0.
int Total(const ResourcesContainer* container) {
    int total = 0;
    if (container)
        for (const ResourceValue* value : container->CurrentValues()) total += value->Current();
    return total;
}

// Each entry brings its own leading space, which is why the callers print "wallet%s" with no gap.
// An empty wallet gives an empty string.
std::string WalletText(const ResourcesContainer& wallet) {
    std::string text;
    for (const ResourceValue* value : wallet.CurrentValues())
        text += " " + Resource::TypeName(value->Type()) + " " + std::to_string(value->Current());
    return text;
}

// Takes the first match in the order the engine lists them, not the nearest one; null when every
// node of that kind is empty or there is none.
Harvestable* FirstNode(Kind kind) {
    for (Harvestable* node : Engine::FindObjectsOfType<Harvestable>())
        if (node->ResourceType() == kind && !node->IsEmpty()) return node;
    return nullptr;
}

void Run(float seconds, float frameTime) {
    // Adding a half rounds to the nearest frame: 0.1 s at 0.06 s a frame is 1.67 and runs 2
    // frames, where a bare cast would run 1.
    const int frames = static_cast<int>(seconds / frameTime + 0.5f);
    Engine::Application::RunFrames(frames, frameTime);
}

// Walks the hero beside the node, hits it every 0.4 s until it is empty, then waits for the drops to land.
void HarvestNode(Hero& hero, Harvestable& node, float frameTime) {
    const Engine::Vector3 at = node.transform().position();
    hero.root->transform().SetPosition({at.x + 0.8f, 0.f, at.z});
    std::printf("  [frame %d] hero beside %s (%s) at (%s, %s)\n", Frame(), node.gameObject().name().c_str(),
                Resource::TypeName(node.ResourceType()).c_str(), Engine::Text::Format(at.x, "F1").c_str(),
                Engine::Text::Format(at.z, "F1").c_str());
    // The tokens are kept so both listeners can be taken off at the end; otherwise a later hit on
    // this node would go on printing.
    const auto hit = node.OnHit.Add([](Harvestable& h) {
        std::printf("  [frame %d] harvest hit: %d hit points left in state %d\n", Frame(),
                    h.CurrentHealthPoints(), h.CurrentStateIndex());
    });
    const auto emptied = node.OnDestroyed.Add([](Harvestable& h) {
        std::printf("  [frame %d] %s emptied\n", Frame(), h.gameObject().name().c_str());
    });
    // A moment at the new position before the first swing, so that the harvester's reach is tested
    // there and not where the hero came from.
    Run(0.1f, frameTime);
    // At most 20 swings, about 8 s of play, so a node that never empties cannot hold up the demo.
    for (int swing = 0; swing < 20 && !node.IsEmpty(); ++swing) {
        if (!hero.harvester->ReachingHarvestables()) {
            std::printf("  [frame %d] nothing harvestable in reach\n", Frame());
            break;
        }
        hero.harvester->Harvest();
        Run(0.4f, frameTime);
    }
    // The wait also matters for the sum given to PaySite: a drop booked after that sum is taken
    // would raise the wallet but not the expected total, and the frames after it would count as
    // unbalanced.
    Run(1.5f, frameTime);
    node.OnHit.Remove(hit);
    node.OnDestroyed.Remove(emptied);
}

// Nearest cell that has construction data and is unlocked, or null if none qualifies. On a tie the
// cell listed first wins, because only a strictly smaller distance replaces it.
Quorvel::HexMap::HexCell* BuildableCellNear(const PlayerCity& city, Engine::Vector3 at) {
    Quorvel::HexMap::HexCell* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Quorvel::HexMap::HexCell* cell : city.RetrieveAllConstructibleCells()) {
        if (!city.GetConstructionData(cell) || !city.IsUnlocked(cell)) continue;
        const float distance = Engine::Vector3::Distance(cell->transform().position(), at);
        if (distance < bestDistance) {
            best = cell;
            bestDistance = distance;
        }
    }
    return best;
}

// Walks the hero into the zone of a new site near him and stands there until the building rises. Every frame
// the wallet and the site together must hold what the hero started with plus what he booked.
void PaySite(PlayerCity& city, Hero& hero, int expected, float frameTime) {
    Quorvel::HexMap::HexCell* cell = BuildableCellNear(city, hero.root->transform().position());
    if (!cell) {
        std::printf("  resource flow: no cell to build on\n");
        return;
    }
    // Can be dereferenced without a test, as BuildableCellNear skips cells that have no
    // construction data.
    const auto data = city.GetConstructionData(cell);
    ConstructionSite* site = city.CreateConstructionSite(*cell, *data, false);
    PaymentModule* module = site ? site->PaymentModule() : nullptr;
    if (!module || !module->triggerArea) {
        std::printf("  resource flow: the site on %s has no payment module\n", At(cell).c_str());
        return;
    }
    std::printf("  [frame %d] site for %s on %s, costs %s\n", Frame(), data->BuildingName().c_str(),
                At(cell).c_str(), CostsText(data->Costs()).c_str());
    ResourcesContainer* payment = module->PaymentContainer();
    // The unit being announced is not yet in the module's paid count, hence the + 1: with 4
    // counted of 10, the line reads 5 of 10 and the pitch is the one for 5.
    const auto paid = payment->OnAddResource.Add([module, &hero](Kind kind, int) {
        std::printf("  [frame %d] paid %s, %d of %d, pitch %s, wallet %s %d\n", Frame(),
                    Resource::TypeName(kind).c_str(), module->CurrentPaidResourceAmount() + 1,
                    module->TotalResourceCostAmount(),
                    Engine::Text::Format(PaymentModule::PaymentPitch(module->CurrentPaidResourceAmount() + 1,
                                                                     module->TotalResourceCostAmount()),
                                         "F2")
                        .c_str(),
                    Resource::TypeName(kind).c_str(), hero.wallet->GetCurrentAmount(kind));
    });
    // floors[i] is the token for stacks[i]; the removal at the end depends on both lists keeping
    // this order.
    std::vector<Engine::EventToken> floors;
    std::vector<ResourceStackingGrid*> stacks = module->ResourceStacker()->StackingGrids();
    for (ResourceStackingGrid* stack : stacks)
        floors.push_back(stack->OnNewFloor.Add([stack] {
            std::printf("  [frame %d] %s stack reaches floor %d\n", Frame(),
                        Resource::TypeName(stack->ResourceType()).c_str(), stack->CurrentFloorIndex());
        }));
    const auto completed = module->OnPaymentCompleted.Add(
        [] { std::printf("  [frame %d] payment module complete\n", Frame()); });
    // OnBuild belongs to the class and not to one site, so this hears any site being built, and it
    // outlives this one unless removed.
    const auto built = ConstructionSite::OnBuild.Add([](ConstructionSite&, Building* building) {
        std::printf("  [frame %d] %s rises; site tokens back in the pool\n", Frame(),
                    building ? building->gameObject().name().c_str() : "nothing");
    });
    const auto zoneEntered = module->triggerArea->OnTriggered.Add([](Engine::Collider& c) {
        std::printf("  [frame %d] zone validated %s\n", Frame(), c.gameObject().name().c_str());
    });

    const Engine::Vector3 zone = module->triggerArea->transform().position();
    hero.root->transform().SetPosition({zone.x, 0.f, zone.z});
    std::printf("  [frame %d] hero steps into the payment zone\n", Frame());
    // Turns false once the site is destroyed, which a raw pointer could not show. It ends the loop
    // and decides which listeners can still be removed.
    Engine::Ref<ConstructionSite> alive = site;
    int checked = 0, unbalanced = 0;
    // Stops after 900 frames, 18 s at 0.02 s each, if the wallet cannot cover the cost and the
    // site stays.
    for (int frame = 0; alive && frame < 900; ++frame) {
        Engine::Application::RunFrames(1, frameTime);
        // The site may vanish during the frame just run; its container is then gone and the frame
        // is left out of the count.
        if (!alive || !alive->PaymentContainer()) continue;
        ++checked;
        // The comparison adds 1 for an unbalanced frame and 0 otherwise. With 45 expected, a
        // wallet of 40 and a site holding 5 add 0; a unit in neither place gives 44 and adds 1,
        // and one held in both gives 46 and adds 1 too.
        unbalanced += Total(hero.wallet) + Total(alive->PaymentContainer()) != expected;
    }
    std::printf("  units held once by the wallet and the site on %d of %d frames\n", checked - unbalanced,
                checked);
    std::printf("  [frame %d] site %s; wallet%s\n", Frame(), alive ? "still standing" : "removed",
                WalletText(*hero.wallet).c_str());
    // Removed whether or not the site still stands, since the event is static. The other listeners
    // sit on parts of the site, so their pointers may be used only while it is alive.
    ConstructionSite::OnBuild.Remove(built);
    if (alive) {
        payment->OnAddResource.Remove(paid);
        module->OnPaymentCompleted.Remove(completed);
        module->triggerArea->OnTriggered.Remove(zoneEntered);
        for (size_t i = 0; i < stacks.size(); ++i) stacks[i]->OnNewFloor.Remove(floors[i]);
    }
}

}  // namespace

// Needs the resource pool, a tree and a rock, and returns with a message before creating anything
// if one is missing. The hero is left in the scene afterwards.
void RunResourceFlow(PlayerCity& city, float frameTime) {
    std::printf("resource flow:\n");
    if (!ResourcesPoolObjects::IsValid()) {
        std::printf("  no resource pool in the scene\n");
        return;
    }
    Harvestable* tree = FirstNode(Kind::AppleWood);
    Harvestable* rock = FirstNode(Kind::Stone);
    if (!tree || !rock) {
        std::printf("  no tree or rock to harvest\n");
        return;
    }
    Hero hero = MakeHero(tree->transform().position() + Engine::Vector3{5.f, 0.f, 0.f});
    std::printf("  [frame %d] stand-in hero with wallet%s\n", Frame(), WalletText(*hero.wallet).c_str());
    // Taken before any harvest, so that initial plus booked is what the hero should own in total
    // when payment starts.
    const int initial = Total(hero.wallet);
    int booked = 0;
    // Captures booked and hero by reference, so it must come off the wallet before this function
    // returns: the wallet lives on in the scene, the locals do not.
    const auto added = hero.wallet->OnAddResource.Add([&booked, &hero](Kind kind, int amount) {
        booked += amount;
        std::printf("  [frame %d] pickup booked: wallet %s %d\n", Frame(), Resource::TypeName(kind).c_str(),
                    hero.wallet->GetCurrentAmount(kind));
    });
    const auto landed = hero.picker->OnObjectPicked.Add([](PickableObject& pickup) {
        std::printf("  [frame %d] pickup landed: %s\n", Frame(), pickup.gameObject().name().c_str());
    });
    // A refused pickup is printed but not booked, so it does not enter the expected total.
    const auto full = hero.picker->OnResourceContainerFull.Add([](PickableObject& pickup) {
        std::printf("  [frame %d] pickup refused, wallet full: %s\n", Frame(),
                    pickup.gameObject().name().c_str());
    });

    HarvestNode(hero, *tree, frameTime);
    HarvestNode(hero, *rock, frameTime);
    std::printf("  units harvested and booked: %d\n", booked);
    // The sum is passed by value once both harvests are over, which fixes the expected total for
    // the whole payment.
    PaySite(city, hero, initial + booked, frameTime);
    hero.wallet->OnAddResource.Remove(added);
    hero.picker->OnObjectPicked.Remove(landed);
    hero.picker->OnResourceContainerFull.Remove(full);
}

}  // namespace Demo
