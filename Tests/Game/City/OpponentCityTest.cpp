// Opponent cities: closed while hostile, opened for harvest when conquered, and reported destroyed once
// every building has been emptied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/City/OpponentCity.h"
#include "Tests/Testing/World.h"

namespace {

// A building whose contents the test controls through a plain flag. It starts full, so a city that
// holds one is not destroyed until the test says so.
class FakeHarvestable : public Engine::Behaviour, public IOpponentCityBuilding {
public:
    bool empty = false;
    bool destroyed = false;

    bool IsEmpty() const override { return empty; }
    void SetDestroyed() override {
        destroyed = true;
        // A destroyed building also reports itself empty, so a city restored as won has only empty
        // buildings and must still not announce its destruction.
        empty = true;
    }
};

class OpponentCityTest : public Engine::Testing::World {
protected:
    // Builds the whole city before any frame runs. The building list and both handlers must be in
    // place by the first Step, because a city with nothing left in it reports its destruction on
    // that frame.
    OpponentCity& MakeCity(int buildings) {
        auto& made = Make("Camp").AddComponent<OpponentCity>();
        for (int i = 0; i < buildings; ++i) {
            auto& building = Make("Hut").AddComponent<FakeHarvestable>();
            // Starts closed, so that a test can see whether conquering the city opened it.
            building.SetEnabled(false);
            huts.push_back(&building);
            made.cityBuildings.emplace_back(&building);
        }
        made.OnCityConquered.Add([this] { heard.push_back("conquered"); });
        made.OnCityDestroyed.Add([this] { heard.push_back("destroyed"); });
        return made;
    }

    std::vector<FakeHarvestable*> huts;
    std::vector<std::string> heard;
};

TEST_F(OpponentCityTest, ACityWithoutBuildingsIsDestroyedOnItsFirstFrame) {
    OpponentCity& camp = MakeCity(0);
    EXPECT_TRUE(heard.empty());
    // With no buildings, the condition that every building is empty holds at once. Three frames
    // give one event, so the frame check reports only once.
    Step(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"destroyed"}));
    EXPECT_EQ(camp.CurrentState(), CityState::Hostile) << "the state itself does not change";
}

TEST_F(OpponentCityTest, ConqueringOpensTheBuildingsOnceAndEmptyingThemDestroysTheCity) {
    OpponentCity& camp = MakeCity(2);
    Step();
    EXPECT_TRUE(heard.empty());
    camp.SetCityState(CityState::Conquered);
    // Setting the state the city already has does nothing, hence the single "conquered".
    camp.SetCityState(CityState::Conquered);
    EXPECT_EQ(heard, (std::vector<std::string>{"conquered"}));
    EXPECT_TRUE(huts[0]->enabled());
    EXPECT_TRUE(huts[1]->enabled());
    huts[0]->empty = true;
    Step();
    EXPECT_EQ(heard.size(), 1u) << "one building still holds something";
    huts[1]->empty = true;
    Step(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"conquered", "destroyed"}));
}

TEST_F(OpponentCityTest, AHostileCityEmptiedAnotherWayIsDestroyedOnce) {
    OpponentCity& camp = MakeCity(1);
    huts[0]->empty = true;
    Step(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"destroyed"}));
    EXPECT_FALSE(huts[0]->enabled()) << "still closed";
    // Reporting once applies to the frame check. An explicit change to Destroyed raises the event
    // again, even though it was already heard.
    camp.SetCityState(CityState::Destroyed);
    EXPECT_EQ(heard, (std::vector<std::string>{"destroyed", "destroyed"}))
        << "setting the state raises it too";
}

TEST_F(OpponentCityTest, ACityRestoredAsWonIsConqueredWithoutADestroyedEvent) {
    OpponentCity& camp = MakeCity(2);
    Step();
    // Ends in the Conquered state with both buildings destroyed, but raises neither event; the
    // extra frames show that the frame check stays quiet too.
    camp.DestroyCity();
    Step(3);
    EXPECT_EQ(camp.CurrentState(), CityState::Conquered);
    EXPECT_TRUE(huts[0]->destroyed);
    EXPECT_TRUE(huts[1]->destroyed);
    EXPECT_TRUE(heard.empty());
    camp.SetCityState(CityState::Conquered);
    EXPECT_TRUE(heard.empty()) << "already conquered";
}

}  // namespace
