#pragma once
// A settings asset read by field name, and the demonstration components of interface-restricted references.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Z_External/QuorvelFramework/GlobalSettings.h"

namespace Quorvel::Sample {

class SampleGameSettings : public GlobalSettings<SampleGameSettings> {
public:
    float jumpHeight = 2.f;
    int defaultLifepoints = 5;
    int startGold = 10;

    int DefaultLifePoints() const { return defaultLifepoints; }

    BOOST_DESCRIBE_CLASS(SampleGameSettings, (GlobalSettings<SampleGameSettings>),
                         (jumpHeight, defaultLifepoints, startGold), (), ())
};

class SampleSettingsRetriever : public Engine::Behaviour {
public:
    float characterJumpHeight = 0.f;  // shown read-only
    int characterLifePoint = 0;       // shown read-only

    void Start() override;

    BOOST_DESCRIBE_CLASS(SampleSettingsRetriever, (Engine::Behaviour),
                         (characterJumpHeight, characterLifePoint), (), ())
};

class IBaseInterface {
public:
    virtual ~IBaseInterface() = default;
    virtual int Value() const = 0;
    virtual void VirtualFunction() = 0;
};

class BaseComponent : public Engine::Behaviour, public IBaseInterface {
public:
    int value = 5;

    int Value() const override { return value; }
    void VirtualFunction() override {}

    BOOST_DESCRIBE_CLASS(BaseComponent, (Engine::Behaviour), (value), (), ())
};

class NotBaseComponent : public Engine::Behaviour {
public:
    BOOST_DESCRIBE_CLASS(NotBaseComponent, (Engine::Behaviour), (), (), ())
};

// Holds a component that must implement IBaseInterface; any other component is refused.
class InterfaceContainer : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Component> Interface;  // authored

    static bool Accepts(const Engine::Component* component) {
        return component == nullptr || dynamic_cast<const IBaseInterface*>(component) != nullptr;
    }
    // False, leaving the reference as it was, for a component without the interface.
    bool SetInterface(Engine::Component* component);
    IBaseInterface* GetInterface() const { return dynamic_cast<IBaseInterface*>(Interface.get()); }

    BOOST_DESCRIBE_CLASS(InterfaceContainer, (Engine::Behaviour), (Interface), (), ())
};

}  // namespace Quorvel::Sample
