#pragma once
// Keeps the opponents that stay dead from one run to the next: at every save each of them is written as
// dead or alive under its object name, and at load those the slot says are dead are put away for good.
// Opponents that come back by themselves are never written.
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"

class OpponentCharacter;

class OpponentStateSaver : public Engine::Behaviour, public Quorvel::Save::IPersistent {
public:
    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override;
    // An entry that names no such opponent of the level is skipped with an error naming it.
    void Load(Quorvel::Save::PersistentData& data) override;

private:
    // Every opponent of the scene, asleep or not, that will not respawn; gathered once, at first use.
    const std::vector<Engine::Ref<OpponentCharacter>>& Opponents();

    std::vector<Engine::Ref<OpponentCharacter>> opponents;
    bool gathered = false;

    BOOST_DESCRIBE_CLASS(OpponentStateSaver, (Engine::Behaviour), (), (), ())
};
