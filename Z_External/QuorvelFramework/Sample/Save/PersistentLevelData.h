#pragma once
// The scene-wide record of the save demonstration scene: the shots fired and the pose of every persistent
// physics object.
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Z_External/QuorvelFramework/Save/SaveData.h"

namespace Quorvel::Sample::Save {

class PersistentLevelData : public Quorvel::Save::PersistentData {
public:
    struct PhysicsObjectData {
        Engine::Vector3 position = Engine::Vector3::zero();
        Engine::Quaternion rotation = Engine::Quaternion::identity();
        int objectId = 0;

        // Away from the origin and with an id.
        bool IsValid() const { return position.sqrMagnitude() >= 1e-10f && objectId != 0; }

        BOOST_DESCRIBE_CLASS(PhysicsObjectData, (), (position, rotation, objectId), (), ())
    };

    int shotFired = 0;
    std::vector<PhysicsObjectData> physicObjectsData;

    // Appends the entry unless one with the same id is already held: the first object with an id wins, and
    // the clash is reported.
    void PushPhysicObjectData(const PhysicsObjectData& physicsObjectData);
    // The first entry with `id`; none when there is no such entry.
    std::optional<PhysicsObjectData> RetrievePhysicObjectData(int id) const;

    std::unique_ptr<Quorvel::Save::SaveData> CloneRecord() const override {
        return std::make_unique<PersistentLevelData>(*this);
    }

    BOOST_DESCRIBE_CLASS(PersistentLevelData, (Quorvel::Save::PersistentData), (shotFired, physicObjectsData),
                         (), ())
};

// A saved record without fields of its own.
class GameSaveData : public Quorvel::Save::SaveData {
public:
    std::unique_ptr<Quorvel::Save::SaveData> CloneRecord() const override {
        return std::make_unique<GameSaveData>(*this);
    }

    BOOST_DESCRIBE_CLASS(GameSaveData, (Quorvel::Save::SaveData), (), (), ())
};

}  // namespace Quorvel::Sample::Save
