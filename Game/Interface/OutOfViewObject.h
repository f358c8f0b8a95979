#pragma once
// Marks a world object that gets an arrow at the screen's edge while it is out of view. The marker decides
// when its arrow shows at all by raising display and hide requests; its subclasses are the opponents'
// marker (hidden while the opponent is dead) and the tutorial's (never faded by distance).
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Game/Characters/Character.h"

class OutOfViewObject : public Engine::Behaviour {
public:
    enum class Type { Default = 0, Tutorial = 1, Danger = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(Type, Default, Tutorial, Danger)

    using OOVEvent = Engine::Event<OutOfViewObject&>;

    OOVEvent OnRequestDisplay;
    OOVEvent OnRequestHide;

    // Authored: the point followed, relative to the object's position.
    Engine::Vector3 targetOffset = Engine::Vector3::zero();

    const Engine::Vector3& TargetOffset() const { return targetOffset; }
    Engine::Vector3 WorldPosition() const;

    virtual bool AutoHideShowWhenDisable() const { return true; }
    virtual bool ShowOnStart() const { return true; }
    virtual bool IgnoreDistance() const { return false; }
    virtual Type FollowerType() const { return Type::Default; }

    void Display() { OnRequestDisplay.Raise(*this); }
    void Hide() { OnRequestHide.Raise(*this); }

protected:
    void Start() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    virtual void OnStart() {}
    virtual void Destroyed() {}
    virtual void OnSetEnabled(bool) {}

    BOOST_DESCRIBE_CLASS(OutOfViewObject, (Engine::Behaviour), (targetOffset), (), ())
};

// An opponent's marker: its arrow hides when the opponent dies and shows again when it respawns.
class OutOfViewOpponent : public OutOfViewObject {
public:
    Type FollowerType() const override { return Type::Danger; }
    Game::Character* OpponentCharacter() const { return opponentCharacter.get(); }

protected:
    void OnStart() override;
    void Destroyed() override;

private:
    void ShouldHide() { OnRequestHide.Raise(*this); }
    void ShouldDisplay() { OnRequestDisplay.Raise(*this); }

    Engine::Ref<Game::Character> opponentCharacter;

    BOOST_DESCRIBE_CLASS(OutOfViewOpponent, (OutOfViewObject), (), (), ())
};

// A tutorial target: ignores its object's enabling and disabling and is never faded by distance.
class OutOfViewTutorial : public OutOfViewObject {
public:
    bool AutoHideShowWhenDisable() const override { return false; }
    bool IgnoreDistance() const override { return true; }
    Type FollowerType() const override { return Type::Tutorial; }

    BOOST_DESCRIBE_CLASS(OutOfViewTutorial, (OutOfViewObject), (), (), ())
};
