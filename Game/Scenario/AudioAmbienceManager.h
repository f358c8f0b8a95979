#pragma once
// The level's two ambience loops, the meadow and the city, weighed every frame by the hero's distance to
// the border of the city's territory: inside it only the city is heard, far outside only the meadow.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Game/City/PlayerCity.h"
#include "Game/World/HexMap/HexGrid.h"

class AudioAmbienceManager : public Engine::Behaviour {
public:
    static constexpr const char* kMeadowEvent = "Ambience_Meadow";
    static constexpr const char* kCityEvent = "Ambience_City";

    // Authored.
    float minAudioDistanceFromCity = 2.f;
    float maxAudioDistanceFromCity = 8.f;
    // City weight by the normalised distance beyond the border.
    Engine::AnimationCurve cityAmbianceRolloff = Engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);

    Engine::AudioSource* MeadowSource() const { return meadowAmbienceSource.get(); }
    Engine::AudioSource* CitySource() const { return cityAmbienceSource.get(); }

    // Runs at the last level initialisation event.
    void Initialize();
    // The city's weight for the hero at `position`, from 0 (meadow only) to 1 (city only); none without
    // a city, a grid or a cell under the position.
    bool CityWeight(const Engine::Vector3& position, float& weight);
    void SetCityAmbienceVolume();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::AudioSource> CreateSource(const char* name, const char* audioEvent, float& volume);
    void RefreshBorders();

    Engine::Ref<Engine::Behaviour> playerCharacter;
    Engine::Ref<PlayerCity> playerCity;
    Engine::Ref<Quorvel::HexMap::HexGrid> levelGrid;
    Engine::Ref<Engine::AudioSource> meadowAmbienceSource;
    Engine::Ref<Engine::AudioSource> cityAmbienceSource;
    float meadowAmbienceStartingVolume = 0.f;
    float cityAmbienceStartingVolume = 0.f;
    // The territory's border, kept between its changes so the frames build no list.
    std::vector<Quorvel::HexMap::HexCell*> borders;
    Engine::EventToken territoryToken;

    BOOST_DESCRIBE_CLASS(AudioAmbienceManager, (Engine::Behaviour),
                         (minAudioDistanceFromCity, maxAudioDistanceFromCity, cityAmbianceRolloff), (), ())
};
