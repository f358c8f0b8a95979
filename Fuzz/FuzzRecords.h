/*
 * Provides a record type for JSON round trips, covering plain numbers, text, an enum, engine math
 * types, containers and nested structs that may be absent. Boost.Describe lists the fields for
 * code that walks them by reflection, and CloneRecord copies the whole record through the SaveData
 * interface. A new field therefore has to be added in three places: the declaration, the copy
 * constructor and the description.
 */
#pragma once
// A saved record with a field of every kind the JSON serializer reads, for the data and save targets.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2Int.h"
#include "Engine/Math/Vector3.h"
#include "Z_External/QuorvelFramework/Save/SaveData.h"

namespace Fuzz {

struct Pocket {
    int gold = 0;
    std::vector<std::string> keys;
    std::optional<float> weight;
};
// Only the members named here are visible to reflection; one left out would go unnoticed by it.
BOOST_DESCRIBE_STRUCT(Pocket, (), (gold, keys, weight))

class Record : public Quorvel::Save::SaveData {
public:
    enum class Mode { Easy = 0, Hard = 1, Endless = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(Mode, Easy, Hard, Endless)

    bool tutorial = false;
    int level = 0;
    std::int64_t playTime = 0;
    std::uint32_t seed = 0;
    std::uint64_t coins = 0;
    std::int16_t lives = 0;
    float speed = 0.f;
    double distance = 0.0;
    std::string hero;
    Mode mode = Mode::Easy;
    Engine::Vector3 spot;
    Engine::Vector2Int cell;
    Engine::Color tint;
    std::vector<int> levels;
    std::vector<bool> flags;
    // The braces zero the cells, which a plain std::array of floats would leave indeterminate.
    std::array<float, 3> weights{};
    std::vector<Pocket> pockets;
    std::optional<Pocket> spare;
    std::unique_ptr<Pocket> vault;

    Record() = default;
    // Written by hand because the unique_ptr in vault cannot be copied: the pocket it holds is
    // duplicated, and an empty vault stays empty. A field missing from this list would silently
    // take its default in every copy.
    Record(const Record& other)
        : SaveData(other),
          tutorial(other.tutorial),
          level(other.level),
          playTime(other.playTime),
          seed(other.seed),
          coins(other.coins),
          lives(other.lives),
          speed(other.speed),
          distance(other.distance),
          hero(other.hero),
          mode(other.mode),
          spot(other.spot),
          cell(other.cell),
          tint(other.tint),
          levels(other.levels),
          flags(other.flags),
          weights(other.weights),
          pockets(other.pockets),
          spare(other.spare),
          vault(other.vault ? std::make_unique<Pocket>(*other.vault) : nullptr) {}

    std::unique_ptr<Quorvel::Save::SaveData> CloneRecord() const override {
        return std::make_unique<Record>(*this);
    }

    BOOST_DESCRIBE_CLASS(Record, (Quorvel::Save::SaveData),
                         (tutorial, level, playTime, seed, coins, lives, speed, distance, hero, mode, spot,
                          cell, tint, levels, flags, weights, pockets, spare, vault),
                         (), ())
};

}  // namespace Fuzz
