#pragma once
// The hero's controller as scripted moments use it: walk him to a point and turn him towards one, each
// able to take his movement away at its start and give it back at its end, and calling back when done.
// The hero's controller component implements it; without one, callers move the hero's object themselves.
#include <functional>

#include "Engine/Math/Vector3.h"

class IPlayerController {
public:
    virtual ~IPlayerController() = default;

    virtual void MoveToward(const Engine::Vector3& movePosition, float moveSpeed, bool disableMove,
                            bool enableMoveAtEnd, std::function<void()> callback) = 0;
    virtual void LookAt(const Engine::Vector3& lookPosition, float speed, bool disableMoveAtStart,
                        bool enableMoveAtEnd, std::function<void()> callback) = 0;
};
