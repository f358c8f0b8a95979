/*
 * Provides small save records and a scene participant with which tests can watch saving and
 * loading. The records describe their members through Boost.Describe and can copy themselves
 * behind a base pointer. Keeper adds one text part to a LevelData on save and keeps the parts it
 * is handed on load, with switches that make either call throw.
 */
#pragma once
// Records and a participant shared by the save tests.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Math/Vector3.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"
#include "Z_External/QuorvelFramework/Save/SaveData.h"

namespace SaveTests {

struct Pouch {
    int gold = 0;
    std::vector<std::string> keys;
};
// Code that walks the description sees just the members listed here, so a new field has to be
// added to the list as well.
BOOST_DESCRIBE_STRUCT(Pouch, (), (gold, keys))

class SlotData : public Quorvel::Save::SaveData {
public:
    enum class Mode { Easy = 0, Hard = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(Mode, Easy, Hard)

    std::string hero = "Ayla";
    float speed = 0.15f;
    Mode mode = Mode::Easy;
    Engine::Vector3 spot{0.f, 0.f, 0.f};
    std::vector<int> levels;
    Pouch pouch;

    // Copies as the concrete type, so a caller holding a SaveData pointer gets the fields of
    // SlotData too.
    std::unique_ptr<Quorvel::Save::SaveData> CloneRecord() const override {
        return std::make_unique<SlotData>(*this);
    }

    BOOST_DESCRIBE_CLASS(SlotData, (Quorvel::Save::SaveData), (hero, speed, mode, spot, levels, pouch), (),
                         ())
};

class LevelData : public Quorvel::Save::PersistentData {
public:
    std::vector<std::string> parts;  // "<id>=<value>" in the order participants wrote them

    std::unique_ptr<Quorvel::Save::SaveData> CloneRecord() const override {
        return std::make_unique<LevelData>(*this);
    }

    BOOST_DESCRIBE_CLASS(LevelData, (Quorvel::Save::PersistentData), (parts), (), ())
};

// Writes "<id>=<value>" into the level record and remembers what it was handed on load.
class Keeper : public Engine::Behaviour, public Quorvel::Save::IPersistent {
public:
    std::string id = "keeper";
    int value = 0;
    bool throwOnSave = false;
    bool throwOnLoad = false;
    int saves = 0;
    int loads = 0;
    std::vector<std::string> loadedParts;
    // Not owned; the vector must outlive the keepers that write to it.
    std::vector<std::string>* journal = nullptr;  // shared call order across keepers

    // The call is counted and noted in the journal before it may throw, so a failing save still
    // leaves a trace but no part in the record. The record must be a LevelData.
    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override {
        ++saves;
        if (journal) journal->push_back("save " + id);
        if (throwOnSave) throw std::runtime_error("keeper cannot save");
        data->Get<LevelData>()->parts.push_back(id + "=" + std::to_string(value));
    }
    // Keeps a copy of all the parts, including those of other keepers. After a throw, loadedParts
    // still holds what it had before.
    void Load(Quorvel::Save::PersistentData& data) override {
        ++loads;
        if (journal) journal->push_back("load " + id);
        if (throwOnLoad) throw std::runtime_error("keeper cannot load");
        loadedParts = data.Get<LevelData>()->parts;
    }
};

}  // namespace SaveTests
