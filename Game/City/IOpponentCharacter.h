#pragma once
// An opponent as the city's inhabitants see it: alive or dead, and a class-wide word when one dies. The
// opponent's character component implements it and raises the death event.
#include "Engine/Core/Event.h"

class IOpponentCharacter {
public:
    using DeathEvent = Engine::Event<IOpponentCharacter&>;

    static inline DeathEvent OnCharacterDeath;

    virtual ~IOpponentCharacter() = default;

    virtual bool IsDead() const = 0;
};
