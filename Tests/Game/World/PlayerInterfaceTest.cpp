// The interface's event table: registration, the list a raise walks, payload types, handlers of destroyed
// owners and the table's life across scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/World/PlayerInterface.h"
#include "Tests/Testing/World.h"

namespace {

using Engine::LogType;

// Warnings joins this prefix to an id and compares the whole line, so the text, trailing space
// included, must equal what the table logs. A change of wording there makes the counts drop to 0.
const std::string kNoHandler = "[PlayerInterface] No event subscribed to ";

// A payload passed by value. Raised as {2, 5}, it lets a test read max back as 5, which the empty
// value's 0 could not imitate.
struct DodgeData {
    int current = 0;
    int max = 0;
};
// Dodge is 0, so it equals a value-initialised FightState. The payload test raises Fight, which
// keeps a real hit distinguishable from the empty value a failed retrieval gives.
enum class FightState { Dodge = 0, Fight = 1 };
// The virtual destructor makes the type polymorphic. Without it the run-time class could not be
// read through a Site*, and a Quarry passed as Site* could not be recognised.
struct Site {
    virtual ~Site() = default;
    int id = 0;
};
struct Quarry : Site {};

// A listener component that records what it hears.
class Listener : public Engine::Behaviour {
public:
    // Not owned. It has to be set before the first raise, because OnEvent dereferences it
    // unchecked; MakeListener does that.
    std::vector<std::string>* journal = nullptr;
    // Writes "name:id", for example "Door:Click". It reads its game object's name, so it may run
    // only while that object is alive.
    void OnEvent(const InterfaceEvent& event) { journal->push_back(gameObject().name() + ":" + event.Id()); }
};

// Handlers made through the helpers append to one journal, so a single vector comparison checks
// which of them ran, how often and in what order.
class PlayerInterfaceTest : public Engine::Testing::World {
protected:
    Listener& MakeListener(const std::string& name) {
        Listener& listener = Make(name).AddComponent<Listener>();
        listener.journal = &journal;
        return listener;
    }
    // Registers without an owner: the handler is tied to no object, and the returned token is what
    // a test hands back to remove it. The label is captured by copy because the argument may be a
    // temporary.
    Engine::EventToken Record(const std::string& id, const std::string& label) {
        return PlayerInterface::RegisterInterfaceEvent(
            id, nullptr, [this, label](const InterfaceEvent& e) { journal.push_back(label + ":" + e.Id()); });
    }
    // Adds 1 for each warning equal to prefix plus id. The comparison covers the full line, so an
    // id that merely begins with the given one is not counted.
    int Warnings(const std::string& id) const {
        int n = 0;
        for (const std::string& line : capture().Messages(LogType::Warning)) n += line == kNoHandler + id;
        return n;
    }
    // console() is called on a non-const fixture here so that the const Warnings can use it;
    // nothing is modified.
    Engine::ConsoleCapture& capture() const { return const_cast<PlayerInterfaceTest*>(this)->console(); }

    std::vector<std::string> journal;
};

TEST_F(PlayerInterfaceTest, AnIdWithoutHandlersOnlyWarns) {
    PlayerInterface::TriggerEvent("ConstructionCellSelect");
    EXPECT_EQ(Warnings("ConstructionCellSelect"), 1);
    PlayerInterface::UnregisterInterfaceEvent("Nobody", Engine::EventToken{42});  // unknown id: nothing

    const Engine::EventToken only = Record("OpenChestEvent", "chest");
    PlayerInterface::TriggerEvent("OpenChestEvent");
    EXPECT_EQ(Warnings("OpenChestEvent"), 0);
    PlayerInterface::UnregisterInterfaceEvent("OpenChestEvent", only);
    PlayerInterface::TriggerEvent("OpenChestEvent");
    EXPECT_EQ(Warnings("OpenChestEvent"), 1) << "the last handler gone, the id is gone";
    // This spelling has its own count, so the two warnings already logged for other ids do not
    // disturb the expected 1.
    PlayerInterface::TriggerEvent("openchestevent");
    EXPECT_EQ(Warnings("openchestevent"), 1) << "ids are case-sensitive";
    // Three raises used some spelling of this id after registration, but only the one made while
    // the handler was registered left an entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"chest:OpenChestEvent"}));
}

TEST_F(PlayerInterfaceTest, HandlersRunInRegistrationOrderAndDuplicatesRunTwice) {
    Listener& door = MakeListener("Door");
    Record("Click", "first");
    PlayerInterface::RegisterInterfaceEvent("Click", &door, &Listener::OnEvent);
    // The same owner and method again, on purpose: registration does not merge equal entries.
    PlayerInterface::RegisterInterfaceEvent("Click", &door, &Listener::OnEvent);
    // A handler under a different id, whose label must stay out of the journal when "Click" is
    // raised.
    Record("Other", "other");
    PlayerInterface::TriggerEvent("Click");
    EXPECT_EQ(journal, (std::vector<std::string>{"first:Click", "Door:Click", "Door:Click"}));

    journal.clear();
    // Removal by owner and method instead of by token. Two entries match and one stays. They are
    // identical, so the journal cannot show which one went.
    PlayerInterface::UnregisterInterfaceEvent("Click", &door, &Listener::OnEvent);
    PlayerInterface::TriggerEvent("Click");
    EXPECT_EQ(journal, (std::vector<std::string>{"first:Click", "Door:Click"})) << "one occurrence removed";
}

TEST_F(PlayerInterfaceTest, ARaiseWalksTheHandlersAsTheyStoodWhenItStarted) {
    // The tokens are declared ahead of the handler because it captures them by reference. Their
    // values are known only after registration returns, and the handler reads them later, during
    // the raise.
    Engine::EventToken late;
    Engine::EventToken second;
    Engine::EventToken first =
        PlayerInterface::RegisterInterfaceEvent("Step", nullptr, [&](const InterfaceEvent&) {
            journal.push_back("first");
            // The way tutorial steps chain: the handler leaves, removes its neighbour and adds the next one.
            PlayerInterface::UnregisterInterfaceEvent("Step", first);
            PlayerInterface::UnregisterInterfaceEvent("Step", second);
            late = Record("Step", "late");
        });
    // Must be registered before the raise: the first handler removes this token, and the test
    // needs it to be in the list the raise began with.
    second = Record("Step", "second");
    PlayerInterface::TriggerEvent("Step");
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second:Step"}))
        << "removed during the raise still runs, added does not";
    journal.clear();
    // The second raise starts from the changed table: "first" and "second" are gone, and "late",
    // added during the previous raise, now gets its turn.
    PlayerInterface::TriggerEvent("Step");
    EXPECT_EQ(journal, (std::vector<std::string>{"late:Step"}));

    // The only handler removing itself mid-raise takes the id out of the table under the running raise.
    journal.clear();
    // Declared apart from the registration so that the handler can capture it by reference and
    // find the assigned token when it runs.
    Engine::EventToken self;
    self = PlayerInterface::RegisterInterfaceEvent("Once", nullptr, [&](const InterfaceEvent& e) {
        // Unregistering comes before the journal entry, so the handler still uses its captures
        // after its table entry is gone. The running raise therefore has to keep the callable
        // alive until it returns.
        PlayerInterface::UnregisterInterfaceEvent(e.Id(), self);
        journal.push_back("once");
    });
    PlayerInterface::TriggerEvent("Once");
    PlayerInterface::TriggerEvent("Once");
    EXPECT_EQ(journal, (std::vector<std::string>{"once"}));
    // The first raise found a handler and the second found no id, so exactly one of the two
    // warned.
    EXPECT_EQ(Warnings("Once"), 1);
}

TEST_F(PlayerInterfaceTest, PayloadsMatchOnlyTheirExactType) {
    // Events are copied out of the handler and examined after the raises. The pointer payloads
    // stay usable because quarry and site live until the test ends.
    std::vector<InterfaceEvent> heard;
    PlayerInterface::RegisterInterfaceEvent("Payload", nullptr,
                                            [&](const InterfaceEvent& e) { heard.push_back(e); });
    Quarry quarry;
    quarry.id = 7;
    Site site;
    PlayerInterface::TriggerEvent("Payload", DodgeData{2, 5});
    PlayerInterface::TriggerEvent("Payload", FightState::Fight);
    // The cast hides the class from the compiler: the static type is Site*, so only a look at the
    // object itself can reveal a Quarry.
    PlayerInterface::TriggerEvent("Payload", static_cast<Site*>(&quarry));
    PlayerInterface::TriggerEvent("Payload", &site);
    PlayerInterface::TriggerEvent("Payload", static_cast<Site*>(nullptr));
    // A literal 0 is deduced as int, not as a null pointer, which makes this a payload, unlike the
    // raise before it.
    PlayerInterface::TriggerEvent("Payload", 0);
    PlayerInterface::TriggerEvent("Payload");
    // An assertion, because the checks below index the vector. The indices follow the raises: 0
    // struct, 1 enumeration, 2 quarry, 3 site, 4 null pointer, 5 zero, 6 nothing.
    ASSERT_EQ(heard.size(), 7u);

    const InterfaceEvent& dodge = heard[0];
    EXPECT_TRUE(dodge.DataIsType<DodgeData>());
    EXPECT_EQ(dodge.RetrieveData<DodgeData>().max, 5);
    EXPECT_FALSE(dodge.DataIsType<FightState>());
    EXPECT_EQ(dodge.RetrieveData<FightState>(), FightState::Dodge) << "the wrong type gives the empty value";

    EXPECT_EQ(heard[1].RetrieveData<FightState>(), FightState::Fight);
    EXPECT_FALSE(heard[1].DataIsType<int>()) << "an enumeration is not its number";

    const InterfaceEvent& derived = heard[2];
    EXPECT_TRUE(derived.DataIsType<Quarry*>()) << "the run-time class of the object counts";
    EXPECT_FALSE(derived.DataIsType<Site*>()) << "a base class does not match";
    EXPECT_EQ(derived.RetrieveData<Quarry*>(), &quarry);
    EXPECT_EQ(derived.RetrieveData<Site*>(), nullptr);
    // Raised as a plain Site* and read as const Site*: const on the pointed-to type does not spoil
    // the match.
    EXPECT_EQ(heard[3].RetrieveData<const Site*>(), &site);
    EXPECT_FALSE(heard[3].DataIsType<Quarry*>());

    // A null pointer (4) and a raise without an argument (6) look the same to a handler: neither
    // has data, and no type asked for here matches.
    for (int i : {4, 6}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(heard[i].HasData());
        EXPECT_FALSE(heard[i].DataIsType<Site*>());
        EXPECT_FALSE(heard[i].DataIsType<int>());
        EXPECT_FALSE(heard[i].DataIsType<DodgeData>());
    }
    EXPECT_TRUE(heard[5].DataIsType<int>()) << "a value is always attached, zero included";
    // No numeric conversion takes place: an int payload does not answer to long.
    EXPECT_FALSE(heard[5].DataIsType<long>());
    EXPECT_FALSE(heard[5].DataIsType<Site*>());
}

TEST_F(PlayerInterfaceTest, AHandlerOfADestroyedObjectIsNeverCalledAndLeavesTheTable) {
    Listener& chest = MakeListener("Chest");
    Listener& door = MakeListener("Door");
    PlayerInterface::RegisterInterfaceEvent("Open", &chest, &Listener::OnEvent);
    PlayerInterface::RegisterInterfaceEvent("Open", &door, &Listener::OnEvent);
    // Here the owner is a game object and the handler a lambda, so the rule is checked for more
    // than components with member functions.
    Engine::GameObject& owner = Make("Owner");
    PlayerInterface::RegisterInterfaceEvent("Open", &owner,
                                            [this](const InterfaceEvent&) { journal.push_back("owned"); });

    Engine::Destroy(&chest.gameObject());
    // Destroy is carried out by the following step, while DestroyImmediate below needs none. Both
    // ways of dying are thus covered before the raise.
    Step();
    Engine::DestroyImmediate(&owner);
    PlayerInterface::TriggerEvent("Open");
    EXPECT_EQ(journal, (std::vector<std::string>{"Door:Open"}));

    Engine::Destroy(&door.gameObject());
    Step();
    journal.clear();
    PlayerInterface::TriggerEvent("Open");
    // Two raises yield one warning between them: the first meets the dead entry and drops it, and
    // the second finds no id left.
    PlayerInterface::TriggerEvent("Open");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Warnings("Open"), 1) << "the dead handlers were dropped, and with them the id";
}

TEST_F(PlayerInterfaceTest, TheTableEmptiesWhenTheActiveSceneUnloads) {
    // Scene paths are resolved from this root, so it has to be set before Lobby is loaded.
    Engine::Resources::SetAssetsRoot(Engine::Testing::FixturesOf("Game/World"));
    Engine::SceneManager::SetBuildScenes({"Assets/Scenes/Lobby.scene.json"});
    Record("Kept", "kept");
    // Additive loading leaves the test's own scene active. Lobby can then be unloaded again
    // without the active scene going away.
    Engine::SceneManager::LoadScene("Lobby", Engine::LoadSceneMode::Additive);
    Step();
    Engine::SceneManager::UnloadSceneAsync("Lobby");
    Step();
    PlayerInterface::TriggerEvent("Kept");
    EXPECT_EQ(journal, (std::vector<std::string>{"kept:Kept"})) << "another scene unloading keeps the table";

    // Loaded without Additive, so this time Lobby replaces the active scene, and the "Kept"
    // handler goes with it.
    Engine::SceneManager::LoadScene("Lobby");
    Step();
    PlayerInterface::TriggerEvent("Kept");
    EXPECT_EQ(Warnings("Kept"), 1);

    Record("AfterLoad", "after");
    PlayerInterface::TriggerEvent("AfterLoad");
    // Only the last entry is compared, because the journal still holds "kept:Kept" from the
    // earlier raise.
    EXPECT_EQ(journal.back(), "after:AfterLoad") << "the new scene registers afresh";
}

}  // namespace
