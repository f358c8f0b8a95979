/*
 * Keeps the life or death of opponents that do not respawn across saves. Save writes one state per
 * opponent and Load disables those recorded as dead, both working from one list gathered on first
 * use. Records are matched by object name, so renaming an opponent detaches it from its saved
 * state.
 */
#include "Game/World/OpponentStateSaver.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/World/PersistentLevelData.h"

ENGINE_REGISTER_TYPE(OpponentStateSaver, Engine::Behaviour, "OpponentStateSaver")

namespace {

using CharacterState = PersistentLevelData::OpponentState::CharacterState;

}  // namespace

const std::vector<Engine::Ref<OpponentCharacter>>& OpponentStateSaver::Opponents() {
    if (gathered) return opponents;
    // Set before the search so that a level without such opponents is not searched again.
    // Opponents created later do not join the list.
    gathered = true;
    for (OpponentCharacter* opponent : Engine::FindObjectsOfType<OpponentCharacter>(true))
        if (!opponent->WillRespawn()) opponents.emplace_back(opponent);
    return opponents;
}

void OpponentStateSaver::Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) {
    auto* level = data ? data->Get<PersistentLevelData>() : nullptr;
    if (!level) return;
    for (const Engine::Ref<OpponentCharacter>& entry : Opponents()) {
        const OpponentCharacter* opponent = entry.get();
        if (!opponent) continue;  // gone from the level since it was gathered
        // Respawning is asked again because it may have changed since the list was gathered; such
        // an opponent is stored as Unknown.
        const CharacterState state = opponent->WillRespawn() ? CharacterState::Unknown
                                     : opponent->IsDead()    ? CharacterState::Dead
                                                             : CharacterState::Alive;
        level->AddMortalCharacterState(opponent->gameObject().name(), state);
    }
}

void OpponentStateSaver::Load(Quorvel::Save::PersistentData& data) {
    const auto* level = data.Get<PersistentLevelData>();
    if (!level) return;
    std::unordered_map<std::string_view, OpponentCharacter*> byName;
    for (const Engine::Ref<OpponentCharacter>& entry : Opponents())
        if (OpponentCharacter* opponent = entry.get())
            byName.emplace(opponent->gameObject().name(), opponent);
    // The first entry of a name is the one that counts, as for every reader of the slot.
    std::unordered_map<std::string_view, CharacterState> savedStates;
    const std::vector<PersistentLevelData::OpponentState>& saved = level->mortalOpponentsState;
    for (std::size_t index = 0; index < saved.size(); ++index) {
        const std::string& name = saved[index].KeyId();
        // An entry matching no gathered opponent is logged and skipped, and the rest of the save
        // still loads. A repeated name leaves the earlier state in place, since emplace does not
        // overwrite.
        if (byName.contains(name)) {
            savedStates.emplace(name, saved[index].State());
            continue;
        }
        Engine::Console::LogError("<SAVE> Skipped mortalOpponentsState[" + std::to_string(index) +
                                  "]: no opponent of the level that stays dead is named \"" + name + "\"");
    }
    // Walks the opponents rather than the names, so those sharing a name all receive its state.
    for (const Engine::Ref<OpponentCharacter>& entry : Opponents()) {
        OpponentCharacter* opponent = entry.get();
        if (!opponent) continue;
        const auto found = savedStates.find(opponent->gameObject().name());
        // Only Dead has an effect; Alive, Unknown and opponents without an entry stay as the level
        // set them up.
        if (found != savedStates.end() && found->second == CharacterState::Dead) opponent->DisableOpponent();
    }
}
