/*
 * Plays a recorded session through the level and prints what happens as it goes. PlayLevel checks
 * the recording, hooks handlers to the hero, resources, fighters, chests, city, shots and panels,
 * and then runs frame by frame: Player feeds the due input and steps the world, after which the
 * polled watches compare state and print changes. Handlers add to the shared `tally`, which is
 * copied to `played` at the end for PlayedSummary. The hooks must be in place before the first
 * frame, or early events would be neither printed nor counted.
 */
#include "App/Demo/LevelPlay.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "App/Demo/DemoFrame.h"
#include "App/Demo/DemoText.h"
#include "App/Demo/DoorDemo.h"
#include "App/Demo/SiteSelectionDemo.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Input/InputScript.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UIText.h"
#include "Game/Characters/EquipmentManager.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/PlayerController.h"
#include "Game/Characters/Projectile.h"
#include "Game/City/Building.h"
#include "Game/City/Chest.h"
#include "Game/City/ConstructionSite.h"
#include "Game/City/Harvestable.h"
#include "Game/City/InventoryItem.h"
#include "Game/City/PaymentModule.h"
#include "Game/City/PlayerCity.h"
#include "Game/City/PlayerState.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Interface/BuyBuildingPanel.h"
#include "Game/Interface/CameraController.h"
#include "Game/Interface/CharacterSheetPanel.h"
#include "Game/Interface/ConstructionCard.h"
#include "Game/Interface/TutorialFightPanel.h"
#include "Game/Scenario/ArrowQuestMarker.h"
#include "Game/World/HexMap/HexCell.h"
#include "Game/World/HexMap/HexGrid.h"
#include "Game/World/PlayerInterface.h"

namespace Demo {

// One recorded moment of the player: the joystick pushed towards `move` (screen axes, any length), the finger
// lifted, or the button under the object at path `press` tapped. `note` is printed when the moment comes.
struct InputStep {
    float seconds = 0.f;
    // Just the direction counts, as the push is always made equally long. A zero vector leaves the
    // stick as it is.
    Engine::Vector2 move;
    // Takes precedence over `move` when a step sets both.
    bool release = false;
    // Handled apart from the stick, so one step can move or release the finger and also tap a
    // button.
    std::string press;
    std::string note;

    BOOST_DESCRIBE_CLASS(InputStep, (), (seconds, move, release, press, note), (), ())
};

// A recorded input script: the player's moments in time order.
class InputRecording : public Engine::Object {
public:
    std::vector<InputStep> steps;

    BOOST_DESCRIBE_CLASS(InputRecording, (Engine::Object), (steps), (), ())
};

}  // namespace Demo

ENGINE_REGISTER_TYPE(Demo::InputRecording, Engine::Object, "Demo.InputRecording")

namespace Demo {
namespace {

using Kind = Resource::ResourceType;
using Quorvel::HexMap::HexCell;

constexpr int kFinger = 0;

// What the hero got done in the play, for the summary.
struct Tally {
    int harvested = 0;
    int paid = 0;
    int buildings = 0;
    int kills = 0;
    int chests = 0;
};
// Shared by all the handlers below and not reset by PlayLevel, so the counts run on for the life
// of the process.
Tally tally;
// Some handlers stay registered after PlayLevel returns and may still add to `tally`; this copy
// keeps the summary at what the play itself achieved.
Tally played;  // the tally when the play ended
// Where the finger goes down, and how far it is pushed (pixels): well past the stick's dead zone.
constexpr Engine::Vector2 kStickCentre{540.f, 700.f};
constexpr float kPush = 160.f;

void Say(const std::string& line) {
    std::printf("  [frame %d] %s\n", Engine::Time::frameCount(), line.c_str());
}

std::string Place(const Engine::Vector3& p) {
    return "(" + Engine::Text::Format(p.x, "F1") + ", " + Engine::Text::Format(p.z, "F1") + ")";
}

// Kinds with nothing in them are left out, and a null wallet reads the same as one that holds
// nothing.
std::string WalletText(const ResourcesContainer* wallet) {
    std::string text;
    if (wallet)
        for (const ResourceValue* value : wallet->CurrentValues())
            if (value->Current() > 0)
                text += (text.empty() ? "" : ", ") + std::to_string(value->Current()) + " " +
                        Resource::TypeName(value->Type());
    return text.empty() ? "empty" : text;
}

std::string Position(const Engine::Vector3& p) {
    return "(" + Engine::Text::Format(p.x, "F1") + ", " + Engine::Text::Format(p.y, "F1") + ", " +
           Engine::Text::Format(p.z, "F1") + ")";
}

// An object by its path from a root of the scene, active or not.
Engine::GameObject* ObjectAt(const std::string& path) {
    // "Interface/CharacterSheet" splits into the root "Interface" and the rest "CharacterSheet".
    // Without a slash the whole path is the root's name, and the root itself is returned below.
    const std::string rootName = path.substr(0, path.find('/'));
    Engine::GameObject* root = Engine::GameObject::Find(rootName);
    if (!root || rootName.size() == path.size()) return root;
    // The extra one skips the slash, since the rest of the path is looked up relative to the root.
    Engine::Transform* found = root->transform().Find(path.substr(rootName.size() + 1));
    return found ? &found->gameObject() : nullptr;
}

// The first active button under the object: a tap lands on what the player sees.
Engine::Button* ButtonUnder(const std::string& path) {
    Engine::GameObject* object = ObjectAt(path);
    if (!object) return nullptr;
    // The building panel's button is the one on the card it shows.
    if (const auto* panel = object->GetComponent<BuyBuildingPanel>())
        return panel->CurrentCard() ? panel->CurrentCard()->BuildButton() : nullptr;
    // The button's parents must be active as well, so one inside a hidden panel is passed over.
    for (Engine::Button* button : object->GetComponentsInChildren<Engine::Button>(false))
        if (button->gameObject().activeInHierarchy()) return button;
    return nullptr;
}

// The recording's moments come in time order within an hour of play; false, with an error naming the field
// at fault, otherwise.
bool CheckRecording(const InputRecording& recording) {
    constexpr float kLongest = 3600.f;
    float previous = 0.f;
    for (size_t index = 0; index < recording.steps.size(); ++index) {
        const float seconds = recording.steps[index].seconds;
        // Equal times are allowed, so several moments can share a frame. A negative first time
        // fails because `previous` starts at zero, and a NaN fails because both comparisons with
        // it are false.
        if (seconds >= previous && seconds <= kLongest) {
            previous = seconds;
            continue;
        }
        Engine::Console::LogError("Input recording '" + recording.name() + "', field 'steps[" +
                                  std::to_string(index) + "].seconds': " + Engine::Text::General(seconds) +
                                  " is out of time order or past an hour of play");
        return false;
    }
    return true;
}

// Where the opponents up and about stand.
std::string FightersText() {
    // Each entry starts with a comma because the text is appended straight after the hero's
    // position; with nobody standing it adds nothing.
    std::string text;
    for (const OpponentCharacter* opponent : Engine::FindObjectsOfType<OpponentCharacter>())
        if (!opponent->IsDead())
            text += ", " + opponent->gameObject().name() + " at " + Place(opponent->transform().position());
    return text;
}

// Feeds the recording's moments before the frames they fall on.
class Player {
public:
    // Copies the steps but refers to the hero, who must outlive the player. The camera may be
    // null, in which case the notes leave it out.
    Player(const InputRecording& recording, const PlayerCharacter& hero, const CameraController* camera)
        : steps(recording.steps), hero(hero), camera(camera) {}

    // The last step is the latest one only because CheckRecording has already confirmed the time
    // order.
    float Length() const { return steps.empty() ? 0.f : steps.back().seconds; }

    void Frame(float frameTime) {
        // The delayed push goes in before the steps that are now due, so a new push or a release
        // on this frame comes after it and has the last word.
        if (pendingPush) {
            Engine::InputScript::Touch(kFinger, *pendingPush);
            pendingPush.reset();
        }
        while (next < steps.size() && steps[next].seconds <= elapsed + frameTime * 0.5f) Feed(steps[next++]);
        // Input is fed before the step, so the frame already reacts to it. The time advances
        // afterwards, which puts a step at 0 s on the first frame.
        Tick(frameTime);
        elapsed += frameTime;
    }

private:
    void Feed(const InputStep& step) {
        // The note is printed before the input acts, so the positions in it are those the player
        // would have seen when deciding.
        if (!step.note.empty())
            Say("input: " + step.note + " (hero at " + Place(hero.transform().position()) + FightersText() +
                (camera ? ", camera at " + Position(camera->transform().position()) : std::string()) + ")");
        if (step.release) {
            Engine::InputScript::Release(kFinger);
            down = false;
        } else if (step.move.sqrMagnitude() > 0.f) {
            // A move of (3, 4) becomes the direction (0.6, 0.8), and a push of 160 pixels puts the
            // finger at (636, 828).
            const Engine::Vector2 pushed = kStickCentre + step.move.normalized() * kPush;
            // The stick takes its centre where the finger lands, so the push comes a frame later.
            if (down) {
                Engine::InputScript::Touch(kFinger, pushed);
            } else {
                Engine::InputScript::Touch(kFinger, kStickCentre);
                pendingPush = pushed;
                down = true;
            }
        }
        if (!step.press.empty()) {
            // The button is looked up at the moment of the tap, since what shows depends on the
            // play so far. If none shows, an error is logged and the play goes on.
            Engine::Button* button = ButtonUnder(step.press);
            if (button)
                button->Press();
            else
                Engine::Console::LogError("The recorded play taps under '" + step.press +
                                          "', where no button shows");
        }
    }

    std::vector<InputStep> steps;
    const PlayerCharacter& hero;
    const CameraController* camera;
    size_t next = 0;
    float elapsed = 0.f;
    // Tells whether the finger rests on the screen, which decides between a direct push and a
    // landing followed by a push.
    bool down = false;
    std::optional<Engine::Vector2> pendingPush;
};

// The hero's side: what he holds, whom he fights, what he books.
void WatchHero(PlayerCharacter& hero) {
    if (EquipmentManager* manager = hero.EquipmentManager())
        manager->OnEquipped.Add(&hero,
                                [](Equipment& item) { Say("hero takes the " + item.gameObject().name()); });
    if (PlayerController* controller = hero.Controller())
        controller->OnNewTarget.Add(
            &hero, [last = static_cast<Game::Character*>(nullptr)](Game::Character* target) mutable {
                if (target == last) return;
                last = target;
                Say("hero targets " + (target ? target->gameObject().name() : std::string("nobody")));
            });
    hero.OnDeath.Add(&hero, [] { Say("the hero falls"); });
}

// Counts the units booked in the hero's wallet; the wallet display prints what it then shows.
class WalletWatch {
public:
    // The hero may have no wallet; then nothing is hooked, and the destructor has nothing to
    // remove.
    explicit WalletWatch(PlayerCharacter& hero) : wallet(hero.Wallet()) {
        // Added without an owner, so the token is kept for the destructor to remove while the
        // wallet lives on.
        if (wallet) added = wallet->OnAddResource.Add([](Kind, int amount) { tally.harvested += amount; });
    }
    ~WalletWatch() {
        if (wallet) wallet->OnAddResource.Remove(added);
    }
    WalletWatch(const WalletWatch&) = delete;
    WalletWatch& operator=(const WalletWatch&) = delete;

private:
    ResourcesContainer* wallet;
    Engine::EventToken added;
};

void WatchNodes(PlayerCharacter& hero) {
    for (Harvestable* node : Engine::FindObjectsOfType<Harvestable>()) {
        node->OnDestroyed.Add(&hero, [](Harvestable& emptied) {
            Say(emptied.gameObject().name() + " on " + Place(emptied.transform().position()) + " emptied");
        });
    }
}

void WatchFighters() {
    // Inactive fighters are hooked too, so those that wake later in the play are also reported and
    // counted.
    for (Game::Character* fighter : Engine::FindObjectsOfType<Game::Character>(true)) {
        // The hero is a character as well. Without this test his own wounds would be printed as
        // his hits, and his death would count as a kill.
        if (dynamic_cast<PlayerCharacter*>(fighter)) continue;
        fighter->OnHealthChanged.Add(fighter, [fighter](float change, bool critical) {
            // A loss of health arrives as a negative change, so the sign is turned to print the
            // damage.
            Say("hero hits " + fighter->gameObject().name() + " for " + Engine::Text::Format(-change, "F2") +
                (critical ? " (critical)" : "") + ", health " +
                Engine::Text::Format(fighter->CurrentHealth(), "F2"));
        });
        fighter->OnDeath.Add(fighter, [fighter] {
            ++tally.kills;
            Say(fighter->gameObject().name() + " is killed");
        });
    }
}

// The city's side: the site the hero asks for, each unit he pays, the building and what it unlocks.
class CityWatch {
public:
    explicit CityWatch(PlayerCity& city) : city(city) {
        // These two events belong to the class and not to one site, so they also cover sites
        // opened later in the play.
        ConstructionSite::OnFinishPayment.Add(&city, [](ConstructionSite&, Building*) { Say("site paid"); });
        ConstructionSite::OnBuild.Add(&city, [](ConstructionSite&, Building* building) {
            Say("building " + (building ? building->gameObject().name() : std::string("none")) + " rises");
        });
        city.OnBuild.Add(&city, [&city](Building& building) {
            ++tally.buildings;
            Say("city registers " + building.gameObject().name() + " on " + At(building.Cell()) + "; " +
                std::to_string(city.GetBuildingCountToNextTier()) + " to the next tier");
        });
        city.OnTierUnlock.Add(&city, [](int32_t tier) { Say("tier " + std::to_string(tier) + " unlocked"); });
        city.Territory().OnTerritoryChange.Add(
            &city, [&city] { Say("territory now " + std::to_string(city.Territory().Count()) + " cells"); });
        // The building panel's build button asks for the site on the hero's cell.
        buildRequests = PlayerInterface::RegisterInterfaceEvent(
            BuyBuildingPanel::BuildEvent, &city, [this](const InterfaceEvent& event) { Build(event); });
    }
    ~CityWatch() { PlayerInterface::UnregisterInterfaceEvent(BuyBuildingPanel::BuildEvent, buildRequests); }
    // A copy would unregister the same token again, while the registered handler would still point
    // at the first object.
    CityWatch(const CityWatch&) = delete;
    CityWatch& operator=(const CityWatch&) = delete;

private:
    void Build(const InterfaceEvent& event) {
        // The payload's type is checked before it is read as a BuildAction; other payloads are
        // ignored.
        if (!event.DataIsType<BuyBuildingPanel::BuildAction>()) return;
        const auto action = event.RetrieveData<BuyBuildingPanel::BuildAction>();
        if (!action.cell || !action.data) return;
        // The hero's controller heard the request first and opened the site.
        ConstructionSite* site = nullptr;
        // The site is matched by the cell object itself, and constructions that are no longer
        // valid are passed over.
        for (const PlayerCity::Construction& open : city.ConstructionSites())
            if (open.IsValid() && open.cell.get() == action.cell) site = open.site.get();
        if (!site) {
            Say("no site opened on " + At(action.cell));
            return;
        }
        const PaymentModule* zone = site->PaymentModule();
        Say("site for " + action.data->BuildingName() + " on " + At(action.cell) + ", costs " +
            CostsText(action.data->Costs()) +
            (zone && zone->triggerArea
                 ? ", payment zone at " + Place(zone->triggerArea->transform().position())
                 : std::string()));
        if (ResourcesContainer* payment = site->PaymentContainer()) {
            PaymentModule* module = site->PaymentModule();
            // Hooked when the site is requested, so payments are reported for the sites found
            // above. The handler holds the module's pointer and uses it at each payment.
            payment->OnAddResource.Add(&city, [module](Kind kind, int amount) {
                // Counted before the filter below, so payments that print nothing still reach the
                // summary.
                tally.paid += amount;
                // The first unit and the last.
                const int paidNow = module ? module->CurrentPaidResourceAmount() + amount : 0;
                if (module && paidNow != amount && paidNow != module->TotalResourceCostAmount()) return;
                Say("paid " + std::to_string(amount) + " " + Resource::TypeName(kind) +
                    (module ? ", " + std::to_string(module->CurrentPaidResourceAmount() + amount) + " of " +
                                  std::to_string(module->TotalResourceCostAmount())
                            : std::string()));
            });
        }
    }

    PlayerCity& city;
    Engine::EventToken buildRequests;
};

std::string LevelKeys() {
    std::string keys;
    // Lists the id of every item in the level's inventory; without a level state it reads as no
    // key held.
    if (PlayerLevelState::IsValid())
        for (const InventoryItem* item : PlayerLevelState::Instance()->GetInventory().Items())
            keys += (keys.empty() ? "" : ", ") + item->ItemId();
    return keys.empty() ? "no key held" : "keys held " + keys;
}

void WatchChests(PlayerCharacter& hero) {
    for (Chest* chest : Engine::FindObjectsOfType<Chest>(true)) {
        // The name is copied into the handlers, so they do not need the chest itself when they
        // run.
        const std::string name = chest->gameObject().name();
        chest->OnStartOpen.Add(&hero, [name] { Say(name + " opening"); });
        chest->OnOpened.Add(&hero, [name] {
            ++tally.chests;
            Say(name + " opened");
        });
        // A chest may come without content, and then just its opening is reported.
        if (ChestContent* content = chest->Content())
            content->OnContentGiven.Add(&hero, [name] { Say(name + " gives its content: " + LevelKeys()); });
    }
    PlayerInterface::RegisterInterfaceEvent(Chest::ChestButtonShow, &hero,
                                            [](const InterfaceEvent&) { Say("the chest button shows"); });
}

// The tutorial's fight lesson as the panel shows it, and where every shot of the level ends.
class FightLessonWatch {
public:
    // The panel's handlers live as long as `owner`.
    explicit FightLessonWatch(const Engine::Object& owner) {
        using Panel = TutorialFightPanel;
        // Unregistering needs the event's name as well as the token, so the two are stored
        // together for the destructor.
        auto listen = [&](const std::string& event, std::function<void(const InterfaceEvent&)> handler) {
            tokens.emplace_back(event,
                                PlayerInterface::RegisterInterfaceEvent(event, &owner, std::move(handler)));
        };
        listen(Panel::OpenTutorialPanel, [](const InterfaceEvent&) { Say("fight lesson opens"); });
        listen(Panel::CloseTutorialPanel, [](const InterfaceEvent&) { Say("fight lesson closes"); });
        listen(Panel::SetTutorialState, [](const InterfaceEvent& event) {
            // A payload of another type is ignored, as reading it as a State would not be valid.
            if (!event.DataIsType<Panel::State>()) return;
            Say(event.RetrieveData<Panel::State>() == Panel::State::Dodge ? "fight lesson: dodge the arrows"
                                                                          : "fight lesson: attack");
        });
        listen(Panel::UpdateDodgeText, [](const InterfaceEvent& event) {
            if (!event.DataIsType<Panel::DodgeData>()) return;
            const auto data = event.RetrieveData<Panel::DodgeData>();
            Say("fight lesson: " + std::to_string(data.current) + "/" + std::to_string(data.max) + " dodged");
        });
        // This event belongs to the class and is hooked without an owner, so its token is kept
        // apart from the panel's.
        shots = Projectile::OnProjectileCollide.Add([](const Projectile::ProjectileResolution& shot) {
            using Type = Projectile::CollisionType;
            // Any collision type not named here falls through to the last text.
            const char* where = shot.collisionType == Type::Player        ? "hits the hero"
                                : shot.collisionType == Type::Opponent    ? "hits an opponent"
                                : shot.collisionType == Type::Environment ? "lands on the ground"
                                                                          : "flies out of range";
            Say(std::string("an arrow ") + where);
        });
    }
    ~FightLessonWatch() {
        for (const auto& [event, token] : tokens) PlayerInterface::UnregisterInterfaceEvent(event, token);
        Projectile::OnProjectileCollide.Remove(shots);
    }
    FightLessonWatch(const FightLessonWatch&) = delete;
    FightLessonWatch& operator=(const FightLessonWatch&) = delete;

private:
    std::vector<std::pair<std::string, Engine::EventToken>> tokens;
    Engine::EventToken shots;
};

// Where the quest arrows point: a line whenever they move.
class QuestArrowWatch {
public:
    void Poll() {
        // Ids, not addresses: a new arrow may take the place of one just destroyed.
        const std::vector<Engine::GameObject*> now = ArrowQuestMarker::AllMarkers();
        ids.clear();
        for (const Engine::GameObject* arrow : now) ids.push_back(arrow->GetInstanceID());
        // The ids are compared in order, so an arrow added, removed or listed in another place
        // prints a new line.
        if (ids == shownIds) return;
        // Swapping keeps both buffers, and the old list is cleared on the next poll.
        shownIds.swap(ids);
        std::string text;
        int count = 0;
        for (const Engine::GameObject* arrow : now) {
            const Engine::Transform* marked = arrow->transform().parent();
            // An arrow without a parent marks nothing: it is neither listed nor counted, though
            // its id still takes part in the comparison.
            if (!marked) continue;
            // A crowd of arrows shows as its first few.
            if (++count <= kListed)
                text += (text.empty() ? "" : ", ") + marked->gameObject().name() + " at " +
                        Place(marked->position());
        }
        // Five marked arrows give three places followed by "and 2 more".
        if (count > kListed) text += " and " + std::to_string(count - kListed) + " more";
        Say("quest arrows: " + (text.empty() ? std::string("none") : text));
    }

private:
    static constexpr int kListed = 3;
    std::vector<int> ids, shownIds;
};

// The character sheet as the player sees it: a line when it opens or closes, with the time scale and
// whether the hero's controller holds the joystick, and the stat lines it showed.
class SheetWatch {
public:
    // Starts from the sheet's present state, so a sheet that is already open prints nothing until
    // it closes. The sheet may be null, and Poll then does nothing.
    SheetWatch(const CharacterSheetPanel* sheet, const PlayerCharacter& hero)
        : sheet(sheet), controller(hero.Controller()), open(sheet && sheet->Displayed()) {}

    void Poll() {
        if (!sheet || sheet->Displayed() == open) return;
        // The two states differ at this point, so flipping the stored one makes it match the
        // sheet.
        open = !open;
        std::string line =
            std::string("character sheet ") + (open ? "opened" : "closed") + ": time scale " +
            Engine::Text::General(Engine::Time::timeScale()) + ", joystick " +
            (controller && controller->IsAllowed(PlayerController::ControllerAction::Joystick) ? "enabled"
                                                                                               : "disabled");
        // The stat lines are read on closing, when they hold the last values shown. Names and
        // lines are paired by index, and a missing name or level text prints "?".
        if (!open) {
            const auto& lines = sheet->StatLines();
            line += "; it showed";
            for (size_t index = 0; index < lines.size(); ++index)
                line += std::string(index ? "," : "") + " " +
                        (index < sheet->upgradeTypes.size() ? sheet->upgradeTypes[index] : "?") + " level " +
                        (lines[index]->levelValueText ? lines[index]->levelValueText->text : "?");
        }
        Say(line);
    }

private:
    const CharacterSheetPanel* sheet;
    const PlayerController* controller;
    bool open;
};

std::string Summary(const Tally& counts) {
    // Picks the singular for exactly one, so the text reads "1 kill" but "0 kills".
    auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return count(counts.harvested, "unit", "units") + " booked, " + count(counts.paid, "unit", "units") +
           " paid, " + count(counts.buildings, "building", "buildings") + ", " +
           count(counts.kills, "kill", "kills") + ", " + count(counts.chests, "chest", "chests") + " opened";
}

}  // namespace

// Until a play has ended, all its counts are zero.
std::string PlayedSummary() {
    return Summary(played);
}

// Returns false, with a printed reason, before any handler is registered if something needed is
// missing or the recording is out of order.
bool PlayLevel(float frameTime) {
    auto* recording = Engine::Resources::Load<InputRecording>("Demo/LevelPlay");
    PlayerCharacter* hero = Engine::FindObjectOfType<PlayerCharacter>();
    PlayerCity* city = Engine::FindObjectOfType<PlayerCity>();
    if (!recording || !hero || !city || !CheckRecording(*recording)) {
        std::printf("  the play needs the input script, the hero and the city\n");
        return false;
    }
    std::printf("the play (%d recorded moments):\n", static_cast<int>(recording->steps.size()));
    Say("hero at " + Place(hero->transform().position()) + ", wallet " + WalletText(hero->Wallet()));
    WatchHero(*hero);
    WatchNodes(*hero);
    WatchFighters();
    WatchChests(*hero);
    // The watches are named locals, so they last through the loop and are destroyed on return,
    // when their destructors take back their registrations. A temporary would end at once and
    // report nothing.
    CityWatch cityWatch(*city);
    const SiteSelectionWatch sites;
    const WalletWatch walletWatch(*hero);
    const FightLessonWatch fightLesson(*hero);
    DoorWatch doors;
    QuestArrowWatch arrows;
    Player player(*recording, *hero, Engine::FindObjectOfType<CameraController>());
    // The character sheet sleeps in the scene until the demo has given the resource pictures its wallet
    // slots show.
    Engine::GameObject* sheetObject = ObjectAt("Interface/CharacterSheet");
    if (sheetObject) sheetObject->SetActive(true);
    // Built after the sheet is switched on, so the state it starts from is that of the active
    // sheet.
    SheetWatch sheetWatch(sheetObject ? sheetObject->GetComponent<CharacterSheetPanel>() : nullptr, *hero);
    // The extra frame lets the last moment be fed. At 0.02 s a frame, a recording of 10 s gives
    // 501 frames, and the last begins at about 10 s. An empty recording still runs one frame.
    const int frames = static_cast<int>(player.Length() / frameTime + 0.5f) + 1;
    for (int frame = 0; frame < frames; ++frame) {
        // The polls come after the frame, so they print the state it has just produced, with its
        // background tasks done.
        player.Frame(frameTime);
        sheetWatch.Poll();
        doors.Poll();
        arrows.Poll();
    }
    Say("hero at " + Place(hero->transform().position()) + ", health " +
        Engine::Text::Format(hero->CurrentHealth(), "F2") + ", wallet " + WalletText(hero->Wallet()));
    // Copied before the line below, because PlayedSummary reads `played` and not the running
    // tally.
    played = tally;
    Say("the play: " + PlayedSummary());
    return true;
}

}  // namespace Demo
