/*
 * Crossfades two looping sources by one weight. The level's initialisation event leads to
 * Initialize, which finds the hero, the city and the grid and starts both sources. From then on
 * each Update asks CityWeight for the hero's position and gives the city source that share of its
 * starting volume and the meadow source the rest. The border list in between is refreshed only
 * when the territory changes.
 */
#include "Game/Scenario/AudioAmbienceManager.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/City/PlayerCharacterLookup.h"
#include "Game/City/Territory.h"
#include "Game/World/LevelEvents.h"
#include "Game/World/LevelManager.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"

ENGINE_REGISTER_TYPE(AudioAmbienceManager, Engine::Behaviour, "AudioAmbienceManager")

void AudioAmbienceManager::Awake() {
    Vandrel::Events::RegisterEvent(Vandrel::Events::LevelInitializationPostEnd, this,
                                   &AudioAmbienceManager::Initialize);
}

void AudioAmbienceManager::OnDestroy() {
    Vandrel::Events::UnregisterEvent(Vandrel::Events::LevelInitializationPostEnd, this,
                                     &AudioAmbienceManager::Initialize);
    // The handler added in Initialize captures this component, so it has to leave the city's event
    // before the component is gone.
    if (PlayerCity* city = playerCity.get()) city->Territory().OnTerritoryChange.Remove(territoryToken);
}

void AudioAmbienceManager::Initialize() {
    playerCharacter = PlayerCharacterLookup::InScene();
    if (!playerCharacter) Engine::Console::LogError("No player character found in scene", &gameObject());
    // The token belongs to the city found by an earlier run, so it must be removed there before
    // playerCity and the token are overwritten.
    if (PlayerCity* previous = playerCity.get())
        previous->Territory().OnTerritoryChange.Remove(territoryToken);
    playerCity = Engine::FindObjectOfType<PlayerCity>();
    if (PlayerCity* city = playerCity.get()) {
        territoryToken = city->Territory().OnTerritoryChange.Add([this] { RefreshBorders(); });
        // The event only tells of later changes, so the border as it stands now is fetched by
        // hand.
        RefreshBorders();
    } else {
        Engine::Console::LogError("No player city found in scene", &gameObject());
    }
    if (LevelManager* level = Engine::FindObjectOfType<LevelManager>()) {
        levelGrid = level->LevelGrid();
        if (!levelGrid) Engine::Console::LogError("No level grid found in level manager", &gameObject());
    } else {
        Engine::Console::LogError("No level manager found in scene", &gameObject());
    }
    meadowAmbienceSource =
        CreateSource("AmbienceMeadowAudioSource", kMeadowEvent, meadowAmbienceStartingVolume);
    cityAmbienceSource = CreateSource("AmbienceCityAudioSource", kCityEvent, cityAmbienceStartingVolume);
}

Engine::Ref<Engine::AudioSource> AudioAmbienceManager::CreateSource(const char* name, const char* audioEvent,
                                                                    float& volume) {
    Engine::GameObject& holder = Engine::GameObject::Create(name);
    holder.transform().SetPosition(Engine::Vector3::zero());
    auto& source = holder.AddComponent<Engine::AudioSource>();
    holder.transform().SetParent(&transform(), true);
    Quorvel::Audio::AudioManager::PlayAudioEvent(audioEvent, &source, &gameObject());
    // Read after the event has started on this source, so the level it has then becomes the full
    // volume that the weight scales down.
    volume = source.volume;
    return source;
}

void AudioAmbienceManager::RefreshBorders() {
    if (PlayerCity* city = playerCity.get()) borders = city->Territory().Borders();
}

void AudioAmbienceManager::Update() {
    SetCityAmbienceVolume();
}

bool AudioAmbienceManager::CityWeight(const Engine::Vector3& position, float& weight) {
    PlayerCity* city = playerCity.get();
    Quorvel::HexMap::HexGrid* grid = levelGrid.get();
    // On each false return the weight is left unset, and SetCityAmbienceVolume then keeps the
    // volumes of the last frame.
    if (!city || !grid) return false;
    Quorvel::HexMap::HexCell* cell = grid->GetCellWithWorldPos(position);
    if (!cell) return false;
    if (city->Territory().IsPossessed(cell)) {
        weight = 1.f;
        return true;
    }
    Quorvel::HexMap::HexCell* border = Territory::GetClosestCell(position, borders);
    if (!border) return false;
    const float distance = Engine::Vector3::Distance(position, border->transform().position());
    float t = 0.f;
    // With the default distances 2 and 8, a hero 5 units from the nearest border cell gives t = 3
    // / 6 = 0.5, and the default curve a weight of 0.5. Equal distances would divide by zero, so t
    // stays 0 and the start of the curve applies.
    if (maxAudioDistanceFromCity != minAudioDistanceFromCity)
        t = std::clamp(
            (distance - minAudioDistanceFromCity) / (maxAudioDistanceFromCity - minAudioDistanceFromCity),
            0.f, 1.f);
    weight = cityAmbianceRolloff.Evaluate(t);
    return true;
}

void AudioAmbienceManager::SetCityAmbienceVolume() {
    Engine::Behaviour* hero = playerCharacter.get();
    if (!hero) return;
    float weight = 0.f;
    if (!CityWeight(hero->transform().position(), weight)) return;
    // The two shares add up to 1: at weight 0.25, starting volumes of 0.8 and 0.4 give the city
    // 0.2 and the meadow 0.3.
    if (Engine::AudioSource* city = cityAmbienceSource.get())
        city->volume = weight * cityAmbienceStartingVolume;
    if (Engine::AudioSource* meadow = meadowAmbienceSource.get())
        meadow->volume = (1.f - weight) * meadowAmbienceStartingVolume;
}
