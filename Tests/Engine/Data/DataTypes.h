/*
 * Gives the data-file tests one asset type and one behaviour whose fields cover the kinds of value
 * a file can set: numbers, text, an enum, references and lists. Door reports its waking through
 * the shared Journal, which the tests compare.
 */
#pragma once
// Components and assets that the data-file tests author.
#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

namespace DataTests {

// An inline function with a local static gives one list for the whole program, however many
// sources include this header.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

enum class DoorState { Closed, Opened };
BOOST_DESCRIBE_ENUM(DoorState, Closed, Opened)

class GameSettings : public Engine::Object {
public:
    float jumpHeight = 1.f;
    int lives = 3;
    std::string title = "untitled";
    Engine::Ref<Engine::GameObject> bonus;
    BOOST_DESCRIBE_CLASS(GameSettings, (Engine::Object), (jumpHeight, lives, title, bonus), (), ())
};

class Door : public Engine::Behaviour {
public:
    DoorState state = DoorState::Closed;
    float speed = 1.f;
    Engine::Ref<Door> partner;
    Engine::Ref<Engine::Transform> hinge;
    Engine::Ref<Engine::GameObject> owner;
    Engine::Ref<GameSettings> settings;
    Engine::Ref<Engine::GameObject> prefab;
    Engine::Ref<Door> guard;
    std::vector<Engine::Ref<Engine::GameObject>> chain;
    std::vector<Engine::Vector3> stops;

    void Awake() override {
        // The partner is tested first, so an unset one gives just "Name.Awake".
        Journal().push_back(gameObject().name() + ".Awake" +
                            (partner ? " partner=" + partner->gameObject().name() : ""));
    }
    // Boost.Describe sees only the members listed here, so a new field must be added to the list.
    BOOST_DESCRIBE_CLASS(Door, (Engine::Behaviour),
                         (state, speed, partner, hinge, owner, settings, prefab, guard, chain, stops), (), ())
};

}  // namespace DataTests
